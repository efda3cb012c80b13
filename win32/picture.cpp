#include "picture.h"

#include "base_window.h"

#include <olectl.h>

#include <cstring>

namespace {

// A stream over a copy of `size` bytes, which it frees when released.
IStream* StreamOf(const void* bytes, DWORD size) {
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) return nullptr;
    std::memcpy(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        return nullptr;
    }
    return stream;
}

}  // namespace

Picture::~Picture() {
    if (picture_) picture_->Release();
}

void Picture::Load() {
    tried_ = true;
    HRSRC resource = FindResourceW(Instance(), MAKEINTRESOURCEW(resource_), RT_RCDATA);
    if (!resource) return;
    const DWORD size = SizeofResource(Instance(), resource);
    const void* bytes = LockResource(LoadResource(Instance(), resource));
    IStream* stream = bytes ? StreamOf(bytes, size) : nullptr;
    if (!stream) return;
    HMODULE decoder = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto loadPicture =
        reinterpret_cast<decltype(&OleLoadPicture)>(reinterpret_cast<void (*)()>(
            decoder ? GetProcAddress(decoder, "OleLoadPicture") : nullptr));
    void* picture = nullptr;
    if (loadPicture &&
        SUCCEEDED(loadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &picture)))
        picture_ = static_cast<IPicture*>(picture);
    stream->Release();
}

void Picture::Draw(const DRAWITEMSTRUCT& item) {
    if (!tried_) Load();
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    OLE_HANDLE handle = 0;
    if (!picture_ || FAILED(picture_->get_Handle(&handle)) || handle == 0) return;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(item.hDC, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}
