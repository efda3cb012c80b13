// LD_PRELOAD probe for bench/startup-win32.sh: notes the moment a Win32 program under Wine
// first sends the pixels of one of its own windows to the X server, and its resident
// memory then. Built for the host by the script (it is a Linux library, the programs are
// Windows ones).
//
// Wine's X11 driver draws a window's surface on screen with XShmPutImage, or XPutImage
// where shared memory is not to be had, into the X window it made for the top-level window
// with XCreateWindow. The probe wraps those three and records the first put whose
// destination is one of the process's own windows and whose rectangle is at least
// STARTUP_PROBE_MIN_PIXELS pixels (so that a window of no size, as the program's hidden
// one, does not count). It writes "SECONDS_SINCE_EPOCH RSS_KIB REQUEST WIDTHxHEIGHT" once,
// to the file named by STARTUP_PROBE_OUT, and changes nothing else.
//
// Every process the Wine loader starts inherits the probe; only the one whose command line
// contains STARTUP_PROBE_MATCH (the program's file name) records anything.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "../paint_probe.h"

extern "C" {
// The few Xlib declarations needed, spelled out so that the probe builds without the X
// development headers. They match libX11's and libXext's ABI on LP64.
struct _XDisplay;
using Display = _XDisplay;
using XID = unsigned long;
using Window = XID;
using Drawable = XID;
using Bool = int;
using Status = int;
struct _XGC;
using GC = _XGC*;
struct XImage;
struct Visual;
struct XSetWindowAttributes;
}

namespace {

using paint_probe::Next;
constexpr char kProbe[] = "wine_paint_probe";

bool ThisIsTheProgram() {
    static const bool is = [] {
        const char* match = std::getenv("STARTUP_PROBE_MATCH");
        if (match == nullptr || *match == '\0') return true;
        char command[4096] = {};
        const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const ssize_t length = read(fd, command, sizeof command - 1);
        close(fd);
        for (ssize_t i = 0; i < length; ++i)
            if (command[i] == '\0') command[i] = ' ';
        return std::strstr(command, match) != nullptr;
    }();
    return is;
}

void RecordFirstPaint(Drawable destination, unsigned width, unsigned height, const char* request) {
    if (paint_probe::recorded.load(std::memory_order_relaxed) ||
        !paint_probe::IsOwnWindow(destination))
        return;
    const char* minimum = std::getenv("STARTUP_PROBE_MIN_PIXELS");
    if (minimum != nullptr &&
        static_cast<unsigned long>(width) * height < std::strtoul(minimum, nullptr, 10))
        return;
    if (!ThisIsTheProgram() || paint_probe::recorded.exchange(true)) return;
    paint_probe::WriteRecord(request, width, height);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) Window XCreateWindow(Display* display, Window parent, int x,
                                                            int y, unsigned width, unsigned height,
                                                            unsigned border_width, int depth,
                                                            unsigned window_class, Visual* visual,
                                                            unsigned long value_mask,
                                                            XSetWindowAttributes* attributes) {
    using Fn = Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned,
                          Visual*, unsigned long, XSetWindowAttributes*);
    static const Fn next = Next<Fn>(kProbe, "XCreateWindow", "libX11.so.6");
    const Window window = next(display, parent, x, y, width, height, border_width, depth,
                               window_class, visual, value_mask, attributes);
    paint_probe::RememberWindow(window);
    return window;
}

__attribute__((visibility("default"))) int XPutImage(Display* display, Drawable drawable, GC gc,
                                                     XImage* image, int src_x, int src_y, int dst_x,
                                                     int dst_y, unsigned width, unsigned height) {
    using Fn = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
    static const Fn next = Next<Fn>(kProbe, "XPutImage", "libX11.so.6");
    RecordFirstPaint(drawable, width, height, "PutImage");
    return next(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height);
}

__attribute__((visibility("default"))) Bool XShmPutImage(Display* display, Drawable drawable, GC gc,
                                                         XImage* image, int src_x, int src_y,
                                                         int dst_x, int dst_y, unsigned width,
                                                         unsigned height, Bool send_event) {
    using Fn =
        Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);
    static const Fn next = Next<Fn>(kProbe, "XShmPutImage", "libXext.so.6");
    RecordFirstPaint(drawable, width, height, "ShmPutImage");
    return next(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height,
                send_event);
}

}  // extern "C"
