// The menu bar of a peer (see menubar.h).
#include "platform/qt/menubar.h"

#include "platform/gdi.h"
#include "platform/menus.h"
#include "platform/qt/convert.h"
#include "platform/qt/peer.h"
#include "platform/queue.h"
#include "platform/screen.h"
#include "platform/windows.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace qtbackend {

namespace {

// One item of a row of items joined by MF_MENUBREAK.
struct TCell {
    UINT Id = 0;
    bool Enabled = true;
    // An owner-drawn item: its place in its menu, and its pictures, drawn when the row is
    // first painted (a popup that is never opened draws nothing).
    HMENU Menu = nullptr;
    int Position = -1;
    QSize Size;
    bool Drawn = false;
    QPixmap Normal, Selected;
    QString Text; // other items
    QRect Place;
};

QPixmap OwnerDrawn(HWND window, HMENU menu, int position, bool selected) {
    HBITMAP b = RenderOwnerDrawnItem(window, menu, position, selected);
    QPixmap p = QPixmap::fromImage(ToImage(b));
    if (b) DeleteObject(b);
    return p;
}

// Items joined by MF_MENUBREAK, side by side in one row of a popup.
class TMenuRow final : public QWidget {
  public:
    TMenuRow(HWND window, std::vector<TCell> cells, QColor background)
        : Window(window), Cells(std::move(cells)) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        setPalette(p);
        const QFontMetrics fm(font());
        int x = 0, h = 0;
        for (TCell& c : Cells) {
            const QSize s =
                c.Menu ? c.Size : QSize(fm.horizontalAdvance(c.Text) + 16, fm.height() + 8);
            c.Place = QRect(x, 0, s.width(), s.height());
            x += s.width();
            h = std::max(h, s.height());
        }
        setFixedSize(std::max(x, 1), std::max(h, 1));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int i = 0; i < int(Cells.size()); ++i) {
            TCell& c = Cells[size_t(i)];
            if (c.Menu && !c.Drawn) {
                c.Normal = OwnerDrawn(Window, c.Menu, c.Position, false);
                c.Selected = OwnerDrawn(Window, c.Menu, c.Position, true);
                c.Drawn = true;
            }
            if (c.Menu) {
                if (c.Normal.isNull()) continue;
                p.drawPixmap(c.Place.topLeft(), i == Hot && c.Enabled ? c.Selected : c.Normal);
            } else {
                if (i == Hot && c.Enabled) p.fillRect(c.Place, palette().highlight());
                p.setPen(c.Enabled ? palette().color(QPalette::WindowText)
                                   : palette().color(QPalette::Disabled, QPalette::WindowText));
                p.drawText(c.Place, Qt::AlignCenter | Qt::TextShowMnemonic, c.Text);
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override { SetHot(CellAt(e->position().toPoint())); }
    void leaveEvent(QEvent*) override { SetHot(-1); }
    void mouseReleaseEvent(QMouseEvent* e) override { Choose(CellAt(e->position().toPoint())); }
    void keyPressEvent(QKeyEvent* e) override {
        const int n = int(Cells.size());
        if (e->key() == Qt::Key_Left) {
            SetHot(Hot <= 0 ? n - 1 : Hot - 1);
        } else if (e->key() == Qt::Key_Right) {
            SetHot(Hot < 0 || Hot >= n - 1 ? 0 : Hot + 1);
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                   e->key() == Qt::Key_Space) {
            Choose(Hot);
        } else {
            QWidget::keyPressEvent(e);
        }
    }
    void focusInEvent(QFocusEvent*) override {
        if (Hot < 0) SetHot(0);
    }

  private:
    int CellAt(QPoint p) const {
        for (int i = 0; i < int(Cells.size()); ++i)
            if (Cells[size_t(i)].Place.contains(p)) return i;
        return -1;
    }
    void SetHot(int i) {
        if (i == Hot) return;
        Hot = i;
        update();
    }
    void Choose(int i) {
        if (i < 0 || i >= int(Cells.size()) || !Cells[size_t(i)].Enabled) return;
        const UINT id = Cells[size_t(i)].Id;
        // The menus close first; the command comes through the queue.
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        PostCommand(Window, id, TCommandSource::Menu);
    }

    HWND Window;
    std::vector<TCell> Cells;
    int Hot = -1;
};

void FillMenu(QMenu* target, QMenuBar* bar, HWND window, HMENU menu, int depth);

// An item's text as the desktop writes it. What follows the tab is the key of the item,
// which Qt shows in a column of its own and never handles itself: the keys are the
// accelerator table's. A key Qt knows by its name is written as the desktop writes it
// ("BACKSPACE" as "Backspace", "Ctrl+Z" as "Ctrl+Z"); any other text stays as it is.
QString ItemText(const std::string& text) {
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return ToQt(text);
    const QString keys = ToQt(text.substr(tab + 1));
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    bool known = !sequence.isEmpty();
    for (int i = 0; i < sequence.count(); ++i)
        known = known && sequence[i].key() != Qt::Key_unknown;
    return ToQt(text.substr(0, tab)) + QLatin1Char('\t') +
           (known ? sequence.toString(QKeySequence::NativeText) : keys);
}

// A menu of the bar closed with Escape leaves the bar holding the keyboard (Qt's keyboard
// mode of the menu bar), and F2, Backspace or the arrows would do nothing until the next
// click. Once no menu is open any more, the keys go back to the window's client; the bar
// lets go of its mode as it loses the focus.
void GiveKeysBackOnClose(QMenu* menu, HWND window) {
    QObject::connect(menu, &QMenu::aboutToHide, menu, [window] {
        // Later: moving to the next menu of the bar closes this one before it opens that.
        QTimer::singleShot(0, [window] {
            TPeer* peer = PeerOf(window);
            if (!peer || !peer->Client || QApplication::activePopupWidget()) return;
            if (peer->Top->menuBar()->hasFocus()) peer->Client->setFocus(Qt::PopupFocusReason);
        });
    });
}

void AddAction(QMenu* target, QMenuBar* bar, QAction* action) {
    if (target)
        target->addAction(action);
    else
        bar->addAction(action);
}

void FillMenu(QMenu* target, QMenuBar* bar, HWND window, HMENU menu, int depth) {
    if (!IsMenu(menu) || depth > 16) return;
    QWidget* owner = target ? static_cast<QWidget*>(target) : bar;
    const auto& items = menu->Items;
    for (size_t i = 0; i < items.size(); ++i) {
        const TMenuItem& item = items[i];
        const bool enabled = !(item.Flags & (MF_GRAYED | MF_DISABLED));
        const bool rowStart = i + 1 < items.size() && (items[i + 1].Flags & MF_MENUBREAK) &&
                              !(item.Flags & (MF_POPUP | MF_SEPARATOR));
        if (target && (rowStart || (item.Flags & MF_OWNERDRAW))) {
            // The item and every following one that breaks to a new column: one row.
            std::vector<TCell> cells;
            size_t j = i;
            do {
                const TMenuItem& it = items[j];
                if (it.Flags & (MF_POPUP | MF_SEPARATOR)) break;
                TCell c;
                c.Id = it.Id;
                c.Enabled = !(it.Flags & (MF_GRAYED | MF_DISABLED));
                int w = 0, h = 0;
                if ((it.Flags & MF_OWNERDRAW) &&
                    MeasureOwnerDrawnItem(window, menu, int(j), w, h)) {
                    c.Menu = menu;
                    c.Position = int(j);
                    c.Size = QSize(w, h);
                } else {
                    c.Text = ToQt(it.Text);
                }
                cells.push_back(std::move(c));
                ++j;
            } while (j < items.size() && (items[j].Flags & MF_MENUBREAK));
            auto* action = new QWidgetAction(target);
            action->setDefaultWidget(
                new TMenuRow(window, std::move(cells), ToQColor(GetSysColor(COLOR_WINDOW))));
            target->addAction(action);
            i = j - 1;
            continue;
        }
        if (item.Flags & MF_SEPARATOR) {
            if (target) target->addSeparator();
        } else if (item.Flags & MF_POPUP) {
            auto* sub = new QMenu(ToQt(item.Text), owner);
            if (!target) GiveKeysBackOnClose(sub, window);
            FillMenu(sub, nullptr, window, item.Popup, depth + 1);
            sub->menuAction()->setEnabled(enabled);
            AddAction(target, bar, sub->menuAction());
        } else {
            auto* action = new QAction(ItemText(item.Text), owner);
            action->setEnabled(enabled);
            if (item.Flags & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            const UINT id = item.Id;
            // The command comes through the queue, once the menu has closed.
            QObject::connect(action, &QAction::triggered, action,
                             [window, id] { PostCommand(window, id, TCommandSource::Menu); });
            AddAction(target, bar, action);
        }
    }
}

} // namespace

void RebuildMenuBar(TPeer* peer) {
    peer->MenuDirty = false;
    if (!IsWindow(peer->Window) || !peer->Top) return;
    QMenuBar* bar = peer->Top->menuBar();
    // The old menus go later: one of their actions may be the one being handled now.
    for (QAction* a : bar->actions()) {
        if (QMenu* m = a->menu()) m->deleteLater();
    }
    bar->clear();
    FillMenu(nullptr, bar, peer->Window, GetMenu(peer->Window), 0);
}

} // namespace qtbackend
