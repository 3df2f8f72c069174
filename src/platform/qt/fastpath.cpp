// The X11 fast path (see fastpath.h): a native event filter that takes the table's
// pointer moves before Qt's generic input route, the reading of the own pointer
// connection with its moves paced to the screen's frames, and the surface's changes put
// straight into the window.
#include "platform/qt/fastpath.h"

#include "platform/clicks.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/pacing.h"
#include "platform/qt/convert.h"
#include "platform/qt/peer.h"
#include "platform/qt/x11.h"
#include "platform/windows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

namespace qtbackend {

namespace {

// The motion filter handed Qt an input event (a button, a key) that Qt has not yet
// delivered: pointer moves then go through Qt as well, so that they keep their order.
bool gQtHasInput = false;

// The native window the client is shown in: its own, or the top-level's.
QWidget* ClientHolder(TPeer* peer) {
    return peer->Client->windowHandle() ? static_cast<QWidget*>(peer->Client) : peer->Top;
}

// A pointer event at (x, y) with the buttons and keys an X pointer event says were held.
TPointer PointerAt(const x11::TMotion& m, int x, int y) {
    TPointer p;
    p.At = POINT{Clamp16(x), Clamp16(y)};
    p.Left = m.Left;
    p.Right = m.Right;
    p.Shift = m.Shift;
    p.Control = m.Control;
    return p;
}

// Reads the own pointer connection (see x11::TakePointer) when its socket has data.
std::unique_ptr<QSocketNotifier>& PointerNotifier() {
    static std::unique_ptr<QSocketNotifier> notifier;
    return notifier;
}

// Whether a press read on the own connection completes a double click, by the desktop's
// interval and distance (in Qt's pixels, the event's are the screen's).
bool DoubleClick(const x11::TPointerEvent& e, TPeer* peer) {
    static TClickCounter counter;
    const QStyleHints* hints = QGuiApplication::styleHints();
    counter.SetLimits(uint32_t(std::max(0, hints->mouseDoubleClickInterval())),
                      ToDevice(hints->mouseDoubleClickDistance(), ClientRatio(peer)));
    return counter.Press(e.At.Window, e.Button, e.At.X, e.At.Y, e.Time);
}

// Hands one pointer event read on the own connection to its window, as the client's
// mouse handlers do with Qt's.
void HandOn(const x11::TPointerEvent& e) {
    // The window the pointer was taken on is the one the event names.
    TPeer* peer = nullptr;
    for (TPeer* p : Peers())
        if (p->Client && p->FollowedWindow == e.At.Window) peer = p;
    if (!peer || !IsWindow(peer->Window)) return;
    // Behind a modal dialog the table takes no input, as with Qt's own events.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    TPointer pointer = PointerAt(e.At, e.At.X, e.At.Y);
    if (e.Kind == x11::TPointerEvent::Motion) {
        DeliverPointer(peer->Window, TPointerAction::Move, pointer);
        return;
    }
    if (e.Button != 1 && e.Button != 3) return;
    const bool press = e.Kind == x11::TPointerEvent::Press, left = e.Button == 1;
    // Every press counts (one of the other button ends a double click); the second press
    // of a left one is reported as such, as Qt's route does.
    const bool second = press && DoubleClick(e, peer);
    // The buttons held are those before the event; the hook is told those after it.
    (left ? pointer.Left : pointer.Right) = press;
    SetKeyState(VK_SHIFT, e.At.Shift);
    SetKeyState(VK_CONTROL, e.At.Control);
    if (press) peer->Client->setFocus(Qt::MouseFocusReason);
    // No window takes the right button's release.
    if (press || left)
        DeliverPointer(peer->Window,
                       !press   ? TPointerAction::LeftUp
                       : !left  ? TPointerAction::RightDown
                       : second ? TPointerAction::LeftDoubleClick
                                : TPointerAction::LeftDown,
                       pointer);
    FollowPointerEverywhere();
}

// The own connection's moves, paced to the screen's frames (see TMovePacer), and the
// timer that hands on a move still waiting when no other comes.
struct TOwnMoves {
    TMovePacer<x11::TPointerEvent> Pacer;
    std::unique_ptr<QTimer> Timer;
};

TOwnMoves& OwnMoves() {
    static TOwnMoves moves;
    return moves;
}

// Hands on the move that waits, if any, and ends its wait.
void HandOnWaiting() {
    TOwnMoves& m = OwnMoves();
    if (m.Timer) m.Timer->stop();
    if (auto move = m.Pacer.TakeWaiting(std::chrono::steady_clock::now())) HandOn(*move);
}

// Reads the own connection's pointer events and hands them on, moves paced.
void ReadOwnPointer() {
    TOwnMoves& m = OwnMoves();
    x11::TPointerEvent e;
    for (bool read = true; x11::NextPointerEvent(e, read); read = false) {
        if (e.Kind != x11::TPointerEvent::Motion) {
            HandOnWaiting();
            if (e.Kind == x11::TPointerEvent::Press) {
                const QScreen* screen = QGuiApplication::primaryScreen();
                m.Pacer.SetFrame(FrameOf(screen ? screen->refreshRate() : 0));
            }
            HandOn(e);
            continue;
        }
        if (auto move = m.Pacer.Move(e, std::chrono::steady_clock::now())) {
            if (m.Timer) m.Timer->stop();
            HandOn(*move);
            continue;
        }
        if (!m.Timer) {
            m.Timer = std::make_unique<QTimer>();
            m.Timer->setSingleShot(true);
            m.Timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m.Timer.get(), &QTimer::timeout, [] { HandOnWaiting(); });
        }
        m.Timer->start(std::chrono::ceil<std::chrono::milliseconds>(m.Pacer.FrameLength()));
    }
}

// Pointer moves over the table, taken from the X connection before Qt's generic input
// route and handed to the window at once: a move in the client while Qt has the pointer
// there, and every move while the window holds the capture. Moves elsewhere (the menu
// bar, a popup, a window behind a modal dialog) and moves behind an input event that Qt
// has not delivered yet go Qt's way.
class TMotionFilter final : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        x11::TMotion m;
        const x11::TEventKind kind = x11::Classify(type, message, m);
        if (kind == x11::TEventKind::Input) gQtHasInput = true;
        if (kind != x11::TEventKind::Motion || gQtHasInput) return false;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
        // The move happened in the client's own window, or in the top-level's (with a
        // capture, over the menu bar, say).
        TPeer* peer = nullptr;
        QWidget* in = nullptr;
        for (TPeer* p : Peers()) {
            for (QWidget* holder :
                 {static_cast<QWidget*>(p->Client), static_cast<QWidget*>(p->Top)}) {
                if (holder->windowHandle() && x11::WindowId(holder->windowHandle()) == m.Window) {
                    peer = p;
                    in = holder;
                }
            }
        }
        if (!peer || !IsWindow(peer->Window) || in->windowHandle()->devicePixelRatio() != 1.0)
            return false;
        const QPoint at = QPoint(m.X, m.Y) - peer->Client->mapTo(in, QPoint(0, 0));
        const bool captured = GetCapture() == peer->Window;
        const bool hovering =
            peer->PointerInside && !m.AnyButton && peer->Client->rect().contains(at);
        if (!captured && !hovering) return false;
        DeliverPointer(peer->Window, TPointerAction::Move, PointerAt(m, at.x(), at.y()));
        return true;
    }
};

std::unique_ptr<TMotionFilter>& MotionFilter() {
    static std::unique_ptr<TMotionFilter> filter;
    return filter;
}

} // namespace

bool ShowAtOnce(TPeer* peer, QRect r) {
    QWidget* holder = ClientHolder(peer);
    QWindow* window = holder->windowHandle();
    const TBitmap* b = peer->Window->Surface.Bits;
    if (!window || !window->isExposed() || !b || window->devicePixelRatio() != 1.0) return false;
    r &= QRect(0, 0, std::min(b->Width, peer->Client->width()),
               std::min(b->Height, peer->Client->height()));
    if (r.isEmpty()) return true;
    if (!x11::Put(window, b->Pixels.data(), b->Width, r, peer->Client->mapTo(holder, r.topLeft())))
        return false;
    if (peer->WatchedWindow != window) {
        window->installEventFilter(peer->Top);
        peer->WatchedWindow = window;
    }
    peer->AheadOfQt |= r;
    return true;
}

void FollowPointer(TPeer* peer) {
    QWindow* window = peer->Client->windowHandle();
    if (!window || !IsWindow(peer->Window)) return;
    const bool every = GetCapture() == peer->Window;
    const uint32_t id = x11::WindowId(window);
    if (id == peer->FollowedWindow && every == peer->FollowsEveryMove) return;
    if (x11::TakePointer(window, every)) {
        if (!PointerNotifier()) {
            PointerNotifier() =
                std::make_unique<QSocketNotifier>(x11::PointerSocket(), QSocketNotifier::Read);
            QObject::connect(PointerNotifier().get(), &QSocketNotifier::activated,
                             [] { ReadOwnPointer(); });
        }
    } else if (!x11::FollowPointer(window, every)) {
        return;
    }
    peer->FollowedWindow = id;
    peer->FollowsEveryMove = every;
}

void FollowPointerEverywhere() {
    for (TPeer* p : Peers()) FollowPointer(p);
}

void QtInputDelivered() {
    gQtHasInput = false;
}

void InstallFastPath() {
    MotionFilter() = std::make_unique<TMotionFilter>();
    QCoreApplication::instance()->installNativeEventFilter(MotionFilter().get());
}

void UninstallFastPath() {
    if (MotionFilter()) QCoreApplication::instance()->removeNativeEventFilter(MotionFilter().get());
    MotionFilter().reset();
    PointerNotifier().reset();
    OwnMoves() = TOwnMoves{};
}

} // namespace qtbackend
