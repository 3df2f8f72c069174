#include "platform/module.h"
#include "rules/moverule.h"
#include "rules/registry.h"
#include "support/fixtures.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing_support::TempDir;
using testing_support::TTestTable;

namespace {

// The example plug-in rules.so lies in the build's program directory. Every registry a
// test makes has released its plug-ins when the test ends.
class RulePluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramDirectory(DAVAV_PROGRAM_DIR);
        liveBefore = LiveModules();
    }
    void TearDown() override { EXPECT_EQ(LiveModules(), liveBefore); }

    std::string MainFile(const std::string& functions) {
        return dir.Write("DAVAV.INI", "[FUNCTIONS]\n" + functions);
    }

    static std::vector<std::string> Names(const TRuleRegistry& functions) {
        std::vector<std::string> names;
        for (int i = 0; i < functions.Count(); ++i) names.push_back(functions.Name(i));
        return names;
    }

    TempDir dir;
    int liveBefore = 0;
};

// The plug-in's predicates called from rule texts as a game calls them.
TEST_F(RulePluginTest, RuleTextsCallThePluginsPredicates) {
    TRuleRegistry functions;
    ASSERT_TRUE(LoadRuleFunctions(functions, MainFile("ITEM1=rules.so,COLOUR,WITHIN,PARITY\n")));
    EXPECT_EQ(functions.ModuleCount(), 1);
    EXPECT_EQ(LiveModules(), liveBefore + 1);

    TTestTable t({"T1=0.0", "E1=10.0", "K1=20.0"});
    t.T.Functions = &functions;
    TPile* tableau = t.Lay("T1", "-9C 5S");
    TPile* empty = t.P("E1");
    const struct {
        const char* rule;
        TPile* owner;
        const char* card;
        bool holds;
    } rows[] = {
        {"XX:X@WITHIN(1)", tableau, "6H", true},  {"XX:X@WITHIN(1)", tableau, "4D", true},
        {"XX:X@WITHIN(1)", tableau, "5H", false}, {"XX:X@WITHIN(1)", tableau, "7H", false},
        {"XX:X@within(2)", tableau, "7H", true}, // the call is upper-cased
        {"!:X@WITHIN(1)", empty, "AH", false},   // no previous card
        {"!:@COLOUR(R)X", empty, "AD", true},     {"!:@COLOUR(R)X", empty, "AS", false},
        {"XX:@COLOUR(B)X", tableau, "KC", true},  {"XX:X@PARITY(D)", tableau, "6H", true},
        {"XX:X@PARITY(D)", tableau, "7H", false}, {"!:X@PARITY(E)", empty, "QH", true},
        {"XX:X@NOSUCH(1)", tableau, "6H", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CheckMoveRule(*row.owner, row.rule, nullptr, t.Chain(row.card), row.owner->Top),
                  row.holds)
            << row.rule << " with " << row.card;

    // Counting around the corner: an ace after a king.
    TPile* king = t.Lay("K1", "KS");
    EXPECT_TRUE(CheckMoveRule(*king, "XX:X@WITHIN(1W)", nullptr, t.Chain("AH"), king->Top));
    EXPECT_FALSE(CheckMoveRule(*king, "XX:X@WITHIN(1)", nullptr, t.Chain("AH"), king->Top));
}

TEST_F(RulePluginTest, EntersTheNamesOfEachItemUpToTheFirstRefusedOne) {
    const std::vector<std::string> builtins = {"AFTER", "MATCH", "NEXT", "SUM"};
    std::string many;
    for (int n = 1; n <= 32; ++n) many += "ITEM" + std::to_string(n) + "=nosuch.so,COLOUR\n";
    many += "ITEM33=rules.so,COLOUR\n";
    const struct {
        std::string functions;
        std::vector<std::string> added;
        int modules;
    } rows[] = {
        {"ITEM1=rules.so,COLOUR,WITHIN\n", {"COLOUR", "WITHIN"}, 1},
        {"ITEM1=rules.so,COLOUR\nITEM3=rules.so,WITHIN\n", {"COLOUR"}, 1}, // a gap ends it
        {"ITEM1=rules.so,COLOUR,,WITHIN\n", {"COLOUR"}, 1},
        {"ITEM1=rules.so,COLOUR,NOSUCH,WITHIN\n", {"COLOUR"}, 1},
        {"ITEM1=rules.so,colour,COLOUR\n", {}, 1}, // exported names are exact
        {"ITEM1=rules.so\n", {}, 1},
        {"ITEM1=rules.so,\n", {}, 1},
        {"ITEM1=nosuch.so,COLOUR\nITEM2=rules.so,WITHIN\n", {"WITHIN"}, 2},
        {"ITEM1=,COLOUR\nITEM2=rules.so,WITHIN\n", {"WITHIN"}, 2},
        {"ITEM1=rules.so,COLOUR\nITEM2=RULES.SO,COLOUR\n", {"COLOUR", "COLOUR"}, 2},
        {"ITEM1=\nITEM2=rules.so,COLOUR\n", {}, 0},
        {"", {}, 0},
        {many, {}, 32}, // 32 places, all taken by failed loads
    };
    for (const auto& row : rows) {
        TRuleRegistry functions;
        ASSERT_TRUE(LoadRuleFunctions(functions, MainFile(row.functions)));
        std::vector<std::string> expected = builtins;
        expected.insert(expected.end(), row.added.begin(), row.added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(functions), expected) << row.functions;
        EXPECT_EQ(functions.ModuleCount(), row.modules) << row.functions;
    }
}

// Two game sets in one process, each with its own plug-ins: a table calls those of its own
// set, and a registry that goes releases only its own modules.
TEST_F(RulePluginTest, TwoGameSetsLiveSideBySide) {
    TempDir other;
    auto plain = std::make_unique<TRuleRegistry>();
    TRuleRegistry withPlugin;
    LoadRuleFunctions(*plain, other.Write("DAVAV.INI", "[GAMES]\n"));
    LoadRuleFunctions(withPlugin, MainFile("ITEM1=rules.so,COLOUR\n"));
    TTestTable a({"E1=0.0"}), b({"E1=0.0"});
    a.T.Functions = plain.get();
    b.T.Functions = &withPlugin;
    const char* rule = "!:@COLOUR(R)X";
    EXPECT_FALSE(CheckMoveRule(*a.P("E1"), rule, nullptr, a.Chain("AD"), nullptr));
    EXPECT_TRUE(CheckMoveRule(*b.P("E1"), rule, nullptr, b.Chain("AD"), nullptr));
    plain.reset();
    EXPECT_EQ(LiveModules(), liveBefore + 1);
    EXPECT_TRUE(CheckMoveRule(*b.P("E1"), rule, nullptr, b.Chain("AD"), nullptr));
}

TEST_F(RulePluginTest, StopsAtAFullRegistryAndRestoresTheErrorMode) {
    TRuleRegistry functions;
    for (int i = 0; i < MaxRuleFunctions - 5; ++i)
        functions.Add(("F" + std::to_string(i)).c_str(),
                      [](const char*, int16_t, int16_t) { return uint8_t(0); });
    SetErrorMode(0);
    LoadRuleFunctions(functions, MainFile("ITEM1=rules.so,COLOUR,WITHIN\nITEM2=rules.so,PARITY\n"));
    EXPECT_EQ(SetErrorMode(0), 0);
    EXPECT_EQ(functions.Count(), MaxRuleFunctions); // 95 + 4 built-ins + COLOUR
    const std::vector<std::string> names = Names(functions);
    EXPECT_NE(std::find(names.begin(), names.end(), "COLOUR"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "WITHIN"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "PARITY"), names.end());
    EXPECT_EQ(functions.ModuleCount(), 2); // the second item still loads its module
}

// A plug-in whose load fails (by the loader's fault seam) keeps its place in the list.
TEST_F(RulePluginTest, AFailedLoadKeepsItsPlace) {
    FailNextLoad("rules.so");
    TRuleRegistry functions;
    LoadRuleFunctions(functions, MainFile("ITEM1=rules.so,COLOUR\nITEM2=rules.so,WITHIN\n"));
    EXPECT_EQ(functions.ModuleCount(), 2);
    EXPECT_EQ(LiveModules(), liveBefore + 1);
    const std::vector<std::string> names = Names(functions);
    EXPECT_EQ(std::find(names.begin(), names.end(), "COLOUR"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "WITHIN"), names.end());
    ClearLoadFaults();
}

} // namespace
