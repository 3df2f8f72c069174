// Every game of the bundled menu laid out as a player sees it: at the program's first
// window with the classic cards, and with the cards that fit the window at that size and
// at wider ones. No pile may lie over another pile, as dealt or as far as its fan may
// reach, nor outside the window; the only overlaps allowed are those a game means, where
// the pile below cannot be taken from until the pile on it is empty (a pyramid's rows).
#include "model/pile.h"
#include "model/table.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string GamesDir = std::string(DAVAV_SOURCE_DIR) + "/games/";
const std::string MainFile = GamesDir + "davav.INI";

// The game sections of the Games menu, submenus included, in menu order.
void MenuGames(const std::string& section, std::vector<std::string>& games, int depth = 0) {
    ASSERT_LT(depth, 16) << section;
    for (int n = 1;; ++n) {
        const std::string item = profile::ReadString(
            section.c_str(), ("ITEM" + std::to_string(n)).c_str(), "", 80, MainFile);
        const size_t comma = item.find(',');
        if (comma == std::string::npos || comma + 1 == item.size()) break;
        std::string name = item.substr(comma + 1);
        if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
        if (item[0] == 'G' || item[0] == 'g') games.push_back(name);
        if (item[0] == 'S' || item[0] == 's') MenuGames(name, games, depth + 1);
    }
}

bool LoadBundled(TTable& table, const std::string& game) {
    if (table.LoadGame(MainFile, game.c_str())) return true;
    std::string files = profile::ReadString("GAMES", "FILES", "", 256, MainFile);
    for (size_t start = 0; start <= files.size();) {
        const size_t comma = std::min(files.find(',', start), files.size());
        const std::string file = files.substr(start, comma - start);
        if (!file.empty() && table.LoadGame(GamesDir + file, game.c_str())) return true;
        start = comma + 1;
    }
    return false;
}

struct TRect {
    int left, top, right, bottom;
    bool Meets(const TRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    void Join(const TRect& o) {
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
    }
};

// Where a pile's cards may lie: its place, every card as dealt, and the reach of its fan
// (its room, or what its fanned cards need when that is less).
TRect Footprint(const TPile& p, int deckSize) {
    TRect r{p.X, p.Y, p.X + p.Width, p.Y + p.Height};
    for (const TCard* c = p.Top; c; c = c->Below)
        r.Join({c->X, c->Y, c->X + p.Width, c->Y + p.Height});
    int cards = std::min<int>(p.MaxCards, deckSize);
    if (p.FanCards != FanEveryCard) cards = std::min<int>(cards, p.FanCards);
    const int steps = std::max(0, cards - 1);
    if (p.FanX > 0)
        r.right = std::max(r.right, p.X + p.Width + std::min<int>(p.RoomX, steps * p.FanX));
    if (p.FanX < 0) r.left = std::min(r.left, p.X + std::max<int>(p.RoomX, steps * p.FanX));
    if (p.FanY > 0)
        r.bottom = std::max(r.bottom, p.Y + p.Height + std::min<int>(p.RoomY, steps * p.FanY));
    if (p.FanY < 0) r.top = std::min(r.top, p.Y + std::max<int>(p.RoomY, steps * p.FanY));
    return r;
}

std::string Name(const TPile& p) {
    return std::string(1, p.Letter) + std::to_string(p.Number);
}

// A pile is meant to lie on one below it when the lower pile's TakeRule holds its cards
// until the upper one is empty: "&P2=!" in P1's TakeRule says that P2 covers P1.
bool Covers(const TPile& upper, const TPile& lower) {
    return lower.TakeRule.find("&" + Name(upper) + "=!") != std::string::npos;
}

struct TWindow {
    int16_t width, height;
    bool fitted; // the cards that fit the window, else the classic 71 x 96
};

// What is wrong with the game's layout in one window, one line per fault.
std::vector<std::string> Faults(TTable& table, const TWindow& window) {
    if (window.fitted) {
        table.FitCardSize(window.width, window.height, 71, 96);
    } else {
        table.SetCardSize(71, 96);
        table.OriginX = 0;
        table.Resize(window.width, window.height);
    }
    std::vector<const TPile*> piles; // in key order: later keys lie on earlier ones
    for (const TPile* p = table.Piles; p; p = p->Next) piles.insert(piles.begin(), p);
    std::vector<std::string> faults;
    const TRect client{0, 0, window.width, window.height};
    for (size_t i = 0; i < piles.size(); ++i) {
        const TPile& a = *piles[i];
        if (a.Flags & Hidden) continue;
        const TRect ra = Footprint(a, table.DeckSize);
        if (ra.left < 0 || ra.top < 0 || ra.right > client.right || ra.bottom > client.bottom)
            faults.push_back(Name(a) + " outside the window");
        for (size_t j = i + 1; j < piles.size(); ++j) {
            const TPile& b = *piles[j];
            if (b.Flags & Hidden) continue;
            if (ra.Meets(Footprint(b, table.DeckSize)) && !Covers(b, a))
                faults.push_back(Name(b) + " over " + Name(a));
        }
    }
    return faults;
}

TEST(BundledLayout, NoPileLiesOverAnotherOrOutsideTheWindow) {
    std::vector<std::string> games;
    MenuGames("GAMES", games);
    ASSERT_GE(games.size(), 108u);
    const TWindow windows[] = {
        {800, 600, false}, {800, 600, true},   {1200, 760, true},
        {1280, 800, true}, {1920, 1080, true},
    };
    for (const std::string& game : games) {
        TTable table;
        table.SetCardSize(71, 96);
        ASSERT_TRUE(LoadBundled(table, game)) << game;
        table.ShuffleDeal(1);
        table.DealGame();
        for (const TWindow& window : windows) {
            std::string faults;
            for (const std::string& fault : Faults(table, window)) faults += " " + fault + ";";
            EXPECT_TRUE(faults.empty())
                << game << " at " << window.width << " x " << window.height
                << (window.fitted ? ", cards fitted:" : ", classic cards:") << faults;
        }
    }
}

} // namespace
