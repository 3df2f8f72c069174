#include "rules/registry.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TTestTable;

uint8_t Yes(const char*, int16_t, int16_t) {
    return 1;
}
uint8_t No(const char*, int16_t, int16_t) {
    return 0;
}
// Answers with the low byte 0x100 would have: only nonzero counts.
uint8_t HighBitOnly(const char* args, int16_t, int16_t) {
    return args[0] == 'Y' ? 0x80 : 0;
}

std::string LastArgs;
int16_t LastPrev, LastCur;
uint8_t Record(const char* args, int16_t prev, int16_t cur) {
    LastArgs = args;
    LastPrev = prev;
    LastCur = cur;
    return 1;
}

class RegistryTest : public ::testing::Test {
  protected:
    bool Call(const std::string& text, int16_t prev, int16_t cur, long* end = nullptr) const {
        TReadPos pos(text.c_str());
        const bool answer = CallRuleFunction(&functions, pos, prev, cur);
        if (end) *end = long(pos.At - text.c_str());
        return answer;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < functions.Count(); ++i) names.push_back(functions.Name(i));
        return names;
    }

    TRuleRegistry functions;
};

TEST_F(RegistryTest, KeepsNamesInByteOrderAndTheFirstOfEqualNamesAnswers) {
    ASSERT_TRUE(functions.Add("B", Yes));
    ASSERT_TRUE(functions.Add("AB", Yes));
    ASSERT_TRUE(functions.Add("A", No));
    ASSERT_TRUE(functions.Add("A", Yes)); // after the first "A"
    ASSERT_TRUE(functions.Add("Z_", Yes));
    ASSERT_TRUE(functions.Add("Za", Yes));   // 'a' sorts after '_' and 'Z'
    ASSERT_TRUE(functions.Add("\xE9", Yes)); // bytes above 127 sort last
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "AB", "B", "Z_", "Za", "\xE9"}));
    EXPECT_FALSE(Call("@A()", 0, 0));
    EXPECT_TRUE(Call("@AB()", 0, 0));
    EXPECT_FALSE(Call("@ABC()", 0, 0));
    EXPECT_FALSE(Call("@()", 0, 0));

    // A later function of a built-in's name cannot replace it.
    functions.AddBuiltins();
    ASSERT_TRUE(functions.Add("SUM", Yes));
    EXPECT_FALSE(Call("@SUM(99)", 0, 0));
}

TEST_F(RegistryTest, RefusesPastItsLimitAndWithoutNameOrFunction) {
    EXPECT_FALSE(functions.Add(nullptr, Yes));
    EXPECT_FALSE(functions.Add("", Yes));
    EXPECT_FALSE(functions.Add("F", nullptr));
    for (int i = 0; i < MaxRuleFunctions; ++i)
        ASSERT_TRUE(functions.Add(("F" + std::to_string(i)).c_str(), Yes)) << i;
    EXPECT_FALSE(functions.Add("G", Yes));
    EXPECT_EQ(functions.Count(), MaxRuleFunctions);
    EXPECT_TRUE(Call("@F99()", 0, 0));
    EXPECT_FALSE(Call("@G()", 0, 0));
}

TEST_F(RegistryTest, CallsWithUpperCasedNameAndArguments) {
    functions.Add("REC", Record);
    functions.Add("Fancy", Yes); // entered, but no call can reach it
    long end = 0;
    EXPECT_TRUE(Call("@rec(a1,xz-{)X", -1, 12, &end));
    EXPECT_EQ(LastArgs, "A1,XZ-{");
    EXPECT_EQ(LastPrev, -1);
    EXPECT_EQ(LastCur, 12);
    EXPECT_EQ(end, 12);                     // on the ")"
    EXPECT_TRUE(Call("Rec()", 3, 4, &end)); // the "@" may already be behind
    EXPECT_EQ(LastArgs, "");
    EXPECT_EQ(end, 4);
    EXPECT_FALSE(Call("@Fancy()", 0, 0));
    EXPECT_FALSE(Call("@FANCY()", 0, 0));

    functions.Add("HIGH", HighBitOnly);
    EXPECT_TRUE(Call("@HIGH(y)", 0, 0));
    EXPECT_FALSE(Call("@HIGH(n)", 0, 0));
}

TEST_F(RegistryTest, CallsCutShortOrTooLongAreFalse) {
    functions.Add("REC", Record);
    const std::string name32(32, 'N'), args65(65, 'A');
    functions.Add(name32.c_str(), Yes);
    functions.Add((name32 + "N").c_str(), Yes);
    const struct {
        std::string text;
        bool answer;
        long end;
    } rows[] = {
        {"@REC(" + args65 + ")", true, 70},
        {"@REC(" + args65 + "A)", false, 71}, // read to its ")" all the same
        {"@" + name32 + "()", true, 34},
        {"@" + name32 + "N()", false, 35}, // even though that name was entered
        {"@REC(A", false, 6},              // no ")": stops at the end
        {"@REC", false, 4},                // no "("
        {"@", false, 1},
        {"", false, 0},
        {"@REC(|:&)", true, 8},
    };
    for (const auto& row : rows) {
        long end = -1;
        EXPECT_EQ(Call(row.text, 0, 0, &end), row.answer) << row.text;
        EXPECT_EQ(end, row.end) << row.text;
    }
    Call("@REC(" + args65 + ")", 0, 0);
    EXPECT_EQ(LastArgs, args65);
}

TEST_F(RegistryTest, BuiltinPredicates) {
    functions.AddBuiltins();
    EXPECT_EQ(Names(), (std::vector<std::string>{"AFTER", "MATCH", "NEXT", "SUM"}));
    const struct {
        const char* call;
        int16_t prev, cur;
        bool answer;
    } rows[] = {
        // SUM: ranks counted from one add up to N; alone, the card is N.
        {"SUM(13)", -1, 12, true},
        {"SUM(13)", -1, 11, false},
        {"SUM(13)", 0, 11, true},
        {"SUM(13)", 5, 6, true},
        {"SUM(13X)", 5, 6, true},
        {"SUM(X)", 0, 0, false},
        {"SUM(2)", 0, 0, true},
        {"sum(13)", -1, 12, true},
        // MATCH: pairs from the start; valueless characters match anything.
        {"MATCH(HSSH)", 0, 3, true},
        {"MATCH(HSSH)", 3, 0, true},
        {"MATCH(HSSH)", 0, 0, false},
        {"MATCH(HSS)", 3, 3, false}, // the odd "S" is no pair
        {"MATCH(K)", 12, 12, false},
        {"MATCH(XX)", 7, 2, true},
        {"MATCH(XK)", -1, 12, true},
        {"MATCH(HK)", -1, 12, false},
        {"MATCH(1T)", 0, 9, true},
        {"MATCHX(HS)", 0, 3, false},
        // AFTER: a character of value prev comes before the first of value cur.
        {"AFTER(A23456789TJQK)", 2, 5, true},
        {"AFTER(A23456789TJQK)", 5, 2, false},
        {"AFTER(A23456789TJQK)", 5, 5, false},
        {"AFTER(XA)", -1, 0, true},
        {"AFTER(A)", -1, 0, false},
        {"AFTER(KA)", 12, 5, false},
        // NEXT: the first character of value prev is followed by one of value cur.
        {"NEXT(KA)", 12, 0, true},
        {"NEXT(KA)", 0, 12, false},
        {"NEXT(A23456789TJQKA)", 12, 0, true},
        {"NEXT(A23456789TJQKA)", 3, 4, true},
        {"NEXT(A23456789TJQKA)", 3, 5, false},
        {"NEXT(AKAQ)", 0, 11, false}, // only the first "A" counts
        {"NEXT(XK)", -1, 12, true},
        {"NEXT(H)", 0, 0, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Call(std::string("@") + row.call, row.prev, row.cur), row.answer)
            << row.call << " " << row.prev << " " << row.cur;
}

// Each table calls the functions of its own game set; a table of none calls nothing.
TEST(Registry, EachTableCallsTheFunctionsOfItsOwnGameSet) {
    TRuleRegistry yes, no;
    yes.Add("ANSWER", Yes);
    no.Add("ANSWER", No);
    TTestTable a({"A1=0.0"}), b({"A1=0.0"}), none({"A1=0.0"});
    a.T.Functions = &yes;
    b.T.Functions = &no;
    auto call = [](const TTestTable& t) {
        TReadPos pos("@ANSWER()");
        return CallRuleFunction(*t.T.KeyOrder().front(), pos, 0, 0);
    };
    EXPECT_TRUE(call(a));
    EXPECT_FALSE(call(b));
    EXPECT_FALSE(call(none));
}

TEST(CharValue, GivesSuitsAndRanksOneTable) {
    const std::string chars = "HA1C2D3S456789T0JQKXhak*";
    const int16_t values[] = {0, 0, 0, 1, 1,  2,  2,  3,  3,  4,  5,  6,
                              7, 8, 9, 9, 10, 11, 12, -1, -1, -1, -1, -1};
    for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(CharValue(chars[i]), values[i]) << chars[i];
    EXPECT_EQ(CharValue('\0'), -1);
}

} // namespace
