#pragma once
// What the start-up benchmarks' LD_PRELOAD probes share (first_paint_probe.cpp for the Qt
// program over libxcb, win32/wine_paint_probe.cpp for the Win32 programs under Wine over
// Xlib): the set of the process's own windows, its resident memory, the one record of the
// first paint, and finding the wrapped function. Each probe wraps its own calls.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace paint_probe {

inline std::mutex windows_mutex;
inline std::array<std::uint64_t, 64> windows{};
inline std::size_t window_count = 0;
inline std::atomic<bool> recorded{false};

inline void RememberWindow(std::uint64_t id) {
    std::lock_guard lock(windows_mutex);
    if (window_count < windows.size()) windows[window_count++] = id;
}

inline bool IsOwnWindow(std::uint64_t id) {
    std::lock_guard lock(windows_mutex);
    for (std::size_t i = 0; i < window_count; ++i)
        if (windows[i] == id) return true;
    return false;
}

inline long ResidentKiB() {
    long pages_total = 0;
    long pages_resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    const int read = std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident);
    std::fclose(statm);
    if (read != 2) return -1;
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Writes "SECONDS_SINCE_EPOCH RSS_KIB REQUEST", and " WIDTHxHEIGHT" when a size is given,
// to the file named by STARTUP_PROBE_OUT: the clock and the memory read right now; ends
// the process when STARTUP_PROBE_EXIT is set. The caller has claimed the one record
// (recorded.exchange).
inline void WriteRecord(const char* request, long width = -1, long height = -1) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long rss = ResidentKiB();
    const char* path = std::getenv("STARTUP_PROBE_OUT");
    if (path == nullptr) return;
    char line[160];
    const int length = width < 0 ? std::snprintf(line, sizeof line, "%lld.%06ld %ld %s\n",
                                                 static_cast<long long>(now.tv_sec),
                                                 now.tv_nsec / 1000, rss, request)
                                 : std::snprintf(line, sizeof line, "%lld.%06ld %ld %s %ldx%ld\n",
                                                 static_cast<long long>(now.tv_sec),
                                                 now.tv_nsec / 1000, rss, request, width, height);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (length > 0) {
        [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(length));
    }
    close(fd);
    // Asked to, the process ends right here: an instruction count of the run (callgrind)
    // then covers the start-up up to the first paint and nothing after it.
    if (std::getenv("STARTUP_PROBE_EXIT") != nullptr) _exit(0);
}

// The wrapped function in the library that defines it. RTLD_NEXT alone does not find it
// when that library came in with a dlopen()ed plugin or driver (Qt's xcb plugin, Wine's
// X11 driver): it is then outside the global scope, so the already loaded library is
// asked by name. PROBE names the probe in the message when it is not found at all.
template <typename Function>
Function Next(const char* probe, const char* name, const char* library) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) symbol = dlsym(handle, name);
    }
    if (symbol == nullptr) {
        std::fprintf(stderr, "%s: %s not found\n", probe, name);
        std::abort();
    }
    Function function;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

}  // namespace paint_probe
