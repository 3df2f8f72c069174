// The window peers (see peer.h). Input goes to the windows' hooks through the services
// (platform/input.h); after a press, a release or a key the pointer's fast path is asked
// again whether it follows every move (fastpath.h).
#include "platform/qt/peer.h"

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/qt/convert.h"
#include "platform/qt/fastpath.h"
#include "platform/qt/x11.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <string>

namespace qtbackend {

TPeer* PeerOf(HWND w) {
    return IsWindow(w) ? static_cast<TPeer*>(w->Peer) : nullptr;
}

std::vector<TPeer*>& Peers() {
    static std::vector<TPeer*> peers;
    return peers;
}

void Report(TPeer* peer) {
    if (!peer || !IsWindow(peer->Window) || !peer->Top || !peer->Client) return;
    TTop* top = peer->Top;
    const QRect frame = top->frameGeometry();
    const QRect inner = top->geometry();
    if (peer->Pending && top->isVisible() && frame != inner) {
        // The frame is known now: the asked-for outer size is applied again.
        const QRect wanted = *peer->Pending;
        peer->Pending.reset();
        const int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
        top->move(wanted.topLeft());
        top->resize(std::max(1, wanted.width() - dw), std::max(1, wanted.height() - dh));
    }
    const QPoint origin = peer->Client->mapToGlobal(QPoint(0, 0));
    const double screen = ScreenRatio(), client = ClientRatio(peer);
    peer->Window->ElementPlaced(
        ToDeviceRect(top->frameGeometry(), screen),
        POINT{Clamp16(ToDevice(origin.x(), screen)), Clamp16(ToDevice(origin.y(), screen))},
        ToDevice(peer->Client->width(), client), ToDevice(peer->Client->height(), client));
}

double ClientRatio(const TPeer* peer) {
    return peer && peer->Client ? peer->Client->devicePixelRatioF() : ScreenRatio();
}

void ApplyStatusLine(TPeer* peer, bool report) {
    if (!peer || !IsWindow(peer->Window) || !peer->Top) return;
    HWND w = peer->Window;
    if (!peer->StatusLeft) {
        // A window that never shows one has none.
        if (!w->StatusShown) return;
        QStatusBar* bar = peer->Top->statusBar();
        bar->setSizeGripEnabled(false);
        peer->StatusLeft = new QLabel(bar);
        peer->StatusRight = new QLabel(bar);
        bar->addWidget(peer->StatusLeft, 1);
        bar->addPermanentWidget(peer->StatusRight);
    }
    const std::string& text = w->StatusText;
    const size_t tab = text.find('\t');
    peer->StatusLeft->setText(ToQt(text.substr(0, tab)));
    peer->StatusRight->setText(tab == std::string::npos ? QString() : ToQt(text.substr(tab + 1)));
    QStatusBar* bar = peer->Top->statusBar();
    if (bar->isHidden() == !w->StatusShown) return;
    bar->setVisible(w->StatusShown);
    if (!report) return;
    // The client takes what the status line leaves now, not once the layout has its turn.
    peer->Top->layout()->activate();
    Report(peer);
}

void ApplyMinClientSize(TPeer* peer, bool report) {
    if (!peer || !IsWindow(peer->Window) || !peer->Client) return;
    // Rounded up: the client holds at least as many device pixels.
    const double ratio = ClientRatio(peer);
    peer->Client->setMinimumSize(int(std::ceil(peer->Window->MinClientW / ratio)),
                                 int(std::ceil(peer->Window->MinClientH / ratio)));
    if (!report) return;
    // The window grows now to hold it, if it must.
    peer->Top->layout()->activate();
    Report(peer);
}

int StatusLineHeight(TPeer* peer) {
    if (!peer || !IsWindow(peer->Window) || !peer->Window->StatusShown || !peer->StatusLeft)
        return 0;
    return peer->Top->statusBar()->sizeHint().height();
}

// ---- The client ----

TClient::TClient(TPeer* peer, QWidget* parent) : QWidget(parent), Peer(peer) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (x11::Available()) setAttribute(Qt::WA_NativeWindow); // see FollowPointer
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TClient::paintEvent(QPaintEvent* event) {
    HWND w = Window();
    QPainter painter(this);
    if (!IsWindow(w) || !w->Surface.Bits) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    Peer->InPaint = true;
    Peer->PaintedOutside = QRect();
    UpdateWindow(w);
    Peer->InPaint = false;
    const TBitmap* b = w->Surface.Bits;
    // The surface's pixels, shown in place: no copy per frame.
    const QImage image(reinterpret_cast<const uchar*>(b->Pixels.data()), b->Width, b->Height,
                       b->Width * 4, QImage::Format_RGB32);
    const double ratio = ClientRatio(Peer);
    if (ratio == 1.0) {
        const QRect inside = QRect(0, 0, b->Width, b->Height);
        for (const QRect& r : event->region()) {
            const QRect shown = r & inside;
            if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown);
            // Beyond the surface (a resize not yet told): black.
            if (shown != r) {
                QRegion rest = QRegion(r) - QRegion(shown);
                for (const QRect& q : rest) painter.fillRect(q, Qt::black);
            }
        }
    } else {
        // Each of the surface's pixels on one of the screen's: the surface is as many
        // device pixels as the client area.
        const QRectF inside(0, 0, b->Width / ratio, b->Height / ratio);
        for (const QRect& r : event->region()) {
            if (!inside.contains(QRectF(r))) painter.fillRect(r, Qt::black);
            const QRectF shown = QRectF(r) & inside;
            if (!shown.isEmpty())
                painter.drawImage(shown, image,
                                  QRectF(shown.topLeft() * ratio, shown.size() * ratio));
        }
    }
    if (!Peer->PaintedOutside.isEmpty() && !event->region().contains(Peer->PaintedOutside))
        update(Peer->PaintedOutside);
    if (event->region().contains(Peer->AheadOfQt)) Peer->AheadOfQt = QRect();
}

void TClient::resizeEvent(QResizeEvent*) {
    Report(Peer);
}

void TClient::Mouse(TPointerAction action, QMouseEvent* e) {
    QtInputDelivered();
    if (HWND w = Window())
        DeliverPointer(w, action,
                       PointerOf(e->position(), e->buttons(), e->modifiers(), ClientRatio(Peer)));
    FollowPointerEverywhere();
}

void TClient::mousePressEvent(QMouseEvent* e) {
    SetModifierState(e->modifiers());
    if (e->button() == Qt::LeftButton) Mouse(TPointerAction::LeftDown, e);
    if (e->button() == Qt::RightButton) Mouse(TPointerAction::RightDown, e);
}

void TClient::mouseDoubleClickEvent(QMouseEvent* e) {
    SetModifierState(e->modifiers());
    if (e->button() == Qt::LeftButton) Mouse(TPointerAction::LeftDoubleClick, e);
    if (e->button() == Qt::RightButton) Mouse(TPointerAction::RightDown, e);
}

void TClient::mouseMoveEvent(QMouseEvent* e) {
    Mouse(TPointerAction::Move, e);
}

void TClient::mouseReleaseEvent(QMouseEvent* e) {
    SetModifierState(e->modifiers());
    if (e->button() == Qt::LeftButton) Mouse(TPointerAction::LeftUp, e);
    // No window takes the right button's release; the fast path is asked again all the same.
    if (e->button() == Qt::RightButton) FollowPointerEverywhere();
    QtInputDelivered();
}

void TClient::enterEvent(QEnterEvent*) {
    QtInputDelivered();
    if (Peer) Peer->PointerInside = true;
}

void TClient::leaveEvent(QEvent*) {
    QtInputDelivered();
    if (Peer) Peer->PointerInside = false;
}

void TClient::keyPressEvent(QKeyEvent* e) {
    QtInputDelivered();
    KeyDown(e);
    FollowPointerEverywhere();
}

// Alt, F10 and keys with Alt held belong to the system (the menu bar): they reach the
// accelerators but not the table's key hooks.
namespace {
bool SystemKey(uint16_t vk, Qt::KeyboardModifiers modifiers) {
    return vk == VK_MENU || vk == VK_F10 || (modifiers & Qt::AltModifier);
}
} // namespace

void TClient::KeyDown(QKeyEvent* e) {
    HWND w = Window();
    if (!w) return;
    SetModifierState(e->modifiers());
    const uint16_t vk = VirtualKey(e->key());
    bool translated = false;
    if (vk) translated = DeliverKey(w, vk, true, SystemKey(vk, e->modifiers()));
    if (translated || !IsWindow(w)) return;
    // The character of the key, as the desktop's translation gives it.
    int code = 0;
    const QString text = e->text();
    if (text.size() == 1 && text[0].unicode() < 256) code = text[0].unicode();
    if (!code && (e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A &&
        e->key() <= Qt::Key_Z)
        code = 1 + (e->key() - Qt::Key_A);
    if (code) DeliverChar(w, uint16_t(code));
}

void TClient::keyReleaseEvent(QKeyEvent* e) {
    // The desktop repeats a held key as release and press; only the presses count. Qt tells
    // a repeat by the press that follows the release at once, which it may not have read
    // yet: a key still down on the server is one too.
    QtInputDelivered();
    if (e->isAutoRepeat() || x11::KeyHeld(e->nativeScanCode())) return;
    HWND w = Window();
    if (!w) return;
    SetModifierState(e->modifiers());
    if (const uint16_t vk = VirtualKey(e->key()))
        DeliverKey(w, vk, false, SystemKey(vk, e->modifiers()));
    FollowPointerEverywhere();
}

bool TClient::event(QEvent* e) {
    // Tab is a key like any other here, not a move of the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

// ---- The top-level window ----

void TTop::closeEvent(QCloseEvent* e) {
    // The window object decides whether it closes, and destroys the element.
    e->ignore();
    if (Peer && IsWindow(Peer->Window)) Peer->Window->CloseWindow();
}

void TTop::moveEvent(QMoveEvent*) {
    Report(Peer);
}

void TTop::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && Peer && IsWindow(Peer->Window)) {
        Peer->Window->Iconic = isMinimized();
        Peer->Window->Zoomed = isMaximized();
    }
}

bool TTop::eventFilter(QObject* watched, QEvent* e) {
    // An expose with nothing to repaint shows Qt's backing store as it is: the parts
    // that went to the screen past it are repainted first.
    if (e->type() == QEvent::Expose && Peer && Peer->Client && !Peer->AheadOfQt.isEmpty()) {
        Peer->Client->update(Peer->AheadOfQt);
        Peer->AheadOfQt = QRect();
    }
    return QMainWindow::eventFilter(watched, e);
}

} // namespace qtbackend
