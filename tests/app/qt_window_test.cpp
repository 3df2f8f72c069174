// The program's window under Qt's offscreen platform: the menu bar built from the menu
// model, the client surface on screen, partial repaints, the pointer and the keys.
#include "app_support.h"

#include "platform/keys.h"
#include "platform/qt/peer.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidgetAction>

#include <algorithm>
#include <string>
#include <vector>

namespace app_test {
namespace {

class QtTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        qtbackend::Install();
    }
    void TearDown() override {
        App.reset();
        QCoreApplication::processEvents(); // the widgets go later
        qtbackend::Uninstall();
        AppTest::TearDown();
    }
    TMainWindow* StartSolo(const std::string& extra = "") {
        WriteStrip("strip.png");
        TMainWindow* w = Start(
            std::string("[SETUP]\nCARD=801\nASK=0\n[GAMES]\nITEM1=G,Solo\nITEM2=G,Caf\xE9\n") +
            extra + "[CARDS]\nITEM1=strip.png,&Strip\n[Solo]\n" + TwoPiles);
        QCoreApplication::processEvents();
        return w;
    }
    static QMainWindow* Top() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
        return nullptr;
    }
    static QWidget* Client() { return Top() ? Top()->centralWidget() : nullptr; }
    static QMenu* BarMenu(int i) {
        const auto actions = Top()->menuBar()->actions();
        return i < actions.size() ? actions[i]->menu() : nullptr;
    }
};

TEST_F(QtTest, TheMenuBarMirrorsTheMenuModel) {
    StartSolo();
    ASSERT_NE(Top(), nullptr);
    EXPECT_TRUE(Top()->windowTitle().startsWith("Davav - Solo, deal "))
        << Top()->windowTitle().toStdString();
    QStringList titles;
    for (QAction* a : Top()->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Game", "&Options", "&Help"}));
    QMenu* games = BarMenu(2);
    ASSERT_NE(games, nullptr);
    ASSERT_EQ(games->actions().size(), 2 + GameMenuExtras);
    EXPECT_TRUE(games->actions()[0]->isChecked());
    EXPECT_EQ(games->actions()[1]->text(), QString::fromUtf8("Caf\xC3\xA9")); // Windows-1252
    QMenu* file = BarMenu(0);
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_TRUE(file->actions()[1]->isSeparator());

    // The nine backs stand side by side in one row of the card back popup.
    QMenu* options = BarMenu(3);
    ASSERT_NE(options, nullptr);
    QMenu* backs = options->actions()[options->actions().size() - 4]->menu();
    ASSERT_NE(backs, nullptr);
    ASSERT_EQ(backs->actions().size(), 1);
    auto* row = qobject_cast<QWidgetAction*>(backs->actions()[0]);
    ASSERT_NE(row, nullptr);
    const int check = GetMenuCheckMarkDimensions().Width;
    EXPECT_EQ(row->defaultWidget()->width(), 9 * (check + 10 + 4));
    EXPECT_EQ(row->defaultWidget()->height(), 14 + 4);

    // A change of the model shows after the next turn of the event loop.
    Command(503);
    QCoreApplication::processEvents();
    EXPECT_EQ(BarMenu(3)->actions()[BarMenu(3)->actions().size() - 4]->menu()->actions().size(), 1);
    Command(402);
    QCoreApplication::processEvents();
    EXPECT_TRUE(BarMenu(2)->actions()[1]->isChecked());
    EXPECT_FALSE(BarMenu(2)->actions()[0]->isChecked());
    EXPECT_EQ(Top()->windowTitle(), QString("Davav"));
}

TEST_F(QtTest, AMenuActionRunsItsCommandOnceTheMenuHasClosed) {
    StartSolo();
    QAction* redeal = BarMenu(1)->actions()[2]; // Undo, Redo, Redeal
    TPile* a = Window()->Table.FindPile('A', 1);
    Window()->WMLButtonDown(PointerAt(a->X + 2, a->Y + 2));
    ASSERT_NE(Window()->Press.Pile, nullptr);
    redeal->trigger();
    EXPECT_NE(Window()->Press.Pile, nullptr); // not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(Window()->Press.Pile, nullptr);
    Window()->WMLButtonUp(PointerAt(0, 0));
}

// Notes the region of every paint of the client area.
class TPaintSpy : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) Regions.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
    std::vector<QRect> Regions;
};

TEST_F(QtTest, TheSurfaceIsShownAndAPointerMoveRepaintsOnlyWhatChanged) {
    StartSolo();
    QWidget* client = Client();
    ASSERT_NE(client, nullptr);
    RECT r;
    GetClientRect(Window(), r);
    EXPECT_EQ(client->width(), r.right);
    EXPECT_EQ(client->height(), r.bottom);
    const QImage shown = client->grab().toImage();
    const TBitmap* s = Window()->Surface.Bits;
    for (QPoint p : {QPoint(5, 5), QPoint(r.right - 3, r.bottom - 3)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, s->At(p.x(), p.y())) << p.x();

    TPaintSpy spy;
    client->installEventFilter(&spy);
    TPile* a = Window()->Table.FindPile('A', 1);
    const int x = a->X + 5, y = a->Y + 5;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), client->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    ASSERT_NE(Window()->Press.Pile, nullptr);
    QCoreApplication::processEvents();
    for (int step = 1; step <= 5; ++step) {
        spy.Regions.clear();
        const QPointF to(x + 7 * step, y + 3 * step);
        QMouseEvent move(QEvent::MouseMove, to, client->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &move);
        QCoreApplication::processEvents(); // Qt paints what was updated
        ASSERT_FALSE(spy.Regions.empty());
        for (const QRect& q : spy.Regions) {
            EXPECT_LE(q.width(), 10 + 7 + 2) << step;
            EXPECT_LE(q.height(), 14 + 3 + 2) << step;
        }
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y),
                        client->mapToGlobal(QPointF(x, y)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(client, &release);
    EXPECT_EQ(Window()->Press.Pile, nullptr);
    client->removeEventFilter(&spy);
}

// Also run with QT_SCALE_FACTOR=2, where each of Qt's pixels is four of the screen's.
TEST_F(QtTest, TheTableIsShownAndHitInDevicePixels) {
    StartSolo();
    QWidget* client = Client();
    ASSERT_NE(client, nullptr);
    const double ratio = client->devicePixelRatioF();
    RECT r;
    GetClientRect(Window(), r);
    EXPECT_EQ(r.right, qRound(client->width() * ratio));
    EXPECT_EQ(r.bottom, qRound(client->height() * ratio));
    // Each pixel of the surface is one of the screen's: the card's edges lie where the
    // surface has them, not twice as far out.
    const QImage shown = client->grab().toImage();
    ASSERT_EQ(shown.width(), r.right);
    const TBitmap* s = Window()->Surface.Bits;
    TPile* a = Window()->Table.FindPile('A', 1);
    for (QPoint p : {QPoint(a->X, a->Y), QPoint(a->X + 9, a->Y + 13), QPoint(a->X + 10, a->Y + 5),
                     QPoint(a->X + 5, a->Y + 14), QPoint(a->X - 1, a->Y)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, s->At(p.x(), p.y())) << p.x() << "," << p.y();

    // A press in the middle of the card as it shows takes the card.
    const QPointF middle((a->X + 5) / ratio, (a->Y + 7) / ratio);
    QMouseEvent press(QEvent::MouseButtonPress, middle, client->mapToGlobal(middle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    EXPECT_EQ(Window()->Press.Pile != nullptr, true);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, client->mapToGlobal(middle),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &release);
}

TEST_F(QtTest, ADoubleClickOnACardMakesOneMove) {
    StartSolo();
    QWidget* client = Client();
    TPile* a = Window()->Table.FindPile('A', 1);
    const double ratio = client->devicePixelRatioF();
    const QPointF on((a->X + 5) / ratio, (a->Y + 7) / ratio);
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, on, client->mapToGlobal(on), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &e);
    };
    const int before = Window()->Table.Moves;
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(Window()->Table.Moves, before + 1);
    EXPECT_EQ(Window()->Table.FindPile('B', 1)->Count, 1);
}

TEST_F(QtTest, KeysBecomeVirtualKeysAndARepeatedSpaceIsNoRelease) {
    StartSolo();
    QWidget* client = Client();
    TPile* a = Window()->Table.FindPile('A', 1);
    POINT p{int16_t(a->X + 5), int16_t(a->Y + 5)};
    ClientToScreen(Window(), p);
    SetCursorPos(p.x, p.y);
    QCoreApplication::processEvents();
    auto send = [&](QEvent::Type type, int key, bool repeat = false,
                    Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = "") {
        QKeyEvent e(type, key, m, text, repeat);
        QCoreApplication::sendEvent(client, &e);
    };
    // Alt belongs to the menu bar: the pointer stays where it is, as it would not for a
    // plain key (that puts it on the card's middle).
    send(QEvent::KeyPress, Qt::Key_Alt, false, Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_Alt);
    POINT after;
    GetCursorPos(after);
    EXPECT_EQ(after.x, p.x);
    EXPECT_EQ(after.y, p.y);
    send(QEvent::KeyPress, Qt::Key_Space);
    ASSERT_NE(Window()->Press.Pile, nullptr);
    send(QEvent::KeyRelease, Qt::Key_Space, true);
    send(QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_NE(Window()->Press.Pile, nullptr);
    send(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Window()->Press.Pile, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    // Ctrl+R reaches the accelerators as its character: Redeal deals the same cards.
    auto codes = [&] {
        std::vector<int> out;
        for (TCard* c = Window()->Table.FindPile('A', 1)->Top; c; c = c->Below)
            out.push_back(c->Code);
        return out;
    };
    Command(CM_REDEAL);
    const std::vector<int> dealt = codes();
    TPile* b = Window()->Table.FindPile('B', 1);
    Window()->WMLButtonDown(PointerAt(a->X + 5, a->Y + 5));
    Window()->WMMouseMove(PointerAt(b->X + 5, b->Y + 5));
    Window()->WMLButtonUp(PointerAt(b->X + 5, b->Y + 5));
    ASSERT_EQ(Window()->Table.FindPile('B', 1)->Count, 1);
    send(QEvent::KeyPress, Qt::Key_R, false, Qt::ControlModifier, QString(QChar(18)));
    send(QEvent::KeyRelease, Qt::Key_R, false, Qt::ControlModifier, QString(QChar(18)));
    EXPECT_EQ(Window()->Table.FindPile('B', 1)->Count, 0);
    EXPECT_EQ(codes(), dealt);
    EXPECT_EQ(qtbackend::VirtualKey(Qt::Key_PageUp), VK_PRIOR);
    EXPECT_EQ(qtbackend::VirtualKey(Qt::Key_F12), VK_F12);
    EXPECT_EQ(qtbackend::VirtualKey(Qt::Key_Q), uint16_t('Q'));
    EXPECT_EQ(qtbackend::VirtualKey(Qt::Key_Eject), 0);
}

TEST_F(QtTest, TheWindowsCloseButtonEndsTheRunThroughTheWindowObject) {
    StartSolo();
    ASSERT_NE(Top(), nullptr);
    Top()->close();
    EXPECT_EQ(App->MainWindow, nullptr);
    EXPECT_EQ(Setup("GAME"), "401");
    EXPECT_NE(Setup("POSITION"), "(none)");
    EXPECT_EQ(App->MessageLoop(), 0);
}

} // namespace
} // namespace app_test
