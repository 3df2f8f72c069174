// The main window's menus: the Games menu read from [GAMES] (and the player's own games),
// the Options menu with the card sets of [CARDS] and the card backs drawn as owner-drawn
// items, and the Edit menu's Undo and Redo as there is something to take or give back.
#include "app/mainwindow.h"

#include "app/program.h"
#include "app/resources.h"
#include "draw/cardset.h"
#include "model/cells.h"
#include "model/game.h"
#include "platform/profile.h"
#include "util/text.h"

namespace {

// The text without its first '&'.
std::string WithoutFirstAmpersand(std::string text) {
    if (size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
    return text;
}

} // namespace

std::string ItemKey(int n) {
    return "ITEM" + util::IntToText(n);
}

void TMainWindow::BuildGamesMenu() {
    GameFiles = ReadGameFiles(DefinitionFile());
    GameFileCount = int16_t(GameFiles.size());
    HMENU games = GetSubMenu(GetMenu(this), GamesMenuPosition);
    if (!games) return;
    while (DeleteMenu(games, 0, MF_BYPOSITION)) {
    }
    int next = FirstGameCommand;
    AddGameItems(games, "GAMES", next);
    // The player's own games follow, read from the player's file the same way.
    FirstUserGameCommand = 0;
    if (!UserFile.empty() && UserFile != DefinitionFile() &&
        !profile::ReadString("GAMES", "ITEM1", "", ItemCapacity, UserFile).empty() && next) {
        AppendMenu(games, MF_SEPARATOR, 0, nullptr);
        FirstUserGameCommand = next;
        std::vector<std::string> reading;
        AddGameItemsFrom(games, "GAMES", next, reading, UserFile);
    }
    // The Game menu's own items, after the games.
    AppendMenu(games, MF_SEPARATOR, 0, nullptr);
    AppendMenu(games, MF_STRING, CM_DEMO, "&Demo");
    AppendMenu(games, MF_STRING, CM_FINISH, "F&inish");
    AppendMenu(games, MF_SEPARATOR, 0, nullptr);
    AppendMenu(games, MF_STRING, CM_CHOOSEDEAL, "Choose Dea&l\u2026");
    AppendMenu(games, MF_STRING, CM_STATISTICS, "S&tatistics\u2026");
}

void TMainWindow::AddGameItems(HMENU menu, const char* section, int& nextId) {
    std::vector<std::string> reading;
    AddGameItemsFrom(menu, section ? section : "", nextId, reading, DefinitionFile());
}

// ITEMn = kind "," text: G a game, S a submenu read from the section named like its text.
void TMainWindow::AddGameItemsFrom(HMENU menu, const std::string& section, int& nextId,
                                   std::vector<std::string>& reading, const std::string& file) {
    reading.push_back(section);
    for (int n = 1;; ++n) {
        const std::string value =
            profile::ReadString(section.c_str(), ItemKey(n).c_str(), "", ItemCapacity, file);
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma + 1 >= value.size()) break;
        const std::string text = value.substr(comma + 1);
        const char kind = util::UpperAscii(value[0]);
        if (kind == 'G') {
            // Once the ids are used up the items are left out.
            if (nextId) {
                AppendMenu(menu, MF_STRING, UINT(nextId), text.c_str());
                nextId = NextGameCommand(nextId);
            }
        } else if (kind == 'S') {
            HMENU popup = CreatePopupMenu();
            AppendMenu(menu, MF_POPUP, popup, text.c_str());
            const std::string inner = WithoutFirstAmpersand(text);
            // A section already being read would be read for ever: it is not entered again.
            bool cycle = false;
            for (const std::string& s : reading) cycle = cycle || util::EqualNoCase(s, inner);
            if (!cycle && int(reading.size()) < MaxGameMenuDepth)
                AddGameItemsFrom(popup, inner, nextId, reading, file);
        }
    }
    reading.pop_back();
}

std::string TMainWindow::GameName(int k) {
    char text[ItemCapacity + 1];
    if (!GetMenuString(GetMenu(this), UINT(k), text, sizeof text, MF_BYCOMMAND)) return "";
    return WithoutFirstAmpersand(text);
}

HMENU TMainWindow::OptionsMenu() {
    return GetSubMenu(GetMenu(this), OptionsMenuPosition);
}

void TMainWindow::BuildCardSetMenu() {
    HMENU options = OptionsMenu();
    if (!options) return;
    while (DeleteMenu(options, 0, MF_BYPOSITION)) {
    }
    AppendMenu(options, MF_STRING, DrawnCardSetCommand, "Cards that &fit the window");
    // ITEMn gives the command 800 + n; beyond 99 the ids would reach the Help commands.
    for (int n = 1; n <= LastCardSetCommand - CardSetCommandBase; ++n) {
        const std::string value =
            profile::ReadString("CARDS", ItemKey(n).c_str(), "", ItemCapacity, DefinitionFile());
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma + 1 >= value.size()) break;
        AppendMenu(options, MF_STRING, UINT(CardSetCommandBase + n),
                   value.substr(comma + 1).c_str());
    }
    AppendMenu(options, MF_SEPARATOR, 0, nullptr);
    BuildBackMenu(false);
}

void TMainWindow::BuildBackMenu(bool replace) {
    HMENU options = OptionsMenu();
    if (!options) return;
    // The menu ends with the back entry, a separator, the status line and animation items.
    for (int i = 0; replace && i < 4; ++i)
        DeleteMenu(options, UINT(GetMenuItemCount(options) - 1), MF_BYPOSITION);
    if (View.Pictures.Strip) {
        HMENU backs = CreatePopupMenu();
        AppendMenu(options, MF_POPUP, backs, "&Card back");
        for (int k = FirstBackCommand; k <= LastBackCommand; ++k)
            AppendMenu(backs, MF_OWNERDRAW | (k == FirstBackCommand ? 0 : MF_MENUBREAK), k,
                       nullptr);
        CheckMenuItem(backs, UINT(BackCommand), MF_BYCOMMAND | MF_CHECKED);
    } else {
        AppendMenu(options, MF_STRING | MF_GRAYED, FirstBackCommand, "&Card back");
    }
    AppendMenu(options, MF_SEPARATOR, 0, nullptr);
    AppendMenu(options, MF_STRING | (StatusShown ? MF_CHECKED : 0), CM_STATUSLINE, "&Status line");
    AppendMenu(options, MF_STRING | (Animate ? MF_CHECKED : 0), CM_ANIMATION, "&Animate cards");
}

void TMainWindow::WMMeasureItem(TMeasureItem& item) {
    item.Width = Table.CardWidth + 4;
    item.Height = Table.CardHeight + 4;
}

void TMainWindow::WMDrawItem(const TDrawItem& item) {
    if (!item.DC) return;
    const RECT& r = item.Rect;
    const int16_t cw = Table.CardWidth, ch = Table.CardHeight;
    HDC memory = CreateCompatibleDC(item.DC);
    if (View.Pictures.Strip) {
        const int cell = int(item.Id) - BackCellOffset;
        DrawMissingCell(View, Table, cell);
        HGDIOBJ previous = SelectObject(memory, View.Pictures.Strip);
        BitBlt(item.DC, r.right - cw - 2, r.top + 2, cw, ch, memory, cell % StripColumns * cw,
               cell / StripColumns * ch, SRCCOPY);
        if (previous) SelectObject(memory, previous);
    }
    const TCheckMarkSize size = GetMenuCheckMarkDimensions();
    const int16_t w = int16_t(size.Width), h = int16_t(size.Height);
    HBITMAP check = nullptr;
    HBRUSH window = nullptr;
    if (item.Checked) {
        check = LoadSystemBitmap(OBM_CHECK);
        HGDIOBJ previous = SelectObject(memory, check);
        BitBlt(item.DC, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
        if (previous) SelectObject(memory, previous);
    } else {
        window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(item.DC, RECT{r.left, r.top, int16_t(r.left + w), int16_t(r.top + h)}, window);
    }
    const RECT frame{int16_t(r.right - cw - 4), r.top, r.right, r.bottom};
    if (item.Selected) {
        FrameRect(item.DC, frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        if (!window) window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FrameRect(item.DC, frame, window);
    }
    DeleteDC(memory);
    if (check) DeleteObject(check);
    if (window) DeleteObject(window);
}

void TMainWindow::UpdateCommands() {
    HMENU bar = GetMenu(this);
    bool undoable = false;
    for (const TUndoRecord& r : Table.Journal) undoable = undoable || r.Destination;
    EnableMenuItem(bar, CM_UNDO, MF_BYCOMMAND | (undoable ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(bar, CM_REDO, MF_BYCOMMAND | (Table.RedoSteps.empty() ? MF_GRAYED : MF_ENABLED));
}
