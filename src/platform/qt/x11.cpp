// The backend's own use of the X connection (see x11.h). Qt owns the connection; this
// only adds requests to it from the main thread, as Qt's own painting does, and reads
// the events Qt's native event filter shows it.
#include "platform/qt/x11.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWindow>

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
};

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

TEventKind Classify(const QByteArray& type, void* message, TMotion& motion) {
    if (!message || type != "xcb_generic_event_t") return TEventKind::Other;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_MOTION_NOTIFY: {
        const auto* m = static_cast<const xcb_motion_notify_event_t*>(message);
        motion.Window = m->event;
        motion.X = m->event_x;
        motion.Y = m->event_y;
        motion.Left = m->state & XCB_BUTTON_MASK_1;
        motion.Right = m->state & XCB_BUTTON_MASK_3;
        motion.AnyButton = m->state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                       XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5);
        motion.Shift = m->state & XCB_MOD_MASK_SHIFT;
        motion.Control = m->state & XCB_MOD_MASK_CONTROL;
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
    if (s.Connection && s.Gc && !xcb_connection_has_error(s.Connection)) {
        xcb_free_gc(s.Connection, s.Gc);
        xcb_flush(s.Connection);
    }
    s = TState{};
}

} // namespace qtbackend::x11
