#include "support/random_play.h"

#include "platform/profile.h"
#include "play/keyboard.h"
#include "play/pointer.h"
#include "play/undo.h"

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

bool HasShuffleAction(TTable& table) {
    for (TPile* pile = table.Piles; pile; pile = pile->Next)
        for (const std::string* text : {&pile->MoveActions, &pile->ClickActions})
            if (text->find('*') != std::string::npos) return true;
    return false;
}

} // namespace testing_support
