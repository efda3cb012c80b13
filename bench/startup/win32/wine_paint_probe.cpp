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
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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

std::mutex windows_mutex;
std::array<Window, 64> windows{};
std::size_t window_count = 0;
std::atomic<bool> recorded{false};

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

void RememberWindow(Window id) {
  std::lock_guard lock(windows_mutex);
  if (window_count < windows.size()) windows[window_count++] = id;
}

bool IsOwnWindow(Drawable id) {
  std::lock_guard lock(windows_mutex);
  for (std::size_t i = 0; i < window_count; ++i)
    if (windows[i] == id) return true;
  return false;
}

long ResidentKiB() {
  long pages_total = 0;
  long pages_resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(statm);
  if (read != 2) return -1;
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void RecordFirstPaint(Drawable destination, unsigned width, unsigned height, const char* request) {
  if (recorded.load(std::memory_order_relaxed) || !IsOwnWindow(destination)) return;
  const char* minimum = std::getenv("STARTUP_PROBE_MIN_PIXELS");
  if (minimum != nullptr && static_cast<unsigned long>(width) * height < std::strtoul(minimum, nullptr, 10))
    return;
  if (!ThisIsTheProgram() || recorded.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long rss = ResidentKiB();
  const char* path = std::getenv("STARTUP_PROBE_OUT");
  if (path == nullptr) return;
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%lld.%06ld %ld %s %ux%u\n",
                                   static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, rss,
                                   request, width, height);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (length > 0) {
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(length));
  }
  close(fd);
}

// The wrapped function in the library that defines it. Wine loads its X11 driver with
// dlopen(), so libX11 and libXext are outside the global scope and RTLD_NEXT alone may not
// find them: the already loaded library is then asked by name.
template <typename Function>
Function Next(const char* name, const char* library) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == nullptr) {
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) symbol = dlsym(handle, name);
  }
  if (symbol == nullptr) {
    std::fprintf(stderr, "wine_paint_probe: %s not found\n", name);
    std::abort();
  }
  Function function;
  static_assert(sizeof function == sizeof symbol);
  std::memcpy(&function, &symbol, sizeof function);
  return function;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) Window XCreateWindow(
    Display* display, Window parent, int x, int y, unsigned width, unsigned height,
    unsigned border_width, int depth, unsigned window_class, Visual* visual,
    unsigned long value_mask, XSetWindowAttributes* attributes) {
  using Fn = Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned,
                        Visual*, unsigned long, XSetWindowAttributes*);
  static const Fn next = Next<Fn>("XCreateWindow", "libX11.so.6");
  const Window window = next(display, parent, x, y, width, height, border_width, depth,
                             window_class, visual, value_mask, attributes);
  RememberWindow(window);
  return window;
}

__attribute__((visibility("default"))) int XPutImage(Display* display, Drawable drawable, GC gc,
                                                     XImage* image, int src_x, int src_y,
                                                     int dst_x, int dst_y, unsigned width,
                                                     unsigned height) {
  using Fn = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  static const Fn next = Next<Fn>("XPutImage", "libX11.so.6");
  RecordFirstPaint(drawable, width, height, "PutImage");
  return next(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height);
}

__attribute__((visibility("default"))) Bool XShmPutImage(Display* display, Drawable drawable,
                                                         GC gc, XImage* image, int src_x,
                                                         int src_y, int dst_x, int dst_y,
                                                         unsigned width, unsigned height,
                                                         Bool send_event) {
  using Fn = Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                      Bool);
  static const Fn next = Next<Fn>("XShmPutImage", "libXext.so.6");
  RecordFirstPaint(drawable, width, height, "ShmPutImage");
  return next(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height,
              send_event);
}

}  // extern "C"
