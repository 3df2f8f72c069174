#include "support/table_builder.h"

#include "model/integrity.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testing_support {

TTestTable::TTestTable(const std::vector<std::string>& lines, int decks) {
    T.SetCardSize(71, 96);
    T.DeckSize = int16_t(CardsPerDeck * decks);
    T.DeckLeft = T.DeckSize;
    T.GameName = "Test";
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        TPile* pile = TPile::Create(&T, key.c_str(), value.data());
        EXPECT_NE(pile, nullptr) << "no pile of " << line;
        if (pile) T.AddPile(pile);
    }
    if (T.Piles) {
        T.Piles->Layout();
        T.Piles->MeasureRoom(T.ClientWidth, T.ClientHeight);
    }
}

TPile* TTestTable::P(const std::string& name) {
    for (TPile* pile = T.Piles; pile; pile = pile->Next)
        if (PileName(*pile) == name) return pile;
    ADD_FAILURE() << "no pile " << name;
    return nullptr;
}

namespace {

std::vector<int16_t> Codes(const std::string& cards) {
    std::vector<int16_t> codes;
    std::istringstream in(cards);
    for (std::string text; in >> text;) {
        const int16_t code = CardOfText(text);
        EXPECT_NE(code, 0) << "not a card: " << text;
        if (code) codes.push_back(code);
    }
    return codes;
}

} // namespace

TPile* TTestTable::Lay(const std::string& name, const std::string& cards) {
    TPile* pile = P(name);
    if (!pile) return nullptr;
    for (int16_t code : Codes(cards)) {
        TCard* card = T.NewCard(code, 0, 0);
        EXPECT_NE(card, nullptr) << "the card store is full";
        if (card) {
            EXPECT_NE(pile->Attach(card), nullptr) << name << " is full";
        }
    }
    pile->Arrange(false);
    return pile;
}

TCard* TTestTable::Chain(const std::string& cards) {
    TCard* bottom = nullptr;
    TCard* top = nullptr;
    for (int16_t code : Codes(cards)) {
        TCard* card = T.NewCard(code, 0, 0);
        EXPECT_NE(card, nullptr) << "the card store is full";
        if (!card) break;
        card->Below = top;
        if (top) top->Above = card;
        if (!bottom) bottom = card;
        top = card;
    }
    return bottom;
}

std::string TTestTable::Cards(const std::string& name) {
    TPile* pile = P(name);
    return pile ? PileCards(*pile) : "";
}

void ExpectConsistent(const TTable& table) {
    for (const std::string& fault : CheckIntegrity(table)) ADD_FAILURE() << fault;
}

} // namespace testing_support
