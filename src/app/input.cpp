// The main window's pointer and keyboard hooks: pointer play, the pile instructions, and
// keyboard play with its own point and focus frame.
#include "app/mainwindow.h"

#include "platform/keys.h"
#include "play/keyboard.h"
#include "play/pilehelp.h"
#include "play/pointer.h"

// A click or a key during a demo ends the demo and does nothing else.
void TMainWindow::WMLButtonDown(const TPointer& pointer) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    ClearHint();
    MoveFocus({});
    SetCapture(this);
    PointerDown(Table, Press, pointer.At.x, pointer.At.y);
    Flush();
}

void TMainWindow::WMMouseMove(const TPointer& pointer) {
    const POINT at = pointer.At;
    // The mouse takes over from keyboard play once it goes elsewhere than the keyboard put
    // the pointer.
    if (KeyActive && (at.x != KeyPoint.x || at.y != KeyPoint.y)) MoveFocus({});
    PointerMove(Table, Press, at.x, at.y);
    Flush(true);
}

void TMainWindow::WMLButtonUp(const TPointer& pointer) {
    BeforeAction();
    PointerUp(Table, Press, pointer.At.x, pointer.At.y);
    ReleaseCapture();
    AfterAction();
}

void TMainWindow::WMRButtonDown(const TPointer& pointer) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    if (GetCapture() || GameFile.empty()) return;
    ShowPileHelp(Table, GameFile, pointer.At.x, pointer.At.y);
}

// The point keyboard play works at: its own, once a key has moved it, else the pointer's.
// Keyboard play does not depend on the system pointer, which some desktops do not let a
// program move; where it can be moved, it is moved along.
void TMainWindow::WMKeyDown(const TKey& key) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    POINT p = KeyPoint;
    if (!KeyActive) {
        GetCursorPos(p);
        ScreenToClient(this, p);
    }
    switch (key.Code) {
    case VK_SPACE:
        ClearHint();
        SetCapture(this);
        PointerDown(Table, Press, p.x, p.y);
        Flush();
        break;
    case VK_F1: {
        // Shift+F1 asks for the instructions at the client area's corner.
        TPointer at;
        if (GetKeyState(VK_SHIFT) >= 0) at.At = p;
        WMRButtonDown(at);
        break;
    }
    default: {
        MovePointerByKey(Table, key.Code, p);
        // Shift or Ctrl held on its way to another key does not begin keyboard play.
        const bool modifier = key.Code == VK_SHIFT || key.Code == VK_CONTROL;
        if (KeyActive || !modifier) MoveFocus(p);
        // A held chain follows the keyboard's point, moved pointer or not.
        PointerMove(Table, Press, p.x, p.y);
        POINT screen = p;
        ClientToScreen(this, screen);
        SetCursorPos(screen.x, screen.y);
        ShowCursor(true);
        Flush(true);
        break;
    }
    }
}

void TMainWindow::WMKeyUp(const TKey& key) {
    if (key.Code != VK_SPACE) return;
    POINT p = KeyPoint;
    if (!KeyActive) {
        GetCursorPos(p);
        ScreenToClient(this, p);
    }
    ReleaseCapture();
    BeforeAction();
    PointerUp(Table, Press, p.x, p.y);
    AfterAction();
    if (KeyActive) MoveFocus(p); // the cards under the point may have changed
}

// The card under the keyboard's point, or the base of the pile there, a little larger.
RECT TMainWindow::FocusRect() const {
    TPile* pile = PileAt(Table.Piles, KeyPoint.x, KeyPoint.y);
    RECT r{int16_t(KeyPoint.x - 4), int16_t(KeyPoint.y - 4), int16_t(KeyPoint.x + 4),
           int16_t(KeyPoint.y + 4)};
    if (pile) {
        const TCard* card = pile->Top ? pile->Top->HitCard(KeyPoint.x, KeyPoint.y) : nullptr;
        r = card ? RECT{card->X, card->Y, int16_t(card->X + card->Width),
                        int16_t(card->Y + card->Height)}
                 : RECT{pile->X, pile->Y, int16_t(pile->X + pile->Width),
                        int16_t(pile->Y + pile->Height)};
    }
    return {int16_t(r.left - 2), int16_t(r.top - 2), int16_t(r.right + 2), int16_t(r.bottom + 2)};
}

// Moves keyboard play's point, or ends keyboard play for the empty point.
void TMainWindow::MoveFocus(POINT to) {
    const bool active = to.x != 0 || to.y != 0;
    if (!active && !KeyActive) return;
    auto repaint = [this] {
        RECT r = FocusRect();
        r = {int16_t(r.left - FocusFrame), int16_t(r.top - FocusFrame),
             int16_t(r.right + FocusFrame), int16_t(r.bottom + FocusFrame)};
        InvalidateRect(this, &r, false);
    };
    if (KeyActive) repaint();
    KeyActive = active;
    KeyPoint = to;
    if (KeyActive) repaint();
}
