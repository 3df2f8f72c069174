// Cards, piles and the table: building piles from keys and values, FindPile, and the
// card chain operations.
#include "model/card.h"
#include "model/notation.h"
#include "model/pile.h"
#include "model/table.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing_support::TTestTable;

namespace {

struct KeyCase {
    const char* key;
    bool built;
    char letter;
    int number;
};

TEST(PileKey, LetterAndNumber) {
    const KeyCase cases[] = {
        {"A1", true, 'A', 1},     {"B12", true, 'B', 12}, {"Ab3", true, 'A', 3},
        {"A1B2", true, 'A', 1},   {"A257", true, 'A', 1}, {"A01", true, 'A', 1},
        {"a255", true, 'a', 255}, {"7x9", true, '7', 9},  {"A65537", true, 'A', 1},
        {"HELP", false, 0, 0},    {"DECKS", false, 0, 0}, {"HELP_x", false, 0, 0},
        {"A0", false, 0, 0},      {"A256", false, 0, 0},  {"\x01\x02", false, 0, 0},
        {"A", false, 0, 0},       {"", false, 0, 0},      {"1", false, 0, 0},
    };
    // The constructor itself, on a bare table: the builder refuses a line without a pile.
    TTable table;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        std::string value = "0R0";
        TPile* pile = TPile::Create(&table, c.key, value.data());
        ASSERT_EQ(pile != nullptr, c.built);
        if (!pile) continue;
        EXPECT_EQ(pile->Letter, c.letter);
        EXPECT_EQ(pile->Number, c.number);
        EXPECT_EQ(pile->Table, &table);
        EXPECT_EQ(pile->MaxCards, 9999);
        EXPECT_EQ(pile->Count, 0);
        EXPECT_EQ(pile->Flags, 0u);
        EXPECT_EQ(pile->Top, nullptr);
        EXPECT_EQ(pile->Next, nullptr);
        delete pile;
    }
    std::string value = "0R0";
    EXPECT_EQ(TPile::Create(&table, nullptr, value.data()), nullptr);
}

struct ValueCase {
    const char* value;
    bool built;
    const char* fields[6]; // nullptr: absent
};

const char* Field(const TPile& pile, int i) {
    const std::string* const texts[6] = {&pile.LayoutSpec, &pile.DealSpec,    &pile.DropRule,
                                         &pile.TakeRule,   &pile.MoveActions, &pile.ClickActions};
    return TextOrNull(*texts[i]);
}

TEST(PileValue, SixFields) {
    const ValueCase cases[] = {
        {"0R0", true, {"0R0"}},
        {"0R0,", true, {"0R0"}},
        {"0R0,D1,K?,A?,X,Y", true, {"0R0", "D1", "K?", "A?", "X", "Y"}},
        {"0R0,D1,K?,A?,X,Y,seventh,eighth", true, {"0R0", "D1", "K?", "A?", "X", "Y"}},
        {"0R0,,K?,,,Y", true, {"0R0", nullptr, "K?", nullptr, nullptr, "Y"}},
        {"0R0,,,", true, {"0R0"}},
        {",D1,K?", false, {}},
        {"", false, {}},
        {",", false, {}},
    };
    TTable table;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        std::string buffer = c.value;
        TPile* pile = TPile::Create(&table, "A1", buffer.data());
        ASSERT_EQ(pile != nullptr, c.built);
        if (!pile) continue;
        // The texts are private copies: the reader's buffer may be reused.
        std::memset(buffer.data(), 'Z', buffer.size());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            if (c.fields[i] == nullptr)
                EXPECT_EQ(Field(*pile, i), nullptr);
            else
                EXPECT_STREQ(Field(*pile, i), c.fields[i]);
        }
        delete pile;
    }
    EXPECT_EQ(TPile::Create(&table, "A1", nullptr), nullptr);
}

TEST(FindPile, LaterKeyFirstExactLetterAnyNumber) {
    TTestTable empty;
    EXPECT_EQ(empty.T.FindPile('\0', 0), nullptr);
    EXPECT_EQ(empty.T.FindPile('A', 1), nullptr);

    TTestTable t({"A1=0R0", "a1=1R0", "B2=2R0", "A01=3R0"});
    const TTable& table = t.T;
    const std::vector<TPile*>& piles = table.KeyOrder();
    ASSERT_EQ(piles.size(), 4u);
    struct Case {
        char letter;
        uint8_t number;
        TPile* expected;
    } cases[] = {
        {'A', 1, piles[3]}, {'A', 0, piles[3]},  {'a', 1, piles[1]},   {'a', 0, piles[1]},
        {'B', 2, piles[2]}, {'B', 0, piles[2]},  {'B', 3, nullptr},    {'b', 2, nullptr},
        {'C', 0, nullptr},  {'\0', 0, piles[3]}, {'\0', 77, piles[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << int(c.number));
        EXPECT_EQ(table.FindPile(c.letter, c.number), c.expected);
    }
}

class CardChain : public testing::Test {
  protected:
    // A chain of three cards, bottom to top, each 71 x 96 and 20 pixels lower than the one
    // below it.
    void SetUp() override {
        pile = t.Lay("A1", "AH 2H 3H");
        for (TCard* c = pile->Top; c; c = c->Below) cards.insert(cards.begin(), c);
        for (int i = 0; i < 3; ++i) cards[i]->Place(10, int16_t(20 + 20 * i));
    }
    TTestTable t{{"A1=0D0"}};
    TTable& table = t.T;
    TPile* pile = nullptr;
    std::vector<TCard*> cards;
};

TEST_F(CardChain, NewCardRefusesNoCodeAndAFullStore) {
    EXPECT_EQ(table.NewCard(0, 1, 2), nullptr);
    TCard* card = table.NewCard(-40, 3, 4);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Code, -40);
    EXPECT_EQ(card->X, 3);
    EXPECT_EQ(card->Y, 4);
    EXPECT_EQ(card->Width, 71);
    EXPECT_EQ(card->Height, 96);
    EXPECT_EQ(card->Below, nullptr);
    EXPECT_EQ(card->Above, nullptr);
    while (table.CardsUsed < MaxDeckSlots) ASSERT_NE(table.NewCard(1, 0, 0), nullptr);
    EXPECT_EQ(table.NewCard(1, 0, 0), nullptr);
}

TEST_F(CardChain, HitCardEdgesAndTopmostFirst) {
    TCard* top = cards[2];
    struct Case {
        int16_t x, y;
        TCard* expected;
    } cases[] = {
        {10, 20, cards[0]},  // only the bottom card reaches this high
        {10, 39, cards[0]},  // one row above the middle card
        {10, 40, cards[1]},  // the middle card's top edge
        {80, 60, cards[2]},  // the right column is inside
        {81, 60, nullptr},   // x = X + Width is outside
        {9, 60, nullptr},    // left of the left edge
        {50, 155, cards[2]}, // the top card's last row
        {50, 156, nullptr},  // y = Y + Height is outside
        {50, 100, cards[2]}, // all three cards: the topmost wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(top->HitCard(c.x, c.y), c.expected);
    }
    // Called on a card below, the cards above it are not looked at.
    EXPECT_EQ(cards[1]->HitCard(50, 150), nullptr);
}

TEST_F(CardChain, SetFaceTurnsTheCardAndThoseBelow) {
    for (TCard* c : cards) c->Code = int16_t(-c->Code);
    const int16_t codes[] = {cards[0]->Code, cards[1]->Code, cards[2]->Code};

    EXPECT_EQ(cards[1]->SetFace(0), cards[1]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cards[i]->Code, codes[i]);

    EXPECT_EQ(cards[1]->SetFace(1), cards[1]);
    EXPECT_EQ(cards[0]->Code, -codes[0]);
    EXPECT_EQ(cards[1]->Code, -codes[1]);
    EXPECT_EQ(cards[2]->Code, codes[2]); // above: still face down

    cards[2]->SetFace(1); // face-up cards stay face up
    for (int i = 0; i < 3; ++i) EXPECT_GT(cards[i]->Code, 0);
    cards[2]->SetFace(-5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cards[i]->Code, codes[i]);
}

TEST_F(CardChain, ChainRectAndChainBottom) {
    RECT rect{500, 500, 501, 501};
    cards[2]->ChainRect(rect, true);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 81);
    EXPECT_EQ(rect.bottom, 156);

    // Not first: the rectangle grows to hold the chain and keeps what it held.
    rect = RECT{0, 100, 50, 300};
    cards[1]->ChainRect(rect, false);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 81);
    EXPECT_EQ(rect.bottom, 300);

    rect = RECT{};
    cards[0]->ChainRect(rect, true);
    EXPECT_EQ(rect.bottom, 116);

    EXPECT_EQ(cards[2]->ChainBottom(), cards[0]);
    EXPECT_EQ(cards[0]->ChainBottom(), cards[0]);
}

TEST(TableLifecycle, ConstructorDefaults) {
    TTable table;
    EXPECT_EQ(table.CardLibrary, 0);
    EXPECT_EQ(table.GameName, "");
    EXPECT_EQ(table.CardWidth, 0);
    EXPECT_EQ(table.UnitX, 0);
    EXPECT_EQ(table.ClientWidth, 640);
    EXPECT_EQ(table.ClientHeight, 480);
    EXPECT_EQ(table.DeckSize, 0);
    EXPECT_EQ(table.DeckLeft, 0);
    EXPECT_EQ(table.BackIndex, 65);
    EXPECT_EQ(table.Piles, nullptr);
    EXPECT_EQ(table.DragPile, nullptr);
    EXPECT_TRUE(table.Journal.empty());
    EXPECT_FALSE(table.Undoing);
}

TEST(TableLifecycle, LongListsGoWithoutDeepRecursion) {
    // A table with many piles is destroyed iteratively; a recursive destructor would
    // overflow the stack here. Cards belong to the table's store and go with it.
    // The piles beyond the first are put in front of the list by hand: laying out and
    // measuring that many piles would take long.
    auto* t = new TTestTable({"A1=0R0"});
    for (int i = 1; i < 200000; ++i) {
        std::string value = "0R0";
        t->T.AddPile(TPile::Create(&t->T, "A1", value.data()));
    }
    std::string cards;
    for (int i = 0; i < MaxDeckSlots; ++i) cards += CardText(int16_t(i % 52 + 1)) + " ";
    t->Lay("A1", cards);
    EXPECT_EQ(CardText(t->T.Piles->Top->ChainBottom()->Code), "AH");
    delete t;
}

} // namespace
