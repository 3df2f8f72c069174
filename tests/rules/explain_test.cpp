// The explain mode of the rule readers: where a text stops reading as written, by offsets
// into the text, against the piles and the rule functions of the table it is read for.
#include "rules/explain.h"

#include "rules/registry.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::TTestTable;

std::string Told(const TTextNotes& notes) {
    std::string told;
    for (const TTextNote& n : notes)
        told += std::string(n.Error ? "E" : "W") + std::to_string(n.Begin) + "-" +
                std::to_string(n.End) + " " + n.Reason + "\n";
    return told;
}

TEST(ExplainRuleText, TellsTheFirstErrorAndTheWarningsBeforeIt) {
    struct Row {
        TRuleText kind;
        const char* text;
        const char* told; // "E" or "W", the part of the text, the reason
    } rows[] = {
        {TRuleText::DropRule, "!:XK|XX:or.", ""},
        {TRuleText::DropRule, "XX", "E0-2 alternative without ':' never holds\n"},
        {TRuleText::DropRule, "or:XX|XX",
         "W0-2 relation without a previous card: the first "
         "test of this pattern never holds\n"
         "E6-8 alternative without ':' never holds\n"},
        // Only the first error: the second alternative is never read.
        {TRuleText::DropRule, ":XZ|:QQ", "E2-3 not a rank character\n"},
        {TRuleText::TakeRule, ":XX&T9=!", "E4-6 no such pile in this game\n"},
        {TRuleText::MoveActions, ":<T1 W1", "E4-7 text after the actions is never read\n"},
        {TRuleText::ClickActions, ":>", "E1-3 push without a pile\n"},
        {TRuleText::Win, "TW", "E1-2 no pile has this letter\n"},
        {TRuleText::DropRule, ":X@SUM(13", "E2-9 '@' call not closed by ')'\n"},
        {TRuleText::DropRule, ":X@SUM(13)", ""},
    };
    TTestTable t({"T1=0.0", "T2=10.0"});
    TRuleRegistry functions;
    functions.AddBuiltins();
    t.T.Functions = &functions;
    for (const Row& row : rows)
        EXPECT_EQ(Told(ExplainRuleText(row.kind, row.text, t.T)), row.told) << row.text;
}

// A call is explained against the rule functions of the text's own game set.
TEST(ExplainRuleText, KnowsTheFunctionsOfTheTablesGameSet) {
    TTestTable none({"T1=0.0"}), builtins({"T1=0.0"});
    TRuleRegistry functions;
    functions.AddBuiltins();
    builtins.T.Functions = &functions;
    const char* rule = ":X@SUM(13)";
    EXPECT_EQ(Told(ExplainRuleText(TRuleText::DropRule, rule, none.T)),
              "E2-10 no rule function SUM: neither built in nor named in [FUNCTIONS]\n");
    EXPECT_EQ(Told(ExplainRuleText(TRuleText::DropRule, rule, builtins.T)), "");
    EXPECT_TRUE(ExplainRuleText(TRuleText::DropRule, nullptr, none.T).empty());
}

} // namespace
