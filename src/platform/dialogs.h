// Modal dialogs built from dialog templates (platform/resources.h), and their look.
#pragma once
#include "platform/messagebox.h"
#include "platform/resources.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// A modal dialog built from a dialog template. Execute runs its set-up hook, shows it and
// returns when it ends: by the OK command (IDOK) or the close command (IDCANCEL), both
// handled by its command hook.
class TDialog : public TWnd {
  public:
    TDialog(TWnd* parent, const char* templateName);
    // The dialog's result; -1 when the template does not exist.
    virtual int Execute();
    void EndDialog(int result);
    void WMCommand(UINT id, TCommandSource source) override;

    std::string TemplateName;
    const TDialogTemplate* Template = nullptr;
    int Result = 0;
    bool Ended = false;
};

// Dialogs get the three-dimensional look from now on (a 3-D controls library asks for it
// when the program registers with it).
void SetThreeDimensionalDialogs(bool on);
bool ThreeDimensionalDialogs();

// ---- A whole number from the player ----

// A small modal dialog that asks for a whole number from Low to High: the prompt above a
// field that shows Value at first, and the buttons OK and Cancel.
struct TNumberDialog {
    std::string Caption, Prompt;
    int32_t Low = 0, High = 0;
    int32_t Value = 0;
};
// Shows the dialog over the owner. True with value set once the player has given a number
// in the range; false when cancelled (value stays), and at once for Low above High. OK
// refuses a text that is no such number with a beep, and the dialog stays.
bool AskNumber(HWND owner, const TNumberDialog& dialog, int32_t& value);
// The longest text the dialog's field takes: a sign and every digit of an int32_t, and
// room for blanks around them.
constexpr int NumberTextCapacity = 16;
// Reads what the player typed: number -> blanks [ "+" | "-" ] digit { digit } blanks.
// True with value set when it is one and lies from low to high.
bool ReadWholeNumber(const std::string& text, int32_t low, int32_t high, int32_t& value);

// ---- A table to choose a row of ----

// A modal dialog that shows a table (the column headings, then rows of texts of which the
// player may select one) under a text, and a row of buttons under it.
struct TTableDialog {
    std::string Caption, Text; // no text: the table stands alone
    std::vector<std::string> Columns;
    std::vector<bool> RightAligned; // by column; a column it does not name is left-aligned
    // A row's texts by column; one missing is empty, one beyond the columns is not shown.
    std::vector<std::vector<std::string>> Rows;
    int Selected = -1; // the row selected at first; none when it names no row
    std::vector<std::string> Buttons;
    int Default = 0; // the button Enter chooses; none when it names no button
};
struct TTableChoice {
    int Button = -1; // the index of the button chosen; -1 when the dialog was closed
    int Row = -1;    // the row selected at the end; -1 for none
};
// Shows the dialog over the owner and returns when it has ended.
TTableChoice ShowTableDialog(HWND owner, const TTableDialog& dialog);
