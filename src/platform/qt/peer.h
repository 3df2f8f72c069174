// The window peers: each window of the services with an element has one, a QMainWindow
// (TTop) whose central widget (TClient) shows the window's client surface and hands the
// desktop's input to the window's hooks. The services keep every state; a peer only mirrors it
// on screen.
#pragma once
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/types.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

namespace qtbackend {

class TClient;
class TTop;

struct TPeer {
    HWND Window = nullptr;
    TTop* Top = nullptr;
    TClient* Client = nullptr;
    bool MenuDirty = false;
    bool RebuildScheduled = false;
    bool InPaint = false;
    QRect PaintedOutside; // what the paint hook changed beyond the region being painted
    // Qt has told the client that the pointer is over it (enter, not yet leave).
    bool PointerInside = false;
    // What was sent to the screen past Qt's backing store (see ShowAtOnce): Qt has older
    // pixels there, which it must not show again on its own.
    QRect AheadOfQt;
    QPointer<QWindow> WatchedWindow; // the native window whose exposes TTop watches
    // The client's X window and whether it was last asked for every pointer move (see
    // FollowPointer), or only for those with a button held. The own connection's events
    // name this window.
    uint32_t FollowedWindow = 0;
    bool FollowsEveryMove = false;
    // A placement asked for before the window manager's frame was known: it is applied
    // again once the frame is there, so that the frame is not added to the size.
    std::optional<QRect> Pending; // in Qt's pixels
    // The status line's two parts, made when it first shows.
    QLabel* StatusLeft = nullptr;
    QLabel* StatusRight = nullptr;
};

// The peer of a window, or nullptr for a window that is not one or has none.
TPeer* PeerOf(HWND w);

// Every peer there is, for finding one by its native window.
std::vector<TPeer*>& Peers();

// The device pixels of one of Qt's in the peer's client area (see convert.h).
double ClientRatio(const TPeer* peer);

// Where the window lies now, told to the services.
void Report(TPeer* peer);

// Shows the window's status line as the services hold it (its text, whether it shows) and
// its smallest client size, and with report lays the window out at once and reports the
// client size that results (a window being made is placed afterwards).
void ApplyStatusLine(TPeer* peer, bool report = true);
void ApplyMinClientSize(TPeer* peer, bool report = true);
// The height of the status line in Qt's pixels; 0 while it does not show.
int StatusLineHeight(TPeer* peer);

// The client area: shows the surface and sends the pointer and the keys on.
class TClient final : public QWidget {
  public:
    TClient(TPeer* peer, QWidget* parent);
    TPeer* Peer;

  protected:
    HWND Window() const { return Peer ? Peer->Window : nullptr; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void Mouse(TPointerAction action, QMouseEvent* e);
    void mousePressEvent(QMouseEvent* e) override;
    // The second press of a left double click is a double click; of the right, a press.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void KeyDown(QKeyEvent* e);
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
};

// The top-level window: its frame, its menu bar and the client in the middle.
class TTop final : public QMainWindow {
  public:
    explicit TTop(TPeer* peer) : Peer(peer) {}
    TPeer* Peer;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent*) override;
    void changeEvent(QEvent* e) override;
    // Watches the native window's exposes (see ShowAtOnce).
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace qtbackend
