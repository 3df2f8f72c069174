// Modal dialogs: the services keep the dialog's state; the presentation backend builds its
// controls from the template and runs it.
#include "platform/dialogs.h"

#include "platform/input.h"
#include "platform/presentation.h"
#include "platform/timers.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

bool gThreeD = false; // see SetThreeDimensionalDialogs

} // namespace

TDialog::TDialog(TWnd* parent, const char* templateName)
    : TWnd(parent, ""), TemplateName(templateName ? templateName : ""),
      Template(FindDialogTemplate(templateName)) {
    if (Template) Title = Template->Caption;
}

int TDialog::Execute() {
    if (!Template) return -1;
    Result = 0;
    Ended = false;
    // The backend builds the dialog's controls from the template.
    SetElement(true);
    SetupWindow();
    // A cursor set for the time of a command (the hourglass) would otherwise stay over the
    // dialog while the player reads it: the dialog shows the arrow, as the pointer over a
    // window shows its class's cursor, and the caller's cursor comes back afterwards.
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_ARROW));
    Presentation().RunDialog(*this);
    SetCursor(previous);
    SetElement(false);
    // The dialog's element is gone, and its timers with it.
    KillTimers(this);
    return Result;
}

void TDialog::EndDialog(int result) {
    Result = result;
    Ended = true;
}

void TDialog::WMCommand(UINT id, TCommandSource) {
    if (id == IDOK || id == IDCANCEL) EndDialog(int(id));
}

bool AskNumber(HWND owner, const TNumberDialog& dialog, int32_t& value) {
    if (dialog.Low > dialog.High) return false;
    TNumberDialog shown = dialog;
    shown.Value = std::clamp(dialog.Value, dialog.Low, dialog.High);
    int32_t given = 0;
    if (!Presentation().AskNumber(IsWindow(owner) ? owner : nullptr, shown, given)) return false;
    // A backend answers only what the range holds; this holds it to that.
    if (given < dialog.Low || given > dialog.High) return false;
    value = given;
    return true;
}

bool ReadWholeNumber(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && blank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Once beyond every int32_t the sum stops growing: it never overflows.
    int64_t sum = 0;
    const size_t first = i;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        if (sum <= int64_t(INT32_MAX) + 1) sum = sum * 10 + (text[i] - '0');
    if (i == first) return false;
    while (i < n && blank(text[i])) ++i;
    if (i != n) return false;
    const int64_t number = negative ? -sum : sum;
    if (number < low || number > high) return false;
    value = int32_t(number);
    return true;
}

TTableChoice ShowTableDialog(HWND owner, const TTableDialog& dialog) {
    TTableChoice choice = Presentation().ShowTableDialog(IsWindow(owner) ? owner : nullptr, dialog);
    // What a backend answers stays within what the dialog offered.
    if (choice.Button < 0 || size_t(choice.Button) >= dialog.Buttons.size()) choice.Button = -1;
    if (choice.Row < 0 || size_t(choice.Row) >= dialog.Rows.size()) choice.Row = -1;
    return choice;
}

void SetThreeDimensionalDialogs(bool on) {
    gThreeD = on;
}

bool ThreeDimensionalDialogs() {
    return gThreeD;
}
