#include "model/notation.h"

#include "model/table.h"

#include <vector>

std::string CardText(int16_t code) {
    std::string text;
    if (code < 0) text += '-';
    text += RankLetters[RankIndex(code)];
    text += SuitLetters[SuitIndex(code)];
    return text;
}

int16_t CardOfText(const std::string& text) {
    const size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() != at + 2) return 0;
    const std::string ranks = RankLetters, suits = SuitLetters;
    const size_t rank = ranks.find(text[at]), suit = suits.find(text[at + 1]);
    if (rank == std::string::npos || suit == std::string::npos) return 0;
    const int16_t code = CardCode(int(suit), int(rank));
    return at ? int16_t(-code) : code;
}

std::string PileName(const TPile& pile) {
    return std::string(1, pile.Letter) + std::to_string(pile.Number);
}

std::string PileCards(const TPile& pile) {
    std::vector<const TCard*> cards;
    for (const TCard* card = pile.Top; card; card = card->Below) cards.push_back(card);
    std::string text;
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (!text.empty()) text += ' ';
        text += CardText((*card)->Code);
    }
    return text;
}

std::string DumpPiles(const TTable& table) {
    std::string out;
    for (const TPile* pile : table.KeyOrder()) {
        out += PileName(*pile) + ' ' + std::to_string(pile->Count) + ':';
        const std::string cards = PileCards(*pile);
        if (!cards.empty()) out += ' ' + cards;
        out += '\n';
    }
    return out;
}
