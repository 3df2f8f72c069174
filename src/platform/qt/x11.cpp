// The backend's own use of the X server (see x11.h). Qt owns its connection; this adds
// requests to it from the main thread, as Qt's own painting does, and reads the events
// Qt's native event filter shows it. A second connection of the program's own carries
// the table's pointer events (TakePointer).
#include "platform/qt/x11.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWindow>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qtbackend::x11 {

namespace {

// Windows whose pixels were looked at: a few at most live at once, so a short list that is
// forgotten when it grows long enough (window ids are not reused at once).
constexpr size_t kKnownWindows = 16;

struct TKnown {
    xcb_window_t Window;
    bool Suits;
};

// The events Qt selected on a window, before FollowPointer changed them.
struct TSelection {
    xcb_window_t Window;
    uint32_t Mask;
};

struct TState {
    xcb_connection_t* Connection = nullptr;
    bool Looked = false; // whether the connection was asked for
    bool Format = false; // depth 24 travels as 32-bit words in this machine's byte order
    xcb_gcontext_t Gc = 0;
    std::vector<TKnown> Known;
    std::vector<TSelection> Selections;
    std::vector<uint32_t> Rows; // the rows of one PutImage, packed
    // A segment shared with the server: a changed rectangle is copied into it and the
    // server reads it from there, so its pixels do not travel through the socket.
    bool ShmLooked = false;
    xcb_shm_seg_t Seg = 0;
    uint8_t* Shared = nullptr;
    size_t Used = 0; // bytes of the segment handed to requests since the last sync
    // The own connection for the pointer (see TakePointer), the windows it took and
    // the event it read ahead while looking for the end of a run of moves.
    xcb_connection_t* Own = nullptr;
    bool OwnLooked = false;
    std::vector<xcb_window_t> Taken;
    xcb_generic_event_t* Ahead = nullptr;
};

// The shared segment's size. Rectangles are placed one after the other; when the next
// does not fit, one round trip makes sure the server has read every earlier one before
// the segment is written from its start again. A drag step's rectangle is tens of KB,
// so the round trip comes once in tens of steps.
constexpr size_t kSharedBytes = size_t(1) << 20;

TState& State() {
    static TState state;
    return state;
}

xcb_connection_t* Connection() {
    TState& s = State();
    if (s.Looked) return s.Connection;
    s.Looked = true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    s.Connection = x11 ? x11->connection() : nullptr;
    if (!s.Connection) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(s.Connection);
    const bool lsb = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsb != (QSysInfo::ByteOrder == QSysInfo::LittleEndian)) return s.Connection;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == 24)
            s.Format = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    return s.Connection;
}

// Whether the window's visual has depth 24 with red, green and blue in the bytes of a
// 0x00RRGGBB word. Two round trips, once per window.
bool AskSuits(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    bool suits = false;
    if (geometry && attributes && geometry->depth == 24) {
        const xcb_visualid_t id = attributes->visual;
        for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem && !suits;
             xcb_screen_next(&screen)) {
            for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem && !suits;
                 xcb_depth_next(&d)) {
                if (d.data->depth != 24) continue;
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id != id) continue;
                    suits = (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                             v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                            v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                            v.data->blue_mask == 0xFF;
                    break;
                }
            }
        }
    }
    std::free(geometry);
    std::free(attributes);
    return suits;
}

bool Suits(xcb_connection_t* c, xcb_window_t window) {
    TState& s = State();
    for (const TKnown& k : s.Known)
        if (k.Window == window) return k.Suits;
    if (s.Known.size() >= kKnownWindows) s.Known.clear();
    const bool suits = AskSuits(c, window);
    s.Known.push_back(TKnown{window, suits});
    return suits;
}

// Qt's event mask of a window, asked for once (a round trip); 0 when the window is gone.
uint32_t QtSelection(xcb_connection_t* c, xcb_window_t window) {
    TState& s = State();
    for (const TSelection& k : s.Selections)
        if (k.Window == window) return k.Mask;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const uint32_t mask = attributes ? attributes->your_event_mask : 0;
    std::free(attributes);
    if (s.Selections.size() >= kKnownWindows) s.Selections.clear();
    if (mask) s.Selections.push_back(TSelection{window, mask});
    return mask;
}

// Attaches the shared segment on first use; false (and never asked again) when the
// server lacks the extension, cannot reach this machine's memory, or the segment cannot
// be made.
bool Shared(xcb_connection_t* c) {
    TState& s = State();
    if (s.ShmLooked) return s.Shared != nullptr;
    s.ShmLooked = true;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool has = version != nullptr;
    std::free(version);
    if (!has) return false;
    const int id = shmget(IPC_PRIVATE, kSharedBytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_shm_attach_checked(c, seg, uint32_t(id), 1));
    // Marked for removal at once: it goes when both sides have detached, even after a
    // crash. The server has attached it by now (the check above waited for its answer).
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(at);
        return false;
    }
    s.Seg = seg;
    s.Shared = static_cast<uint8_t*>(at);
    return true;
}

// Waits until the server has handled every request sent so far.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Sends source through the shared segment; false when it cannot (no segment, or a
// rectangle larger than the segment), with nothing sent.
bool PutShared(xcb_connection_t* c, xcb_window_t id, const uint32_t* pixels, int width,
               const QRect& source, const QPoint& target) {
    TState& s = State();
    const size_t rowBytes = size_t(source.width()) * 4;
    const size_t bytes = rowBytes * size_t(source.height());
    if (bytes > kSharedBytes || !Shared(c)) return false;
    if (s.Used + bytes > kSharedBytes) {
        Sync(c);
        s.Used = 0;
    }
    uint8_t* to = s.Shared + s.Used;
    for (int y = 0; y < source.height(); ++y) {
        const uint32_t* from = pixels + size_t(source.y() + y) * size_t(width) + size_t(source.x());
        std::memcpy(to + size_t(y) * rowBytes, from, rowBytes);
    }
    xcb_shm_put_image(c, id, s.Gc, uint16_t(source.width()), uint16_t(source.height()), 0, 0,
                      uint16_t(source.width()), uint16_t(source.height()), int16_t(target.x()),
                      int16_t(target.y()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s.Seg,
                      uint32_t(s.Used));
    s.Used += (bytes + 63) & ~size_t(63);
    return true;
}

// Where a pointer event happened and what was held then. Press, release and motion
// events share this layout.
TMotion MotionOf(const xcb_motion_notify_event_t* m) {
    TMotion motion;
    motion.Window = m->event;
    motion.X = m->event_x;
    motion.Y = m->event_y;
    motion.Left = m->state & XCB_BUTTON_MASK_1;
    motion.Right = m->state & XCB_BUTTON_MASK_3;
    motion.AnyButton = m->state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                   XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5);
    motion.Shift = m->state & XCB_MOD_MASK_SHIFT;
    motion.Control = m->state & XCB_MOD_MASK_CONTROL;
    return motion;
}

// The pointer's events, which the own connection takes over from Qt's.
constexpr uint32_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION;

// Opens the own connection once, to the server Qt is on: the same display, checked by
// the window's root as both connections see it.
xcb_connection_t* Own(xcb_connection_t* c, xcb_window_t window) {
    TState& s = State();
    if (s.OwnLooked) return s.Own;
    s.OwnLooked = true;
    // The display named by DISPLAY, as Qt's; a window of another server's is not there.
    xcb_connection_t* own = xcb_connect(nullptr, nullptr);
    if (!own || xcb_connection_has_error(own)) {
        if (own) xcb_disconnect(own);
        return nullptr;
    }
    xcb_get_geometry_reply_t* theirs =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_geometry_reply_t* ours =
        xcb_get_geometry_reply(own, xcb_get_geometry(own, window), nullptr);
    const bool same = theirs && ours && theirs->root == ours->root &&
                      theirs->width == ours->width && theirs->height == ours->height;
    std::free(theirs);
    std::free(ours);
    if (!same) {
        xcb_disconnect(own);
        return nullptr;
    }
    s.Own = own;
    return own;
}

} // namespace

bool Available() {
    return Connection() != nullptr;
}

bool FollowPointer(QWindow* window, bool always) {
    xcb_connection_t* c = Connection();
    const xcb_window_t id = WindowId(window);
    if (!c || !id || xcb_connection_has_error(c)) return false;
    // Qt reads the pointer from the core events only without the input extension; with
    // it the core mask has no pointer bits and is left alone.
    const uint32_t qt = QtSelection(c, id);
    if (!(qt & XCB_EVENT_MASK_POINTER_MOTION)) return false;
    constexpr uint32_t moves = XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION;
    // In the order of their XCB_CW_ bits: the event mask, then the do-not-propagate mask.
    const uint32_t values[] = {(qt & ~moves) | XCB_EVENT_MASK_BUTTON_MOTION |
                                   (always ? XCB_EVENT_MASK_POINTER_MOTION : 0),
                               moves};
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK | XCB_CW_DONT_PROPAGATE, values);
    xcb_flush(c);
    return true;
}

bool TakePointer(QWindow* window, bool always) {
    xcb_connection_t* c = Connection();
    const xcb_window_t id = WindowId(window);
    if (!c || !id || xcb_connection_has_error(c)) return false;
    TState& s = State();
    const uint32_t mask[] = {XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_BUTTON_MOTION |
                             (always ? uint32_t(XCB_EVENT_MASK_POINTER_MOTION) : 0u)};
    if (std::find(s.Taken.begin(), s.Taken.end(), id) != s.Taken.end()) {
        xcb_change_window_attributes(s.Own, id, XCB_CW_EVENT_MASK, mask);
        xcb_flush(s.Own);
        return true;
    }
    // Qt reads the pointer from the core events only without the input extension.
    const uint32_t qt = QtSelection(c, id);
    xcb_connection_t* own = nullptr;
    if (!(qt & XCB_EVENT_MASK_BUTTON_PRESS) || !(own = Own(c, id))) return false;
    // Only one client may ask for a window's presses: Qt lets go of them first, and the
    // server has done so before the own connection asks. The events do not go on to the
    // top-level either, where Qt would see them.
    const uint32_t released[] = {qt & ~kPointerEvents, kPointerEvents};
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK | XCB_CW_DONT_PROPAGATE, released);
    Sync(c);
    xcb_generic_error_t* error = xcb_request_check(
        own, xcb_change_window_attributes_checked(own, id, XCB_CW_EVENT_MASK, mask));
    if (error) {
        // Qt gets its own events back.
        std::free(error);
        const uint32_t restored[] = {qt, 0};
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK | XCB_CW_DONT_PROPAGATE, restored);
        xcb_flush(c);
        return false;
    }
    if (s.Taken.size() >= kKnownWindows) s.Taken.erase(s.Taken.begin());
    s.Taken.push_back(id);
    return true;
}

int PointerSocket() {
    TState& s = State();
    return s.Own && !s.Taken.empty() ? xcb_get_file_descriptor(s.Own) : -1;
}

bool NextPointerEvent(TPointerEvent& out, bool read) {
    TState& s = State();
    if (!s.Own) return false;
    xcb_generic_event_t* e = s.Ahead;
    s.Ahead = nullptr;
    if (!e) e = read ? xcb_poll_for_event(s.Own) : xcb_poll_for_queued_event(s.Own);
    while (e) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_MOTION_NOTIFY) {
            // A later move in the queue makes this one stale.
            xcb_generic_event_t* next = xcb_poll_for_queued_event(s.Own);
            if (next && (next->response_type & 0x7F) == XCB_MOTION_NOTIFY) {
                std::free(e);
                e = next;
                continue;
            }
            s.Ahead = next;
        }
        if (type == XCB_MOTION_NOTIFY || type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
            const auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
            out.Kind = type == XCB_MOTION_NOTIFY  ? TPointerEvent::Motion
                       : type == XCB_BUTTON_PRESS ? TPointerEvent::Press
                                                  : TPointerEvent::Release;
            out.Button = type == XCB_MOTION_NOTIFY ? 0 : m->detail;
            out.At = MotionOf(m);
            std::free(e);
            return true;
        }
        // Errors and anything else the connection is sent: nothing to do.
        std::free(e);
        e = s.Ahead ? s.Ahead : xcb_poll_for_queued_event(s.Own);
        s.Ahead = nullptr;
    }
    return false;
}

TEventKind Classify(const QByteArray& type, void* message, TMotion& motion) {
    if (!message || type != "xcb_generic_event_t") return TEventKind::Other;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_MOTION_NOTIFY: {
        motion = MotionOf(static_cast<const xcb_motion_notify_event_t*>(message));
        return TEventKind::Motion;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
    case XCB_GE_GENERIC: // the input extension's events, when Qt uses it
        return TEventKind::Input;
    default:
        return TEventKind::Other;
    }
}

uint32_t WindowId(QWindow* window) {
    return window && window->handle() && Connection() ? uint32_t(window->winId()) : 0;
}

bool Put(QWindow* window, const uint32_t* pixels, int width, const QRect& source,
         const QPoint& target) {
    xcb_connection_t* c = Connection();
    TState& s = State();
    const xcb_window_t id = WindowId(window);
    if (!c || !s.Format || !id || xcb_connection_has_error(c) || !Suits(c, id)) return false;
    if (source.isEmpty()) return true;
    if (!s.Gc) {
        s.Gc = xcb_generate_id(c);
        const uint32_t noExposures[] = {0};
        xcb_create_gc(c, s.Gc, id, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
    }
    if (PutShared(c, id, pixels, width, source, target)) {
        xcb_flush(c);
        return true;
    }
    // A request may carry only so much (the server's limit, in 4-byte units): a tall
    // rectangle goes in bands of rows.
    const size_t rowBytes = size_t(source.width()) * 4;
    const size_t room =
        size_t(xcb_get_maximum_request_length(c)) * 4 - sizeof(xcb_put_image_request_t);
    const int band = int(std::max<size_t>(1, room / rowBytes));
    for (int top = 0; top < source.height(); top += band) {
        const int rows = std::min(band, source.height() - top);
        s.Rows.resize(size_t(rows) * size_t(source.width()));
        for (int y = 0; y < rows; ++y) {
            const uint32_t* from =
                pixels + size_t(source.y() + top + y) * size_t(width) + size_t(source.x());
            std::memcpy(&s.Rows[size_t(y) * size_t(source.width())], from, rowBytes);
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, s.Gc, uint16_t(source.width()),
                      uint16_t(rows), int16_t(target.x()), int16_t(target.y() + top), 0, 24,
                      uint32_t(s.Rows.size() * 4), reinterpret_cast<const uint8_t*>(s.Rows.data()));
    }
    xcb_flush(c);
    return true;
}

void Release() {
    TState& s = State();
    if (s.Connection && !xcb_connection_has_error(s.Connection)) {
        if (s.Gc) xcb_free_gc(s.Connection, s.Gc);
        if (s.Shared) xcb_shm_detach(s.Connection, s.Seg);
        xcb_flush(s.Connection);
    }
    if (s.Shared) shmdt(s.Shared);
    std::free(s.Ahead);
    if (s.Own) xcb_disconnect(s.Own);
    s = TState{};
}

} // namespace qtbackend::x11
