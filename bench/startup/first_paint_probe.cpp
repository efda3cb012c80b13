// LD_PRELOAD probe for bench/startup.sh: notes the moment a Qt program first sends the
// pixels of one of its own windows to the X server, and its resident memory then.
//
// Qt's xcb backend puts a painted backing store on screen with one of three requests:
// SHM PutImage straight into the window, or PutImage into a pixmap followed by CopyArea
// into the window. The probe wraps those three and CreateWindow (to know which drawables
// are the program's windows) and records the first drawing request whose destination is
// one of them; a PutImage into a pixmap (a cursor, an icon) does not count by itself.
// It writes "SECONDS_SINCE_EPOCH RSS_KIB REQUEST" once, to the file named by
// STARTUP_PROBE_OUT, and changes nothing else about the program.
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

extern "C" {
// The few libxcb declarations needed, spelled out so that the probe builds without the
// xcb development headers. They match libxcb's ABI.
struct xcb_connection_t;
struct xcb_void_cookie_t {
  unsigned int sequence;
};
}

namespace {

std::mutex windows_mutex;
std::array<std::uint32_t, 64> windows{};
std::size_t window_count = 0;
std::atomic<bool> recorded{false};

void RememberWindow(std::uint32_t id) {
  std::lock_guard lock(windows_mutex);
  if (window_count < windows.size()) windows[window_count++] = id;
}

bool IsOwnWindow(std::uint32_t id) {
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

void RecordFirstPaint(std::uint32_t destination, const char* request) {
  if (recorded.load(std::memory_order_relaxed) || !IsOwnWindow(destination)) return;
  if (recorded.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long rss = ResidentKiB();
  const char* path = std::getenv("STARTUP_PROBE_OUT");
  if (path == nullptr) return;
  char line[128];
  const int length = std::snprintf(line, sizeof line, "%lld.%06ld %ld %s\n",
                                   static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, rss,
                                   request);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (length > 0) {
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(length));
  }
  close(fd);
}

// The wrapped function in the library that defines it. RTLD_NEXT alone does not find it
// when Qt's xcb plugin was dlopen()ed, as it always is: its libraries are then outside the
// global scope, so the already loaded library is asked by name.
template <typename Function>
Function Next(const char* name, const char* library) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == nullptr) {
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) symbol = dlsym(handle, name);
  }
  if (symbol == nullptr) {
    std::fprintf(stderr, "first_paint_probe: %s not found\n", name);
    std::abort();
  }
  Function function;
  static_assert(sizeof function == sizeof symbol);
  std::memcpy(&function, &symbol, sizeof function);
  return function;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_create_window(
    xcb_connection_t* c, std::uint8_t depth, std::uint32_t wid, std::uint32_t parent,
    std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
    std::uint16_t border_width, std::uint16_t window_class, std::uint32_t visual,
    std::uint32_t value_mask, const void* value_list) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint8_t, std::uint32_t,
                                   std::uint32_t, std::int16_t, std::int16_t, std::uint16_t,
                                   std::uint16_t, std::uint16_t, std::uint16_t, std::uint32_t,
                                   std::uint32_t, const void*);
  static const Fn next = Next<Fn>("xcb_create_window", "libxcb.so.1");
  RememberWindow(wid);
  return next(c, depth, wid, parent, x, y, width, height, border_width, window_class, visual,
              value_mask, value_list);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_put_image(
    xcb_connection_t* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc,
    std::uint16_t width, std::uint16_t height, std::int16_t dst_x, std::int16_t dst_y,
    std::uint8_t left_pad, std::uint8_t depth, std::uint32_t data_len,
    const std::uint8_t* data) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint8_t, std::uint32_t,
                                   std::uint32_t, std::uint16_t, std::uint16_t, std::int16_t,
                                   std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                   const std::uint8_t*);
  static const Fn next = Next<Fn>("xcb_put_image", "libxcb.so.1");
  RecordFirstPaint(drawable, "PutImage");
  return next(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len,
              data);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_copy_area(
    xcb_connection_t* c, std::uint32_t src_drawable, std::uint32_t dst_drawable,
    std::uint32_t gc, std::int16_t src_x, std::int16_t src_y, std::int16_t dst_x,
    std::int16_t dst_y, std::uint16_t width, std::uint16_t height) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t, std::uint32_t,
                                   std::uint32_t, std::int16_t, std::int16_t, std::int16_t,
                                   std::int16_t, std::uint16_t, std::uint16_t);
  static const Fn next = Next<Fn>("xcb_copy_area", "libxcb.so.1");
  RecordFirstPaint(dst_drawable, "CopyArea");
  return next(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_shm_put_image(
    xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t total_width,
    std::uint16_t total_height, std::uint16_t src_x, std::uint16_t src_y,
    std::uint16_t src_width, std::uint16_t src_height, std::int16_t dst_x, std::int16_t dst_y,
    std::uint8_t depth, std::uint8_t format, std::uint8_t send_event, std::uint32_t shmseg,
    std::uint32_t offset) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t, std::uint32_t,
                                   std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                   std::uint16_t, std::uint16_t, std::int16_t, std::int16_t,
                                   std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                   std::uint32_t);
  static const Fn next = Next<Fn>("xcb_shm_put_image", "libxcb-shm.so.0");
  RecordFirstPaint(drawable, "ShmPutImage");
  return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
              dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

}  // extern "C"
