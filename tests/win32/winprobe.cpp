// winprobe: reads another process's windows for the end-to-end tests under Wine.
// The controls inside a Wine window are no X windows, so xprop and xwininfo cannot see
// them; this program asks user32 instead and prints one line per window, fields separated
// by tabs, texts in UTF-8 with tabs, newlines and backslashes escaped.
//
//   winprobe list                 top-level windows: hwnd pid visible enabled topmost owner
//                                 class left top right bottom clientW clientH caption
//                                 iconic zoomed
//   winprobe children HWND        descendants in z-order: hwnd parent id class visible
//                                 style exstyle left top right bottom (in HWND's client
//                                 coordinates) text (its first 4096 characters)
//   winprobe focus HWND           focused and active window of HWND's thread: hwnd class text
//   winprobe tabs HWND            a tab control's selection, then one line per item text
//   winprobe textlen HWND         length of the window's text (WM_GETTEXTLENGTH)
//   winprobe sel HWND             an edit's selection: start end length
//   winprobe tabnext HWND CTRL    the next control in dialog tab order after CTRL under HWND
//   winprobe metrics              virtual screen x y w h, primary w h, work area l t r b
//   winprobe resize HWND W H      asks for an outer size with SetWindowPos, prints the size got
//   winprobe clip COUNT TEXT      puts COUNT copies of TEXT on the clipboard as Unicode text
//   winprobe locale               the user's locale name and its decimal separator
//   winprobe link FILE.lnk        a shortcut's target and its working folder
//   winprobe icon FILE.exe        the images of the file's first icon group: one line each,
//                                 width height bits bytes-in-hex (the RT_ICON resource)
//   winprobe close HWND           posts WM_CLOSE to the window
//   winprobe intl                 broadcasts WM_SETTINGCHANGE "intl", as Control Panel does
//                                 after a change of the regional settings
//
// Exit code 0 on success, 2 on bad arguments, 1 when the window is not there.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Put(const std::wstring& text) {
    // Raw UTF-8 bytes: the tests read them from a pipe.
    std::string out;
    for (wchar_t c : text) {
        switch (c) {
        case L'\t':
            out += "\\t";
            continue;
        case L'\n':
            out += "\\n";
            continue;
        case L'\r':
            out += "\\r";
            continue;
        case L'\\':
            out += "\\\\";
            continue;
        default:
            break;
        }
        char buf[8];
        const int n = WideCharToMultiByte(CP_UTF8, 0, &c, 1, buf, sizeof buf, nullptr, nullptr);
        out.append(buf, n > 0 ? n : 0);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void Field(const std::wstring& text) {
    Put(text);
    std::fputc('\t', stdout);
}
void Field(long long value) { std::printf("%lld\t", value); }
void End(const std::wstring& text) {
    Put(text);
    std::fputc('\n', stdout);
}

long long Handle(HWND hwnd) { return static_cast<long long>(reinterpret_cast<INT_PTR>(hwnd)); }
HWND ToHwnd(const wchar_t* text) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(text, nullptr, 0)));
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// WM_GETTEXT is marshalled across processes, so it reads edits and buttons of another program.
// At most the first kTextCap characters: Wine 10 ends the program whose reply to a
// cross-process WM_GETTEXT is large (measured with 1 MB in an edit); textlen gives the length.
constexpr DWORD_PTR kTextCap = 4096;
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"";
    std::vector<wchar_t> buf((length < kTextCap ? length : kTextCap) + 1);
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                        SMTO_ABORTIFHUNG, 5000, &got);
    return std::wstring(buf.data(), got);
}

bool Topmost(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

BOOL CALLBACK ListOne(HWND hwnd, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT r{}, c{};
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &c);
    Field(Handle(hwnd));
    Field(pid);
    Field(IsWindowVisible(hwnd) ? 1 : 0);
    Field(IsWindowEnabled(hwnd) ? 1 : 0);
    Field(Topmost(hwnd) ? 1 : 0);
    Field(Handle(GetWindow(hwnd, GW_OWNER)));
    Field(ClassOf(hwnd));
    Field(r.left);
    Field(r.top);
    Field(r.right);
    Field(r.bottom);
    Field(c.right - c.left);
    Field(c.bottom - c.top);
    Field(TextOf(hwnd));
    Field(IsIconic(hwnd) ? 1 : 0);
    std::printf("%d\n", IsZoomed(hwnd) ? 1 : 0);
    return TRUE;
}

HWND g_root = nullptr;
BOOL CALLBACK ChildOne(HWND hwnd, LPARAM) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, g_root, reinterpret_cast<POINT*>(&r), 2);
    Field(Handle(hwnd));
    Field(Handle(GetParent(hwnd)));
    Field(GetDlgCtrlID(hwnd));
    Field(ClassOf(hwnd));
    Field(IsWindowVisible(hwnd) ? 1 : 0);
    std::printf("0x%08lx\t0x%08lx\t",
                static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    Field(r.left);
    Field(r.top);
    Field(r.right);
    Field(r.bottom);
    End(TextOf(hwnd));
    return TRUE;
}

void Describe(HWND hwnd) {
    Field(Handle(hwnd));
    Field(hwnd ? ClassOf(hwnd) : L"");
    End(hwnd ? TextOf(hwnd) : L"");
}

// A tab control keeps its item texts in its own process: read them through memory there.
int Tabs(HWND tab) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tab, &pid);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return 1;
    constexpr int kChars = 256;
    auto* remote = static_cast<char*>(VirtualAllocEx(
        process, nullptr, sizeof(TCITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return 1;
    const auto count = SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0);
    std::printf("%lld\n", static_cast<long long>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)));
    for (LRESULT i = 0; i < count; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TCITEMW));
        item.cchTextMax = kChars;
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(remote));
        wchar_t text[kChars] = {};
        ReadProcessMemory(process, remote + sizeof(TCITEMW), text, sizeof text, nullptr);
        text[kChars - 1] = 0;
        End(text);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}

int Clip(long long count, const wchar_t* piece) {
    std::wstring text;
    text.reserve(static_cast<size_t>(count) * std::wcslen(piece));
    for (long long i = 0; i < count; ++i) text += piece;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return 1;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return ok ? 0 : 1;
}

int Link(const wchar_t* file) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {};
    bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file, STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
    if (ok) {
        Field(target);
        End(folder);
    }
    if (persist) persist->Release();
    if (link) link->Release();
    CoUninitialize();
    return ok ? 0 : 1;
}

// The icon group resource as it is stored: a header of three WORDs, then one entry an image.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;
    return FALSE;
}

int Icon(const wchar_t* file) {
    HMODULE module =
        LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return 1;
    LPWSTR group = nullptr;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), FirstName,
                       reinterpret_cast<LONG_PTR>(&group));  // RT_GROUP_ICON
    HRSRC found = group ? FindResourceW(module, group, MAKEINTRESOURCEW(14)) : nullptr;
    const auto* header =
        found ? static_cast<const WORD*>(LockResource(LoadResource(module, found))) : nullptr;
    if (!header) return 1;
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 3);
    for (WORD i = 0; i < header[2]; ++i) {
        HRSRC image =
            FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3));  // RT_ICON
        if (!image) return 1;
        const auto* bytes =
            static_cast<const unsigned char*>(LockResource(LoadResource(module, image)));
        const DWORD size = SizeofResource(module, image);
        std::printf("%u\t%u\t%u\t", entries[i].width, entries[i].height, entries[i].bits);
        for (DWORD j = 0; j < size; ++j) std::printf("%02x", bytes[j]);
        std::fputc('\n', stdout);
    }
    return 0;
}

int Usage() {
    std::fputs(
        "usage: winprobe list | children HWND | focus HWND | tabs HWND | textlen HWND | sel HWND |"
        " tabnext HWND CTRL | metrics | resize HWND W H | clip COUNT TEXT | locale | link FILE | "
        "icon FILE |"
        " close HWND | intl\n",
        stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Lines end in "\n" alone, as the shell reading them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return Usage();
    const std::wstring command = argv[1];
    if (command == L"list" && argc == 2) {
        EnumWindows(ListOne, 0);
        return 0;
    }
    if (command == L"metrics" && argc == 2) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%ld\n",
                    GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), work.left,
                    work.top, work.right, work.bottom);
        return 0;
    }
    if (command == L"locale" && argc == 2) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {}, decimal[8] = {};
        GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
        Field(name);
        End(decimal);
        return 0;
    }
    if (command == L"link" && argc == 3) return Link(argv[2]);
    if (command == L"icon" && argc == 3) return Icon(argv[2]);
    if (command == L"intl" && argc == 2) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 5000, &result);
        return 0;
    }
    if (command == L"close" && argc == 3)
        return PostMessageW(ToHwnd(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == L"clip" && argc == 4) return Clip(std::wcstoll(argv[2], nullptr, 10), argv[3]);
    if (argc < 3) return Usage();
    HWND hwnd = ToHwnd(argv[2]);
    if (!IsWindow(hwnd)) return 1;
    if (command == L"children" && argc == 3) {
        g_root = hwnd;
        EnumChildWindows(hwnd, ChildOne, 0);
        return 0;
    }
    if (command == L"focus" && argc == 3) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return 1;
        Describe(info.hwndFocus);
        Describe(info.hwndActive);
        return 0;
    }
    if (command == L"tabs" && argc == 3) return Tabs(hwnd);
    if (command == L"textlen" && argc == 3) {
        std::printf("%lld\n", static_cast<long long>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)));
        return 0;
    }
    if (command == L"sel" && argc == 3) {
        // The packed result holds 16 bits each: enough for the short texts it is asked about.
        const auto packed = static_cast<DWORD>(SendMessageW(hwnd, EM_GETSEL, 0, 0));
        const DWORD start = LOWORD(packed), end = HIWORD(packed);
        std::printf("%lu\t%lu\t%lld\n", static_cast<unsigned long>(start),
                    static_cast<unsigned long>(end),
                    static_cast<long long>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)));
        return 0;
    }
    if (command == L"tabnext" && argc == 4) {
        Describe(GetNextDlgTabItem(hwnd, ToHwnd(argv[3]), FALSE));
        return 0;
    }
    if (command == L"resize" && argc == 5) {
        SetWindowPos(hwnd, nullptr, 0, 0, _wtoi(argv[3]), _wtoi(argv[4]),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT r{};
        GetWindowRect(hwnd, &r);
        std::printf("%ld\t%ld\n", r.right - r.left, r.bottom - r.top);
        return 0;
    }
    return Usage();
}
