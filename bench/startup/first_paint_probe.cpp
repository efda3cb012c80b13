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
#include <cstdint>

#include "paint_probe.h"

extern "C" {
// The few libxcb declarations needed, spelled out so that the probe builds without the
// xcb development headers. They match libxcb's ABI.
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
}

namespace {

using paint_probe::Next;
constexpr char kProbe[] = "first_paint_probe";

void RecordFirstPaint(std::uint32_t destination, const char* request) {
    if (paint_probe::recorded.load(std::memory_order_relaxed) ||
        !paint_probe::IsOwnWindow(destination))
        return;
    if (paint_probe::recorded.exchange(true)) return;
    paint_probe::WriteRecord(request);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_create_window(xcb_connection_t* c, std::uint8_t depth, std::uint32_t wid, std::uint32_t parent,
                  std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                  std::uint16_t border_width, std::uint16_t window_class, std::uint32_t visual,
                  std::uint32_t value_mask, const void* value_list) {
    using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t,
                                     std::int16_t, std::int16_t, std::uint16_t, std::uint16_t,
                                     std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t,
                                     const void*);
    static const Fn next = Next<Fn>(kProbe, "xcb_create_window", "libxcb.so.1");
    paint_probe::RememberWindow(wid);
    return next(c, depth, wid, parent, x, y, width, height, border_width, window_class, visual,
                value_mask, value_list);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_put_image(
    xcb_connection_t* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc,
    std::uint16_t width, std::uint16_t height, std::int16_t dst_x, std::int16_t dst_y,
    std::uint8_t left_pad, std::uint8_t depth, std::uint32_t data_len, const std::uint8_t* data) {
    using Fn = xcb_void_cookie_t (*)(
        xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
        std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t, const std::uint8_t*);
    static const Fn next = Next<Fn>(kProbe, "xcb_put_image", "libxcb.so.1");
    RecordFirstPaint(drawable, "PutImage");
    return next(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len,
                data);
}

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_copy_area(xcb_connection_t* c, std::uint32_t src_drawable, std::uint32_t dst_drawable,
              std::uint32_t gc, std::int16_t src_x, std::int16_t src_y, std::int16_t dst_x,
              std::int16_t dst_y, std::uint16_t width, std::uint16_t height) {
    using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                                     std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                     std::uint16_t, std::uint16_t);
    static const Fn next = Next<Fn>(kProbe, "xcb_copy_area", "libxcb.so.1");
    RecordFirstPaint(dst_drawable, "CopyArea");
    return next(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_shm_put_image(
    xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t total_width,
    std::uint16_t total_height, std::uint16_t src_x, std::uint16_t src_y, std::uint16_t src_width,
    std::uint16_t src_height, std::int16_t dst_x, std::int16_t dst_y, std::uint8_t depth,
    std::uint8_t format, std::uint8_t send_event, std::uint32_t shmseg, std::uint32_t offset) {
    using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t, std::uint32_t, std::uint16_t,
                                     std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                     std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                                     std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
    static const Fn next = Next<Fn>(kProbe, "xcb_shm_put_image", "libxcb-shm.so.0");
    RecordFirstPaint(drawable, "ShmPutImage");
    return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

}  // extern "C"
