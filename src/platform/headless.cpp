// The headless backend: the services' state is all there is to show, so it shows nothing,
// records what a player would have seen and answers at once.
#include "platform/headless.h"

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/messagebox.h"
#include "platform/presentation.h"
#include "platform/queue.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "platform/windows.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace {

struct THeadlessSettings {
    int ScreenW = 1024, ScreenH = 768;
    std::optional<int> BoxAnswer;
    std::optional<TChoice> ChoiceAnswer;
    std::vector<TChoiceBox> ChoiceBoxes;
    std::optional<std::vector<std::string>> NumberEntries;
    std::vector<TNumberDialog> NumberDialogs;
    std::deque<TTableChoice> TableAnswers; // the next dialogs' answers, in order
    std::vector<TTableDialog> TableDialogs;
    int DialogAnswer = IDOK;
    POINT Cursor{};
    std::vector<TShownBox> Boxes;
    std::vector<TShownDialog> Dialogs;
    std::vector<int> CursorShapes;
    int Beeps = 0;
    int64_t Clock = 0; // milliseconds, moved on only by AdvanceClock
};

THeadlessSettings& Headless() {
    static THeadlessSettings settings;
    return settings;
}

class THeadlessBackend final : public TPresentation {
  public:
    void CreateElement(HWND w) override {
        int x = w->Attr.X == CW_USEDEFAULT ? headless::DefaultX : w->Attr.X;
        int y = w->Attr.Y == CW_USEDEFAULT ? headless::DefaultY : w->Attr.Y;
        int cx = w->Attr.W == CW_USEDEFAULT ? headless::DefaultW : w->Attr.W;
        int cy = w->Attr.H == CW_USEDEFAULT ? headless::DefaultH : w->Attr.H;
        MoveElement(w, RECT{Clamp16(x), Clamp16(y), Clamp16(x + cx), Clamp16(y + cy)});
    }
    void DestroyElement(HWND) override {}
    void ShowElement(HWND w, int command) override {
        const auto& s = Headless();
        if (command == SW_SHOWMAXIMIZED) {
            w->Zoomed = true;
            w->Iconic = false;
            // A maximized window's border lies just outside the screen.
            MoveElement(w, RECT{Clamp16(-headless::FrameLeft), Clamp16(-headless::FrameBottom),
                                Clamp16(s.ScreenW + headless::FrameRight),
                                Clamp16(s.ScreenH + headless::FrameBottom)});
        } else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) {
            w->Iconic = true;
        } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
            w->Iconic = false;
        }
    }
    void MoveElement(HWND w, const RECT& r) override {
        // The frame and the status line around the client area, which is no smaller than
        // the window's smallest: the window grows to the right and down to hold it.
        const int aroundW = headless::FrameLeft + headless::FrameRight;
        const int aroundH = headless::FrameTop + headless::FrameBottom +
                            (w->StatusShown ? headless::StatusHeight : 0);
        RECT placed = r;
        int clientW = std::max(0, r.right - r.left - aroundW);
        int clientH = std::max(0, r.bottom - r.top - aroundH);
        if (clientW < w->MinClientW) {
            clientW = w->MinClientW;
            placed.right = Clamp16(r.left + clientW + aroundW);
        }
        if (clientH < w->MinClientH) {
            clientH = w->MinClientH;
            placed.bottom = Clamp16(r.top + clientH + aroundH);
        }
        w->ElementPlaced(
            placed,
            POINT{Clamp16(r.left + headless::FrameLeft), Clamp16(r.top + headless::FrameTop)},
            std::max(0, clientW), std::max(0, clientH));
    }
    void TextChanged(HWND) override {}
    void StatusChanged(HWND w) override { MoveElement(w, w->WindowRect); }
    void MinClientSizeChanged(HWND w) override { MoveElement(w, w->WindowRect); }
    void MenuChanged(HWND) override {}
    void Invalidated(HWND) override {}
    void SurfaceChanged(HWND, const RECT&) override {}
    void CursorChanged(HCURSOR cursor, int) override {
        Headless().CursorShapes.push_back(cursor ? cursor->Shape : 0);
    }
    POINT CursorPos() override { return Headless().Cursor; }
    void MoveCursor(POINT p) override {
        // The pointer stays on the screen.
        auto& s = Headless();
        s.Cursor = POINT{Clamp16(std::clamp<int>(p.x, 0, std::max(0, s.ScreenW - 1))),
                         Clamp16(std::clamp<int>(p.y, 0, std::max(0, s.ScreenH - 1)))};
    }
    int ScreenWidth() override { return Headless().ScreenW; }
    int ScreenHeight() override { return Headless().ScreenH; }
    COLORREF SysColor(int index) override {
        return index == COLOR_WINDOWTEXT ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    int ShowMessageBox(HWND, const std::string& text, const std::string& caption,
                       UINT style) override {
        Headless().Boxes.push_back({text, caption, style});
        if (Headless().BoxAnswer) return *Headless().BoxAnswer;
        return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    TChoice ShowChoiceBox(HWND, const TChoiceBox& box) override {
        Headless().ChoiceBoxes.push_back(box);
        return Headless().ChoiceAnswer.value_or(TChoice{box.Default, box.Checked});
    }
    void Beep(UINT) override { ++Headless().Beeps; }
    void RunDialog(TDialog& dialog) override {
        TShownDialog shown;
        shown.Name = dialog.TemplateName;
        shown.Caption = dialog.Template->Caption;
        for (const TDialogItem& item : dialog.Template->Items) shown.Texts.push_back(item.Text);
        shown.ThreeD = ThreeDimensionalDialogs();
        shown.CursorShape = headless::CurrentCursor()->Shape;
        Headless().Dialogs.push_back(shown);
        dialog.WMCommand(UINT(Headless().DialogAnswer), TCommandSource::Control);
        // A dialog that ignores the command would never end here: close it.
        if (!dialog.Ended) dialog.EndDialog(IDCANCEL);
    }
    bool AskNumber(HWND, const TNumberDialog& dialog, int32_t& value) override {
        auto& s = Headless();
        s.NumberDialogs.push_back(dialog);
        if (!s.NumberEntries) {
            value = dialog.Value;
            return true;
        }
        for (const std::string& typed : *s.NumberEntries) {
            if (ReadWholeNumber(typed, dialog.Low, dialog.High, value)) return true;
            MessageBeep(0);
        }
        return false;
    }
    TTableChoice ShowTableDialog(HWND, const TTableDialog& dialog) override {
        THeadlessSettings& s = Headless();
        s.TableDialogs.push_back(dialog);
        if (s.TableAnswers.empty()) return TTableChoice{dialog.Default, dialog.Selected};
        const TTableChoice answer = s.TableAnswers.front();
        s.TableAnswers.pop_front();
        return answer;
    }
    void Posted() override {}
    int64_t Milliseconds() override { return Headless().Clock; }
    void TimersChanged() override {}
    int RunLoop() override {
        // Nothing arrives from outside: the loop ends when the queue is empty.
        while (RunPosted() && PostedWaiting()) {
        }
        return QuitExitCode();
    }
    void Quit(int) override {}
};

} // namespace

std::vector<TShownBox>& RecordedMessageBoxes() {
    return Headless().Boxes;
}

std::vector<TNumberDialog>& RecordedNumberDialogs() {
    return Headless().NumberDialogs;
}

std::vector<TTableDialog>& RecordedTableDialogs() {
    return Headless().TableDialogs;
}

std::vector<TChoiceBox>& RecordedChoiceBoxes() {
    return Headless().ChoiceBoxes;
}

int& RecordedBeeps() {
    return Headless().Beeps;
}

std::vector<TShownDialog>& RecordedDialogs() {
    return Headless().Dialogs;
}

namespace headless {

void SetScreenSize(int width, int height) {
    Headless().ScreenW = std::max(width, 1);
    Headless().ScreenH = std::max(height, 1);
}

void SetMessageBoxAnswer(int answer) {
    Headless().BoxAnswer = answer;
}

void SetChoiceAnswer(int button, bool checked) {
    Headless().ChoiceAnswer = TChoice{button, checked};
}

void SetNumberEntries(std::vector<std::string> typed) {
    Headless().NumberEntries = std::move(typed);
}

void SetTableAnswers(const std::vector<TTableChoice>& answers) {
    Headless().TableAnswers.assign(answers.begin(), answers.end());
}

void SetDialogAnswer(int command) {
    Headless().DialogAnswer = command;
}

std::vector<int>& CursorShapes() {
    return Headless().CursorShapes;
}

HCURSOR CurrentCursor() {
    return GetCursor();
}

void AdvanceClock(int64_t milliseconds) {
    auto& s = Headless();
    const int64_t end = s.Clock + std::max<int64_t>(milliseconds, 0);
    // Each time a timer is due in turn, as the loop would meet them.
    for (auto due = NextTimerDue(); due && *due <= end; due = NextTimerDue()) {
        s.Clock = std::max(s.Clock, *due);
        DeliverTimers();
        if (!RunPosted()) break;
    }
    s.Clock = end;
}

int64_t Clock() {
    return Headless().Clock;
}

void Reset() {
    Headless() = THeadlessSettings{};
    ResetQueue();
    ResetInput();
    ResetTimers();
    SetThreeDimensionalDialogs(false);
}

TPresentation& Backend() {
    static THeadlessBackend backend;
    return backend;
}

} // namespace headless
