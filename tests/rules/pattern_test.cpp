#include "rules/pattern.h"
#include "rules/registry.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TTestTable;

namespace {

// F1 holds a seven of hearts at its bottom, E1 is empty; there is no pile G1 or f1.
class PatternTest : public ::testing::Test {
  protected:
    void SetUp() override {
        functions.AddBuiltins();
        t.T.Functions = &functions;
        owner = t.Lay("F1", "7H QS");
    }

    // Walks cards (given in walk order) upward from a detached chain, or downward from
    // the top of one built the other way round.
    bool Walk(const std::string& pattern, const char* previous,
              const std::vector<const char*>& cards, bool down, long* end = nullptr) {
        std::string chain;
        for (const char* card : cards) chain = down ? card + (" " + chain) : chain + card + " ";
        TCard* first = t.Chain(chain);
        if (down && first)
            while (first->Above) first = first->Above;
        TCard* prev = previous ? t.Chain(previous) : nullptr;
        TReadPos pos(pattern.c_str());
        const bool match = MatchChain(*owner, prev, first, !down, pos);
        if (end) *end = long(pos.At - pattern.c_str());
        return match;
    }

    TRuleRegistry functions;
    TTestTable t{{"F1=0.0", "E1=10.0"}};
    TPile* owner = nullptr;
};

struct TWalkRow {
    const char* pattern;
    const char* previous; // start previous card, or nullptr
    std::vector<const char*> cards;
    bool match;
    long end = -1; // where the read position must stop; -1: not looked at
};

TEST_F(PatternTest, WalksRunsUpward) {
    const TWalkRow rows[] = {
        // Running out, "!" and "." without cards.
        {"", nullptr, {}, true, 0},
        {"", nullptr, {"AS"}, true},
        {"!", nullptr, {}, true, 1},
        {"!", nullptr, {"AS"}, false},
        {".", nullptr, {}, true, 1},
        {"XX", nullptr, {}, false, 0},
        // Face-down cards match "YY" only.
        {"YY", nullptr, {"-AS"}, true},
        {"XX", nullptr, {"-AS"}, false},
        {"YY", nullptr, {"AS"}, false},
        {"YX", nullptr, {"-AS"}, false},
        {"YY.", nullptr, {"-AS", "-2H", "-3C"}, true},
        {"YY.", nullptr, {"-AS", "2H"}, false},
        // Exact counts and running out.
        {"XK!", nullptr, {"KS"}, true},
        {"XK!", nullptr, {"KS", "QH"}, false},
        {"XK", nullptr, {"KS", "QH"}, true},
        {"XK", nullptr, {"QS"}, false, 2},
        {"XKXQ", nullptr, {"KS"}, false},
        {"XKXQ", nullptr, {"KS", "QH", "JC"}, true},
        {"XX.", nullptr, {"AS", "2H", "3C"}, true, 3},
        {"XX!", nullptr, {"AS", "2S"}, false},
        // "." followed by a test is that test; a repeat needs two characters before it.
        {".XK", nullptr, {"KS"}, true},
        {".XK", nullptr, {"QS"}, false},
        {".", nullptr, {"AS"}, false},
        {"X.", nullptr, {"AS"}, false},
        {"XX.&", nullptr, {"AS", "2S"}, true, 3},
        // The repeated two characters are the end of a "(" form: no test.
        {"X(F1).", nullptr, {"7S", "7D"}, false},
        {"X(F1).", nullptr, {"7S"}, true},
        // Alternating colours, one rank lower each, onto a black eight.
        {"or.", "8S", {"7H", "6C", "5D"}, true},
        {"or.", "8S", {"7H", "6H"}, false},
        {"or.", nullptr, {"7H"}, false},
        // Suit and rank letters and their negations.
        {"HA", nullptr, {"AH"}, true},
        {"hX", nullptr, {"AH"}, false},
        {"sX", nullptr, {"AH"}, true},
        {"cX", nullptr, {"AC"}, false},
        {"DX", nullptr, {"AD"}, true},
        {"dX", nullptr, {"AC"}, true},
        {"Sx", nullptr, {"AS"}, true},
        {"X1", nullptr, {"AS"}, true},
        {"Xa", nullptr, {"AS"}, false},
        {"X9", nullptr, {"9S"}, true},
        {"X2", nullptr, {"3S"}, false},
        {"X0", nullptr, {"TH"}, true},
        {"XT", nullptr, {"TH"}, true},
        {"Xt", nullptr, {"TH"}, false},
        {"Xt", nullptr, {"9H"}, true},
        {"XJ", nullptr, {"JH"}, true},
        {"Xj", nullptr, {"JH"}, false},
        {"XQ", nullptr, {"QH"}, true},
        {"Xq", nullptr, {"KH"}, true},
        {"Xk", nullptr, {"KH"}, false},
        {"?X", nullptr, {"KH"}, false},
        {"X?", nullptr, {"KH"}, false},
        // Wrapping successors.
        {"XN", "KH", {"AS"}, true},
        {"XR", "KH", {"AS"}, false},
        {"Xn", "AH", {"KS"}, true},
        {"Xr", "AH", {"KS"}, false},
        // Pile references: F1's bottom card is the seven of hearts.
        {"(F1)A", nullptr, {"AH"}, true},
        {"(F1)A", nullptr, {"AS"}, false},
        {"X(F1)", nullptr, {"7S"}, true},
        {"X(F1)", nullptr, {"8S"}, false},
        {"(+2F1)X", nullptr, {"2H"}, true},
        {"(E1)X", nullptr, {"AH"}, false},
        {"(G1)X", nullptr, {"AH"}, false},
        {"(F)X", nullptr, {"AH"}, false},
        {"(f1)X", nullptr, {"AH"}, false},
        {"(F1X", nullptr, {"AH"}, false},
        {"(F1)X&E1", nullptr, {"AH"}, true, 5},
        // Rule-function calls.
        {"X@SUM(13)", nullptr, {"KS"}, true},
        {"X@SUM(13)", nullptr, {"QS"}, false},
        {"X@SUM(13)", "AH", {"QS"}, true},
        {"X@SUM(13)", "-AH", {"KS"}, true}, // a face-down previous card counts as none
        {"X@sum(13)", nullptr, {"KS"}, true},
        {"@MATCH(HSSH)X", "AH", {"5S"}, true},
        {"@MATCH(HSSH)X", "AS", {"5H"}, true},
        {"@MATCH(HSSH)X", "AH", {"5H"}, false},
        {"X@NEXT(A23456789TJQKA)", "KC", {"AD"}, true},
        // A "." after a call repeats its last two characters "A)", which are no test.
        {"X@NEXT(A23456789TJQKA).", "9C", {"TD", "JH"}, false},
        {"@NOPE(1)X", nullptr, {"KS"}, false},
        {"X@SUM(13)XK", nullptr, {"KS", "KH"}, true, 11},
        // Texts cut short.
        {"X", nullptr, {"AS"}, false},
        {"H", nullptr, {"AH"}, false},
        {"Y", nullptr, {"-AH"}, false},
        {"(", nullptr, {"AH"}, false},
        {"(F1", nullptr, {"AH"}, false},
        {"X@SUM(13", nullptr, {"KS"}, false},
        {"X@SUM", nullptr, {"KS"}, false},
        {"@", nullptr, {"KS"}, false},
    };
    for (const TWalkRow& row : rows) {
        long end = -1;
        EXPECT_EQ(Walk(row.pattern, row.previous, row.cards, false, &end), row.match)
            << '"' << row.pattern << '"';
        if (row.end >= 0) {
            EXPECT_EQ(end, row.end) << '"' << row.pattern << "\" position";
        }
        EXPECT_GE(end, 0);
        EXPECT_LE(end, long(std::string(row.pattern).size())) << '"' << row.pattern << '"';
    }
}

TEST_F(PatternTest, WalksPilesDownward) {
    const TWalkRow rows[] = {
        {"XX.", nullptr, {"5H", "6S", "7C"}, true},
        {"XX.", nullptr, {"5H", "6S", "-7C"}, false},
        {"XXYY.", nullptr, {"5H", "-6S", "-7C"}, true},
        {"!", nullptr, {}, true},
        {".", nullptr, {}, true},
        {"", nullptr, {}, true},
        {"XX", nullptr, {}, false},
        {"XKXQ!", nullptr, {"KS", "QH"}, true},
    };
    for (const TWalkRow& row : rows)
        EXPECT_EQ(Walk(row.pattern, row.previous, row.cards, true), row.match)
            << '"' << row.pattern << '"';
}

// Every relation needs a face-up previous card: each row holds for the face-up card
// and fails for the same card face down, and without one.
TEST_F(PatternTest, RelationsNeedAFaceUpPreviousCard) {
    const struct {
        const char* pattern;
        const char* card; // after a seven of hearts
    } rows[] = {
        {"UX", "8H"}, {"uX", "8S"}, {"OX", "8D"}, {"oX", "8S"}, {"XS", "7S"},
        {"Xs", "8H"}, {"XR", "8H"}, {"Xr", "6H"}, {"XN", "8H"}, {"Xn", "6H"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(Walk(row.pattern, "7H", {row.card}, false)) << row.pattern;
        EXPECT_FALSE(Walk(row.pattern, "-7H", {row.card}, false)) << row.pattern;
        EXPECT_FALSE(Walk(row.pattern, nullptr, {row.card}, false)) << row.pattern;
    }
    // The opposite relation fails with a face-up previous card too.
    EXPECT_FALSE(Walk("uX", "7H", {"8H"}, false));
    EXPECT_FALSE(Walk("XR", "7H", {"9H"}, false));
}

TEST_F(PatternTest, ReadsPileReferences) {
    const struct {
        const char* text;
        bool found;
        char letter;
        uint16_t number, count;
        int16_t sign;
        long end;
    } rows[] = {
        {"F1", true, 'F', 1, 0, 0, 2},      {"+3W12]", true, 'W', 12, 3, 1, 5},
        {"-99S2", true, 'S', 2, 99, -1, 5}, {"*T", true, 'T', 0, 0, 0, 2},
        {"f", true, 'f', 0, 0, 0, 1},       {"2A", true, 'A', 0, 2, 0, 2},
        {"+3]", false, '?', 7, 3, 1, 2}, // sign and count read, letter and number kept
        {"", false, '?', 7, 0, 0, 0},       {" F1", false, '?', 7, 0, 0, 0},
    };
    for (const auto& row : rows) {
        TReadPos pos(row.text);
        char letter = '?';
        uint16_t number = 7, count = 0;
        int16_t sign = 5;
        EXPECT_EQ(ReadPileRef(pos, letter, number, count, sign), row.found) << row.text;
        EXPECT_EQ(letter, row.letter) << row.text;
        EXPECT_EQ(number, row.number) << row.text;
        EXPECT_EQ(count, row.count) << row.text;
        EXPECT_EQ(sign, row.sign) << row.text;
        EXPECT_EQ(pos.At - row.text, row.end) << row.text;
    }
    TReadPos absent;
    char letter = 0;
    uint16_t number = 0, count = 0;
    int16_t sign = 0;
    EXPECT_FALSE(ReadPileRef(absent, letter, number, count, sign));
}

TEST_F(PatternTest, ResolvesOnlyReferencesWithANumber) {
    TPile* f1 = t.P("F1");
    const struct {
        const char* text;
        TPile* pile;
    } rows[] = {
        {"F1", f1},        {"+2F1", f1},    {"F257", f1},    {"F", nullptr}, {"F0", nullptr},
        {"F256", nullptr}, {"G1", nullptr}, {"f1", nullptr}, {"1", nullptr},
    };
    for (const auto& row : rows) {
        TReadPos pos(row.text);
        uint16_t count = 0;
        int16_t sign = 0;
        EXPECT_EQ(ResolvePileRef(*owner, pos, count, sign), row.pile) << row.text;
    }
}

} // namespace
