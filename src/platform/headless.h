// The headless backend, which stands in when no other is installed: windows keep their
// surfaces, message boxes and dialogs are recorded and answered at once, beeps are
// counted, and the screen size and the cursor position are whatever the caller set.
#pragma once
#include "platform/dialogs.h"
#include "platform/handles.h"
#include "platform/messagebox.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

class TPresentation;

// ---- Its records ----

struct TShownBox {
    std::string Text, Caption;
    UINT Style = 0;
};
std::vector<TShownBox>& RecordedMessageBoxes();
std::vector<TChoiceBox>& RecordedChoiceBoxes();
int& RecordedBeeps();

struct TShownDialog {
    std::string Name, Caption;
    std::vector<std::string> Texts; // the controls' texts in template order
    bool ThreeD = false;
    int CursorShape = 0; // the cursor (IDC_...) while the dialog is shown
};
std::vector<TShownDialog>& RecordedDialogs();
std::vector<TNumberDialog>& RecordedNumberDialogs();
std::vector<TTableDialog>& RecordedTableDialogs();

// ---- Its settings ----

namespace headless {
// The frame the headless backend puts around a client area.
constexpr int FrameLeft = 4, FrameTop = 42, FrameRight = 4, FrameBottom = 4;
// The placement it gives a window that leaves it to the system.
constexpr int DefaultX = 20, DefaultY = 20, DefaultW = 648, DefaultH = 526;
// The height of a status line while it shows.
constexpr int StatusHeight = 20;
void SetScreenSize(int width, int height); // 1024 x 768 at first
// The answer of every message box from now on; at first each answers its default button.
void SetMessageBoxAnswer(int answer);
// The answer of every choice box from now on (a button that the box lacks closes it); at
// first each answers its default button and its check box's first state.
void SetChoiceAnswer(int button, bool checked);
void SetDialogAnswer(int command); // the command that ends each dialog, IDOK at first
// What the player types into each number dialog from now on, one text after another, each
// followed by OK: a text that is refused beeps, and when none is left the dialog is
// cancelled. At first nothing is set, and OK takes the number the dialog shows.
void SetNumberEntries(std::vector<std::string> typed);
// The answers of the next table dialogs, one each in order (a button or row that a dialog
// lacks: none); the others answer their default button and the row they select at first.
void SetTableAnswers(const std::vector<TTableChoice>& answers);
HCURSOR CurrentCursor();
// Moves the clock on (it starts at 0 and moves only so): at each moment a timer is due on
// the way, the due timers' hooks run and then what they posted is run, as the loop
// would; a quit ends the walk early, with the clock moved on all the same.
void AdvanceClock(int64_t milliseconds);
int64_t Clock();
// The shape (IDC_...) shown after each SetCursor and ShowCursor so far, in order.
std::vector<int>& CursorShapes();
// Forgets every record and setting, the posted events, the timers, capture and key
// state; the clock is back at 0.
void Reset();

// The backend itself, for Presentation when no other is installed.
TPresentation& Backend();
} // namespace headless
