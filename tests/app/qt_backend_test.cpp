// The Qt backend's services on windows of their own, under Qt's offscreen platform: message
// boxes and dialogs, the status line and the least client area, input reaching the hooks,
// device pixels and timers.
#include "app_support.h"

#include "platform/keys.h"
#include "platform/qt/peer.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app_test {
namespace {

// A window that notes what the backend brings its hooks: "name keys x,y" for the pointer
// (what is held after the event: 1 the left button, 2 the right, 4 Shift, 8 Control),
// "size WxH", and "name n" for the others (the key's code, the command's or the timer's
// id).
class TSpy : public TWnd {
  public:
    TSpy() : TWnd(nullptr, "spy") {
        Create();
        Show(SW_SHOWNORMAL);
    }
    ~TSpy() override { Destroy(); }
    void WMTimer(UINT id) override { Note("timer", id); }
    void WMCommand(UINT id, TCommandSource) override { Note("command", id); }
    void WMKeyDown(const TKey& key) override { Note("key", key.Code); }
    void WMSize(TSizeState, int16_t width, int16_t height) override {
        Log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void WMLButtonDown(const TPointer& p) override { Note("down", p); }
    void WMLButtonUp(const TPointer& p) override { Note("up", p); }
    void WMLButtonDblClk(const TPointer& p) override { Note("double", p); }
    void WMRButtonDown(const TPointer& p) override { Note("rdown", p); }
    void Note(const char* name, int n) {
        Log.push_back(std::string(name) + " " + std::to_string(n));
    }
    void Note(const char* name, const TPointer& p) {
        const int keys =
            (p.Left ? 1 : 0) | (p.Right ? 2 : 0) | (p.Shift ? 4 : 0) | (p.Control ? 8 : 0);
        Log.push_back(std::string(name) + " " + std::to_string(keys) + " " +
                      std::to_string(p.At.x) + "," + std::to_string(p.At.y));
    }
    int Count(const std::string& prefix) const {
        return int(std::count_if(Log.begin(), Log.end(),
                                 [&](const std::string& n) { return n.starts_with(prefix); }));
    }
    std::vector<std::string> Log;
};

class QtBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        qtbackend::Install();
    }
    void TearDown() override {
        QCoreApplication::processEvents(); // the widgets go later
        qtbackend::Uninstall();
        headless::Reset();
    }
    // Runs the event loop until done says so or ms have passed; false on the timeout.
    template <class F> static bool RunUntil(F done, int ms = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }
};

// Once a modal dialog shows, acts on it (from within its own loop).
void WhenModal(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(5);
}

// The button of a dialog that shows the text.
QPushButton* ButtonOf(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void Key(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

TEST_F(QtBackendTest, AMessageBoxShowsTheButtonsOfItsStyleAndClosingAnswersTheLast) {
    TSpy w;
    // style, the button clicked ("" closes the box with Escape), the answer
    const struct {
        UINT Style;
        const char* Click;
        int Answer;
    } cases[] = {{MB_YESNO, "&No", IDNO},     {MB_YESNO, "&Yes", IDYES}, {MB_YESNO, "", IDNO},
                 {MB_OKCANCEL, "", IDCANCEL}, {MB_OK, "", IDOK},         {MB_OKCANCEL, "OK", IDOK}};
    for (const auto& c : cases) {
        QStringList shown;
        WhenModal([&](QWidget* box) {
            for (QPushButton* b : box->findChildren<QPushButton*>()) shown << b->text();
            if (*c.Click)
                ButtonOf(box, c.Click)->click();
            else
                Key(box, Qt::Key_Escape);
        });
        EXPECT_EQ(MessageBox(&w, "Play again?", "Won", c.Style), c.Answer) << c.Style << c.Click;
        EXPECT_EQ(shown.size(), c.Style == MB_OK ? 1 : 2) << shown.join(",").toStdString();
    }
}

TEST_F(QtBackendTest, AChoiceBoxAnswersTheButtonAndTheCheckBox) {
    TSpy w;
    const TChoiceBox box{"No move is left.", "Stuck", {"&Undo", "&New game", "Close"}, 1,
                         "Do not ask again", false};
    // Enter chooses the default button.
    WhenModal([](QWidget* d) {
        Key(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
    });
    TChoice c = ChoiceBox(&w, box);
    EXPECT_EQ(c.Button, 1);
    EXPECT_FALSE(c.Checked);

    WhenModal([](QWidget* d) {
        d->findChild<QCheckBox*>()->click();
        ButtonOf(d, "Close")->click();
    });
    c = ChoiceBox(&w, box);
    EXPECT_EQ(c.Button, 2);
    EXPECT_TRUE(c.Checked);

    // Closed: no button, and the check box as it was left.
    WhenModal([](QWidget* d) { Key(d, Qt::Key_Escape); });
    TChoiceBox plain = box;
    plain.CheckText.clear();
    c = ChoiceBox(&w, plain);
    EXPECT_EQ(c.Button, -1);
    EXPECT_FALSE(c.Checked);
}

TEST_F(QtBackendTest, TheNumberDialogStaysOpenUntilItHasANumberInItsRange) {
    TSpy w;
    const TNumberDialog deal{"Choose Deal", "&Deal number:", 1, 2147483647, 42};
    QString shownFirst;
    bool stayed = true;
    WhenModal([&](QWidget* d) {
        auto* field = d->findChild<QLineEdit*>();
        QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        shownFirst = field->text();
        for (const char* typed : {"abc", "0", "2147483648", "-3"}) {
            field->setText(typed);
            ok->click();
            stayed = stayed && d->isVisible() && field->selectedText() == typed;
        }
        field->setText("2147483647");
        ok->click();
    });
    int32_t n = 0;
    EXPECT_TRUE(AskNumber(&w, deal, n));
    EXPECT_EQ(n, 2147483647);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shownFirst, QString("42"));

    WhenModal([](QWidget* d) { Key(d, Qt::Key_Escape); });
    EXPECT_FALSE(AskNumber(&w, deal, n));
    EXPECT_EQ(n, 2147483647);
}

TEST_F(QtBackendTest, ATableDialogShowsItsRowsAndAnswersTheButtonAndTheRowSelected) {
    TSpy w;
    const TTableDialog stats{"Statistics",
                             "Games played:",
                             {"Game", "Played"},
                             {false, true},
                             {{"Solo", "12", "dropped"}, {"Pair"}, {"Caf\xE9", "7"}},
                             0,
                             {"Reset &game", "Reset &all", "&Close"},
                             2};
    QStringList cells;
    bool right = false;
    WhenModal([&](QWidget* d) {
        auto* table = d->findChild<QTableWidget*>();
        if (!table || table->columnCount() != 2) {
            ADD_FAILURE() << "no table of two columns";
            Key(d, Qt::Key_Escape);
            return;
        }
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < 2; ++c) cells << table->item(r, c)->text();
        right = table->item(0, 1)->textAlignment() & Qt::AlignRight;
        EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);
        table->selectRow(2);
        ButtonOf(d, "Reset &game")->click();
    });
    TTableChoice c = ShowTableDialog(&w, stats);
    EXPECT_EQ(c.Button, 0);
    EXPECT_EQ(c.Row, 2);
    EXPECT_EQ(cells,
              (QStringList{"Solo", "12", "Pair", "", QString::fromUtf8("Caf\xC3\xA9"), "7"}));
    EXPECT_TRUE(right);

    // Enter chooses the default button; closed, no button, and the row still selected.
    WhenModal([](QWidget* d) {
        Key(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
    });
    c = ShowTableDialog(&w, stats);
    EXPECT_EQ(c.Button, 2);
    EXPECT_EQ(c.Row, 0);
    WhenModal([](QWidget* d) { Key(d, Qt::Key_Escape); });
    c = ShowTableDialog(&w, stats);
    EXPECT_EQ(c.Button, -1);
    EXPECT_EQ(c.Row, 0);
}

// The peer's widgets of a window.
QMainWindow* TopOf(HWND w) {
    qtbackend::TPeer* peer = qtbackend::PeerOf(w);
    return peer ? peer->Top : nullptr;
}
QWidget* ClientOf(HWND w) {
    qtbackend::TPeer* peer = qtbackend::PeerOf(w);
    return peer ? peer->Client : nullptr;
}

TEST_F(QtBackendTest, TheStatusLineShowsItsTwoPartsUnderTheClientWhichIsThatMuchSmaller) {
    TSpy w;
    QCoreApplication::processEvents();
    RECT before;
    GetClientRect(&w, before);
    w.Log.clear();
    SetStatusText(&w, "Deal 12\tCaf\xE9");
    EXPECT_EQ(TopOf(&w)->findChild<QStatusBar*>(), nullptr); // none until it shows
    ShowStatusLine(&w, true);
    QStatusBar* bar = TopOf(&w)->statusBar();
    ASSERT_TRUE(bar->isVisible());
    QStringList parts;
    for (QLabel* l : bar->findChildren<QLabel*>()) parts << l->text();
    parts.sort();
    EXPECT_EQ(parts, (QStringList{QString::fromUtf8("Caf\xC3\xA9"), "Deal 12"}));
    // At once, not after a turn of the loop.
    RECT with;
    GetClientRect(&w, with);
    EXPECT_EQ(with.right, before.right);
    EXPECT_EQ(with.bottom, before.bottom - bar->height());
    EXPECT_EQ(ClientOf(&w)->height(), with.bottom);
    ASSERT_FALSE(w.Log.empty());
    EXPECT_EQ(w.Log.back(),
              "size " + std::to_string(with.right) + "x" + std::to_string(with.bottom));
    // The client ends where the status line begins.
    EXPECT_EQ(ClientOf(&w)->geometry().bottom() + 1, bar->geometry().top());

    ShowStatusLine(&w, false);
    RECT without;
    GetClientRect(&w, without);
    EXPECT_EQ(without.bottom, before.bottom);
}

TEST_F(QtBackendTest, TheWindowGrowsToItsLeastClientAreaAndStaysThere) {
    TSpy w;
    QCoreApplication::processEvents();
    ASSERT_TRUE(SetMinClientSize(&w, 900, 650));
    RECT r;
    GetClientRect(&w, r);
    EXPECT_GE(r.right, 900);
    EXPECT_GE(r.bottom, 650);
    EXPECT_GE(ClientOf(&w)->width(), 900);
    EXPECT_GE(ClientOf(&w)->height(), 650);
    SetWindowPos(&w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    QCoreApplication::processEvents();
    GetClientRect(&w, r);
    EXPECT_GE(r.right, 900);
    EXPECT_GE(r.bottom, 650);
    EXPECT_EQ(ClientOf(&w)->width(), r.right);
    EXPECT_EQ(ClientOf(&w)->height(), r.bottom);
    // The status line adds to the window, not from the least client area.
    ShowStatusLine(&w, true);
    QCoreApplication::processEvents();
    GetClientRect(&w, r);
    EXPECT_GE(r.bottom, 650);
}

TEST_F(QtBackendTest, TheSecondPressOfADoubleClickIsADoubleClick) {
    TSpy w;
    QCoreApplication::processEvents();
    w.Log.clear();
    QWidget* client = ClientOf(&w);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at(10, 12);
        QMouseEvent e(type, at, client->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &e);
    };
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        send(QEvent::MouseButtonPress, b, b);
        send(QEvent::MouseButtonRelease, b, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, b, b);
        send(QEvent::MouseButtonRelease, b, Qt::NoButton);
    }
    const int x = int(10 * client->devicePixelRatioF()), y = int(12 * client->devicePixelRatioF());
    const std::string at = " " + std::to_string(x) + "," + std::to_string(y);
    // The right button's second press stays a press.
    EXPECT_EQ(w.Log, (std::vector<std::string>{"down 1" + at, "up 0" + at, "double 1" + at,
                                               "up 0" + at, "rdown 2" + at, "rdown 2" + at}));
}

TEST_F(QtBackendTest, KeysReachTheWindowOnceAMenuIsClosedWithEscape) {
    TSpy w;
    HMENU bar = CreateMenu(), game = CreatePopupMenu(), help = CreatePopupMenu();
    AppendMenu(game, MF_STRING, 101, "&New\tF2");
    AppendMenu(help, MF_STRING, 102, "&About");
    AppendMenu(bar, MF_POPUP, game, "&Game");
    AppendMenu(bar, MF_POPUP, help, "&Help");
    SetMenu(&w, bar);
    QCoreApplication::processEvents();
    QMenuBar* menus = TopOf(&w)->menuBar();
    auto pressToFocus = [&](int key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
    };
    // Opened as by a click on its title, walked to the next menu and closed with Escape.
    menus->setActiveAction(menus->actions()[0]);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Key(QApplication::activePopupWidget(), Qt::Key_Right);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Key(QApplication::activePopupWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), ClientOf(&w));
    EXPECT_EQ(menus->activeAction(), nullptr); // no title is left highlighted
    w.Log.clear();
    for (int key : {Qt::Key_F2, Qt::Key_Backspace, Qt::Key_Left}) pressToFocus(key);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"key " + std::to_string(VK_F2),
                                               "key " + std::to_string(VK_BACK),
                                               "key " + std::to_string(VK_LEFT)}));
}

class TSpyApp : public TApplication {
  public:
    TSpyApp() : TApplication("spy") {}
    void InitMainWindow() override { MainWindow = new TSpy; }
};

TEST_F(QtBackendTest, AnItemShowsItsKeysAsTheDesktopWritesThemAndOnlyTheTableHandlesThem) {
    TSpyApp app;
    app.InitInstance();
    auto* w = static_cast<TSpy*>(app.MainWindow);
    // Undo on two keys, Backspace and Ctrl+Z; Redo on Ctrl+Shift+Z.
    RegisterAccelerators("SPYKEYS", {{FVIRTKEY, VK_BACK, 201},
                                     {FVIRTKEY | FCONTROL, 'Z', 201},
                                     {FVIRTKEY | FCONTROL | FSHIFT, 'Z', 203}});
    app.HAccTable = LoadAccelerators(ProgramInstance(), "SPYKEYS");
    // the item's text -> the text of its action
    const std::pair<const char*, const char*> texts[] = {
        {"&Undo\tBACKSPACE", "&Undo\tBackspace"},
        {"U&ndo\tctrl+z", "U&ndo\tCtrl+Z"},
        {"&Redo\tCtrl+Shift+Z", "&Redo\tCtrl+Shift+Z"},
        {"&Hint\tH, then ?", "&Hint\tH, then ?"},
        {"&About", "&About"},
    };
    HMENU bar = CreateMenu(), edit = CreatePopupMenu();
    for (size_t i = 0; i < std::size(texts); ++i)
        AppendMenu(edit, MF_STRING, int(300 + i), texts[i].first);
    AppendMenu(bar, MF_POPUP, edit, "&Edit");
    SetMenu(w, bar);
    QCoreApplication::processEvents();
    QMenu* menu = TopOf(w)->menuBar()->actions()[0]->menu();
    ASSERT_EQ(menu->actions().size(), qsizetype(std::size(texts)));
    for (size_t i = 0; i < std::size(texts); ++i) {
        QAction* a = menu->actions()[qsizetype(i)];
        EXPECT_EQ(a->text().toStdString(), texts[i].second);
        EXPECT_TRUE(a->shortcut().isEmpty()) << texts[i].first;
    }
    // Through Qt's shortcut map, as keys from the desktop go: one command each.
    QWidget* client = ClientOf(w);
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == client; }, 1000));
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Logged;
    } keys[] = {{Qt::Key_Backspace, Qt::NoModifier, "command 201"},
                {Qt::Key_Z, Qt::ControlModifier, "command 201"},
                {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "command 203"},
                {Qt::Key_Z, Qt::ShiftModifier, "key 90"}};
    for (const auto& k : keys) {
        w->Log.clear();
        QTest::keyClick(client, Qt::Key(k.Key), k.Modifiers);
        QCoreApplication::processEvents();
        // The modifier keys come as keys of their own first.
        EXPECT_EQ(w->Count("command"), std::string(k.Logged).starts_with("command") ? 1 : 0)
            << k.Logged;
        EXPECT_EQ(std::count(w->Log.begin(), w->Log.end(), k.Logged), 1) << k.Logged;
    }
}

// Also run with QT_SCALE_FACTOR=2.
TEST_F(QtBackendTest, PointerAndScreenPositionsAreInDevicePixels) {
    TSpy w;
    QCoreApplication::processEvents();
    QWidget* client = ClientOf(&w);
    const double ratio = client->devicePixelRatioF();
    const QPointF at(40.25, 30.75);
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    ASSERT_FALSE(w.Log.empty());
    EXPECT_EQ(w.Log.back(), "down 1 " + std::to_string(int(40.25 * ratio)) + "," +
                                std::to_string(int(30.75 * ratio)));

    // The client's origin on the screen, the screen and the cursor count the same pixels.
    POINT origin{0, 0};
    ClientToScreen(&w, origin);
    const QPoint global = client->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(origin.x, qRound(global.x() * ratio));
    EXPECT_EQ(origin.y, qRound(global.y() * ratio));
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), qRound(screen->geometry().width() * ratio));
    SetCursorPos(origin.x + 20, origin.y + 10);
    POINT cursor;
    GetCursorPos(cursor);
    // Qt places the cursor on one of its own pixels, ratio device pixels wide: the one that
    // holds the pixel asked for, or its neighbour when a half is rounded.
    const double slack = ratio == 1.0 ? 0.0 : ratio;
    EXPECT_LE(std::abs(cursor.x - (origin.x + 20)), slack);
    EXPECT_LE(std::abs(cursor.y - (origin.y + 10)), slack);

    // A placement asked for in device pixels is the one reported back.
    SetWindowPos(&w, nullptr, 40, 60, 600, 400, SWP_NOZORDER);
    QCoreApplication::processEvents();
    RECT r;
    GetWindowRect(&w, r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 400);
    EXPECT_EQ(TopOf(&w)->frameGeometry().width(), qRound(600 / ratio));
}

TEST_F(QtBackendTest, TimersComeThroughTheEventLoopUntilKilledOrTheWindowGoes) {
    TSpy w;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(SetTimer(&w, 3, 20));
    ASSERT_TRUE(SetTimer(&w, 4, 1000));
    EXPECT_TRUE(RunUntil([&] { return w.Count("timer 3") == 3; }));
    EXPECT_GE(clock.elapsed(), 3 * 20);
    EXPECT_EQ(w.Count("timer 4"), 0);
    EXPECT_TRUE(KillTimer(&w, 3));
    EXPECT_FALSE(RunUntil([&] { return w.Count("timer 3") > 3; }, 100));
    EXPECT_TRUE(KillTimer(&w, 4));

    auto gone = std::make_unique<TSpy>();
    SetTimer(gone.get(), 5, 10);
    gone.reset();
    EXPECT_FALSE(NextTimerDue());
}

} // namespace
} // namespace app_test
