#include "support/random_play.h"

#include "model/game.h"
#include "platform/profile.h"
#include "play/keyboard.h"
#include "play/pointer.h"
#include "play/undo.h"

#include <algorithm>

namespace testing_support {

namespace {

// A point on a random card of the pile (most often its top card), or its base.
POINT PointOn(TPile* pile, std::mt19937& random) {
    std::vector<const TCard*> cards;
    for (const TCard* card = pile->Top; card; card = card->Below) cards.push_back(card);
    if (cards.empty())
        return {int16_t(pile->X + pile->Width / 2), int16_t(pile->Y + pile->Height / 2)};
    const bool top = random() % 2 == 0;
    return VisiblePoint(cards[top ? 0 : random() % cards.size()]);
}

} // namespace

std::string BundledFile() {
    return std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";
}

std::vector<std::string> BundledGames() {
    std::vector<std::string> games;
    for (int n = 1;; ++n) {
        const std::string item = profile::ReadString("GAMES", ("ITEM" + std::to_string(n)).c_str(),
                                                     "", 80, BundledFile());
        const size_t comma = item.find(',');
        if (comma == std::string::npos || comma + 1 == item.size()) break;
        if (item[0] != 'G' && item[0] != 'g') continue;
        std::string name = item.substr(comma + 1);
        if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
        games.push_back(name);
    }
    return games;
}

namespace {

// ITEMn = kind "," text of a menu section: G a game, S a submenu read from the section
// named like its text (without its "&"); a section already being read is not entered again.
void ReadMenu(const std::string& section, std::vector<std::string>& reading,
              std::vector<std::string>& games) {
    constexpr int MaxDepth = 16;
    reading.push_back(section);
    for (int n = 1;; ++n) {
        const std::string item = profile::ReadString(
            section.c_str(), ("ITEM" + std::to_string(n)).c_str(), "", 80, BundledFile());
        const size_t comma = item.find(',');
        if (comma == std::string::npos || comma + 1 == item.size()) break;
        std::string name = item.substr(comma + 1);
        if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
        if (item[0] == 'G' || item[0] == 'g') {
            if (std::find(games.begin(), games.end(), name) == games.end()) games.push_back(name);
        } else if ((item[0] == 'S' || item[0] == 's') && int(reading.size()) < MaxDepth &&
                   std::find(reading.begin(), reading.end(), name) == reading.end()) {
            ReadMenu(name, reading, games);
        }
    }
    reading.pop_back();
}

} // namespace

std::vector<TLibraryGame> LibraryGames() {
    std::vector<std::string> names, reading;
    ReadMenu("GAMES", reading, names);
    std::vector<std::string> files{BundledFile()};
    for (const std::string& entry : ReadGameFiles(BundledFile()))
        files.push_back(std::string(DAVAV_SOURCE_DIR) + "/games/" + entry);
    std::vector<TLibraryGame> games;
    TTable table;
    for (const std::string& name : names) {
        // A game that no file holds keeps an empty file, and fails where it is loaded.
        games.push_back({name, ""});
        for (const std::string& file : files) {
            if (table.LoadGame(file, name.c_str())) {
                games.back().File = file;
                break;
            }
        }
    }
    return games;
}

std::vector<TPile*> KeyOrder(TTable& table) {
    return table.KeyOrder();
}

std::vector<std::vector<TLying>> Position(TTable& table) {
    std::vector<std::vector<TLying>> position;
    for (TPile* pile : KeyOrder(table)) {
        position.emplace_back();
        for (const TCard* card = pile->Top; card; card = card->Below)
            position.back().push_back({card, card->Code, card->X, card->Y});
    }
    return position;
}

const char* RandomAction(TTable& table, const std::vector<TPile*>& piles, std::mt19937& random) {
    TPress press;
    const unsigned kind = random() % 20;
    if (kind == 0) {
        Undo(table);
        return "undo";
    }
    if (kind == 1) {
        const int16_t x = int16_t(random() % 700), y = int16_t(random() % 520);
        PointerDown(table, press, x, y);
        PointerMove(table, press, int16_t(random() % 700), int16_t(random() % 520));
        PointerUp(table, press, int16_t(random() % 700), int16_t(random() % 520));
        return "anywhere";
    }
    const POINT from = PointOn(piles[random() % piles.size()], random);
    PointerDown(table, press, from.x, from.y);
    if (kind < 10) {
        PointerUp(table, press, from.x, from.y);
        return "click";
    }
    const POINT to = PointOn(piles[random() % piles.size()], random);
    PointerMove(table, press, int16_t(from.x + 1), from.y);
    PointerMove(table, press, to.x, to.y);
    PointerUp(table, press, to.x, to.y);
    return "drag";
}

} // namespace testing_support
