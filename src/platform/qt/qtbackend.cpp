// The Qt presentation backend: what the services ask for, done with the peers (peer.h),
// their menu bars (menubar.h), dialogs and message boxes (dialogs.h) and the X11 fast path
// (fastpath.h); and its installation, which also has the end signals close the windows.
#include "platform/qt/qtbackend.h"

#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "platform/input.h"
#include "platform/presentation.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/fastpath.h"
#include "platform/qt/menubar.h"
#include "platform/qt/peer.h"
#include "platform/qt/x11.h"
#include "platform/queue.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "platform/windows.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qtbackend {

namespace {

class TQtBackend final : public TPresentation {
  public:
    void CreateElement(HWND w) override {
        auto* peer = new TPeer;
        peer->Window = w;
        w->Peer = peer;
        Peers().push_back(peer);
        peer->Top = new TTop(peer);
        peer->Client = new TClient(peer, peer->Top);
        peer->Top->setCentralWidget(peer->Client);
        peer->Top->setWindowTitle(ToQt(w->Title));
        if (w->Icon && w->Icon->Picture)
            peer->Top->setWindowIcon(QIcon(QPixmap::fromImage(ToImage(w->Icon->Picture))));
        RebuildMenuBar(peer);
        ApplyStatusLine(peer, false);
        ApplyMinClientSize(peer, false);
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect(0, 0, 1024, 768);
        const int aboveBelow = peer->Top->menuBar()->sizeHint().height() + StatusLineHeight(peer);
        // The system's choice: a client area of 800 x 600 where the screen allows, in the
        // middle of the screen.
        const int cw = std::min(800, screen.width() * 9 / 10);
        const int ch = std::min(600, screen.height() * 9 / 10 - aboveBelow);
        // What the window asks for is in device pixels.
        const double ratio = ScreenRatio();
        auto asked = [ratio](int16_t v) { return FromDevice(v, ratio); };
        int width = w->Attr.W == CW_USEDEFAULT ? cw : asked(w->Attr.W);
        int height = w->Attr.H == CW_USEDEFAULT ? ch + aboveBelow : asked(w->Attr.H);
        int x = w->Attr.X == CW_USEDEFAULT ? screen.x() + (screen.width() - width) / 2
                                           : asked(w->Attr.X);
        int y = w->Attr.Y == CW_USEDEFAULT ? screen.y() + (screen.height() - height) / 2
                                           : asked(w->Attr.Y);
        MoveElement(w, ToDeviceRect(QRect(x, y, width, height), ratio));
    }

    void DestroyElement(HWND w) override {
        TPeer* peer = PeerOf(w);
        if (!peer) return;
        w->Peer = nullptr;
        peer->Window = nullptr;
        std::erase(Peers(), peer);
        if (peer->Top) {
            peer->Top->Peer = nullptr;
            peer->Client->Peer = nullptr;
            peer->Top->hide();
            // Later: this may run inside one of the window's own event handlers.
            peer->Top->deleteLater();
        }
        delete peer;
    }

    void ShowElement(HWND w, int command) override {
        TPeer* peer = PeerOf(w);
        if (!peer) return;
        if (peer->MenuDirty) RebuildMenuBar(peer);
        switch (command) {
        case SW_HIDE:
            peer->Top->hide();
            return;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            peer->Top->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            peer->Top->showMaximized();
            break;
        default:
            peer->Top->show();
            break;
        }
        peer->Top->activateWindow();
        peer->Client->setFocus();
        FollowPointer(peer);
    }

    void MoveElement(HWND w, const RECT& asked) override {
        TPeer* peer = PeerOf(w);
        if (!peer) return;
        TTop* top = peer->Top;
        const double screen = ScreenRatio(), client = ClientRatio(peer);
        // The placement in Qt's pixels; the services' is in device pixels.
        const QRect r(FromDevice(asked.left, screen), FromDevice(asked.top, screen),
                      FromDevice(asked.right - asked.left, screen),
                      FromDevice(asked.bottom - asked.top, screen));
        const QRect frame = top->frameGeometry(), inner = top->geometry();
        const int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
        if (!top->isVisible() || frame == inner) peer->Pending = r;
        if (top->isMaximized()) top->showNormal();
        top->move(r.x(), r.y());
        const int width = std::max(1, r.width() - dw);
        const int height = std::max(1, r.height() - dh);
        top->resize(width, height);
        // Told at once, as the layout will make it: the client is what the menu bar and the
        // status line leave, and no smaller than its least.
        const int menuH = top->menuBar()->isVisible() || !top->isVisible()
                              ? top->menuBar()->sizeHint().height()
                              : 0;
        const int left = inner.x() - frame.x(), topEdge = inner.y() - frame.y();
        const int freeW = ToDevice(width, client);
        const int freeH = ToDevice(std::max(0, height - menuH - StatusLineHeight(peer)), client);
        const int clientW = std::max(freeW, int(w->MinClientW));
        const int clientH = std::max(freeH, int(w->MinClientH));
        RECT placed = asked;
        placed.right = Clamp16(asked.right + clientW - freeW);
        placed.bottom = Clamp16(asked.bottom + clientH - freeH);
        const POINT origin{Clamp16(asked.left + ToDevice(left, screen)),
                           Clamp16(asked.top + ToDevice(topEdge + menuH, screen))};
        w->ElementPlaced(placed, origin, clientW, clientH);
    }

    void TextChanged(HWND w) override {
        if (TPeer* peer = PeerOf(w)) peer->Top->setWindowTitle(ToQt(w->Title));
    }

    void StatusChanged(HWND w) override { ApplyStatusLine(PeerOf(w)); }

    void MinClientSizeChanged(HWND w) override { ApplyMinClientSize(PeerOf(w)); }

    void MenuChanged(HWND w) override {
        TPeer* peer = PeerOf(w);
        if (!peer) return;
        peer->MenuDirty = true;
        if (peer->RebuildScheduled) return;
        peer->RebuildScheduled = true;
        // Many changes come together (a menu rebuilt item by item): one rebuild for all.
        QTimer::singleShot(0, peer->Top, [w] {
            TPeer* p = PeerOf(w);
            if (!p) return;
            p->RebuildScheduled = false;
            if (p->MenuDirty) RebuildMenuBar(p);
        });
    }

    void Invalidated(HWND w) override {
        if (TPeer* peer = PeerOf(w)) peer->Client->update(CoverOf(w->Invalid, ClientRatio(peer)));
    }

    void SurfaceChanged(HWND w, const RECT& r) override {
        TPeer* peer = PeerOf(w);
        if (!peer) return;
        const QRect cover = CoverOf(r, ClientRatio(peer));
        if (peer->InPaint)
            peer->PaintedOutside |= cover;
        else if (!ShowAtOnce(peer, cover))
            peer->Client->update(cover);
    }

    void CursorChanged(HCURSOR cursor, int displayCount) override {
        const bool wait = cursor && cursor->Shape == IDC_WAIT;
        const Qt::CursorShape shape =
            displayCount < 0 ? Qt::BlankCursor : (wait ? Qt::WaitCursor : Qt::ArrowCursor);
        if (shape == Qt::ArrowCursor) {
            if (Overridden) QGuiApplication::restoreOverrideCursor();
            Overridden = false;
        } else if (!Overridden) {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            Overridden = true;
        } else {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        }
    }

    POINT CursorPos() override {
        const QPoint p = QCursor::pos();
        const double ratio = ScreenRatio();
        return POINT{Clamp16(ToDevice(p.x(), ratio)), Clamp16(ToDevice(p.y(), ratio))};
    }
    void MoveCursor(POINT p) override {
        const double ratio = ScreenRatio();
        QCursor::setPos(FromDevice(p.x, ratio), FromDevice(p.y, ratio));
    }

    int ScreenWidth() override {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? ToDevice(s->geometry().width(), ScreenRatio()) : 1024;
    }
    int ScreenHeight() override {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? ToDevice(s->geometry().height(), ScreenRatio()) : 768;
    }

    COLORREF SysColor(int index) override {
        const QColor c = index == COLOR_WINDOWTEXT ? QApplication::palette().color(QPalette::Text)
                                                   : QApplication::palette().color(QPalette::Base);
        return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    }

    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                       UINT style) override {
        TPeer* peer = PeerOf(owner);
        return qtbackend::ShowMessageBox(peer ? peer->Top : nullptr, text, caption, style);
    }

    TChoice ShowChoiceBox(HWND owner, const TChoiceBox& box) override {
        TPeer* peer = PeerOf(owner);
        return qtbackend::ShowChoiceBox(peer ? peer->Top : nullptr, box);
    }

    void Beep(UINT) override { QApplication::beep(); }

    void RunDialog(TDialog& dialog) override {
        TPeer* parent = PeerOf(dialog.Parent);
        qtbackend::RunDialog(dialog, parent ? parent->Top : nullptr);
    }

    bool AskNumber(HWND owner, const TNumberDialog& dialog, int32_t& value) override {
        TPeer* peer = PeerOf(owner);
        return qtbackend::AskNumber(peer ? peer->Top : nullptr, dialog, value);
    }

    TTableChoice ShowTableDialog(HWND owner, const TTableDialog& dialog) override {
        TPeer* peer = PeerOf(owner);
        return qtbackend::ShowTableDialog(peer ? peer->Top : nullptr, dialog);
    }

    void Posted() override {
        if (PumpScheduled) return;
        PumpScheduled = true;
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                PumpScheduled = false;
                RunPosted();
                FollowPointerEverywhere();
            },
            Qt::QueuedConnection);
    }

    int64_t Milliseconds() override {
        if (!Clock.isValid()) Clock.start();
        return Clock.elapsed();
    }

    void TimersChanged() override {
        const std::optional<int64_t> due = NextTimerDue();
        if (!due) {
            if (Timer) Timer->stop();
            return;
        }
        if (!Timer) {
            Timer = std::make_unique<QTimer>();
            Timer->setSingleShot(true);
            Timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(Timer.get(), &QTimer::timeout, [this] {
                DeliverTimers();
                // Set again in any case: Qt's timer may run out a moment before the earliest
                // due time, when nothing is sent yet.
                TimersChanged();
                FollowPointerEverywhere();
            });
        }
        Timer->start(int(std::clamp<int64_t>(*due - Milliseconds(), 0, MaxTimerPeriod)));
    }

    int RunLoop() override {
        if (QuitAsked) return ExitCode;
        Running = true;
        const int code = QApplication::exec();
        Running = false;
        return code;
    }

    void Quit(int exitCode) override {
        QuitAsked = true;
        ExitCode = exitCode;
        // Only a loop that runs is ended: Qt would otherwise refuse to run any loop from
        // now on, a modal dialog's among them, until its main loop has run.
        if (Running) QCoreApplication::exit(exitCode);
    }

  private:
    QElapsedTimer Clock;
    std::unique_ptr<QTimer> Timer; // runs out when the earliest timer is due
    bool PumpScheduled = false;
    bool QuitAsked = false;
    bool Running = false; // in RunLoop
    int ExitCode = 0;
    bool Overridden = false;
};

std::unique_ptr<TQtBackend>& Backend() {
    static std::unique_ptr<TQtBackend> backend;
    return backend;
}

// Closes what is open over the main windows (popups, then modal dialogs, whose loops
// must end first), then closes each top-level window as its close button does.
void CloseForSignal() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QTimer::singleShot(0, [] { CloseForSignal(); });
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, [] { CloseForSignal(); });
        return;
    }
    const std::vector<TPeer*> peers = Peers();
    for (TPeer* p : peers)
        if (p->Top && IsWindow(p->Window)) p->Window->CloseWindow();
}

std::unique_ptr<QSocketNotifier>& SignalNotifier() {
    static std::unique_ptr<QSocketNotifier> notifier;
    return notifier;
}

// The end signals (see platform/endsignals.h) close the windows as their close buttons
// do, once the loop sees the pipe.
void WatchEndSignals() {
    const int fd = CatchEndSignals();
    if (fd < 0) return;
    SignalNotifier() = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(SignalNotifier().get(), &QSocketNotifier::activated, [] {
        if (TakeEndSignals()) CloseForSignal();
    });
}

void UnwatchEndSignals() {
    SignalNotifier().reset();
    ReleaseEndSignals();
}

} // namespace

void Install() {
    // Closing the last window is not the end of the run: destroying the main window is.
    QApplication::setQuitOnLastWindowClosed(false);
    Backend() = std::make_unique<TQtBackend>();
    SetPresentation(Backend().get());
    InstallFastPath();
    WatchEndSignals();
}

void Uninstall() {
    UninstallFastPath();
    UnwatchEndSignals();
    SetPresentation(nullptr);
    Backend().reset();
    x11::Release();
}

} // namespace qtbackend
