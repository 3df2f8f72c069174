#include "rules/marker.h"

#include "model/cells.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

using testing_support::TTestTable;

namespace {

TEST(EmptyPileMarker, ReadsTheFirstCharactersOfTheTexts) {
    const struct {
        const char* drop;
        const char* take;
        const char* click;
        int16_t marker;
    } rows[] = {
        // A single simple test in the first "!" alternative.
        {"!:XK|XX:or", nullptr, nullptr, 65},
        {"XX:or|!:HA", nullptr, nullptr, 1},
        {"!:[W1]SA", nullptr, nullptr, 40},
        {"!:C1", nullptr, nullptr, 14},
        {"!:D0", nullptr, nullptr, 36},
        {"!:DT!", nullptr, nullptr, 36},
        {"!:SK.", nullptr, nullptr, 52},
        {"!:XA&T=!", nullptr, nullptr, 53},
        {"!:H9", nullptr, nullptr, 9},
        {"!:SJ", nullptr, nullptr, 50},
        {"!:SQ", nullptr, nullptr, 51},
        {"!:X(F1)", nullptr, nullptr, 59},
        {"!:H(F1)|XX:", nullptr, nullptr, 7},
        {"!:XX", nullptr, nullptr, 78},
        {"!:HX", nullptr, nullptr, 78},
        // Anything else after the "!".
        {"!:X(E1)", nullptr, nullptr, 77},
        {"!:X(Q1)", nullptr, nullptr, 77},
        {"!:X(F1", nullptr, nullptr, 77},
        {"!:X(F1)x", nullptr, nullptr, 77},
        {"!:", nullptr, nullptr, 77},
        {"!:XKoR.", nullptr, nullptr, 77},
        {"!:XKoR.|!:HA", nullptr, nullptr, 77}, // only the first "!" alternative counts
        {"!:xK", nullptr, nullptr, 77},
        {"!:X", nullptr, nullptr, 77},
        {"!:H", nullptr, nullptr, 77},
        {"!:Xz", nullptr, nullptr, 77},
        {"!:@SUM(13)X", nullptr, nullptr, 77},
        {"!:[W1", nullptr, nullptr, 77},
        {"!", nullptr, nullptr, 77},
        {"XX:|!", nullptr, nullptr, 77},
        // No "!" alternative: the plain picture, whatever the other texts say.
        {":XX", nullptr, nullptr, 75},
        {"XX:|:", nullptr, ":<W1", 75},
        // Without a drop rule: a click that fills or acts on the empty pile.
        {nullptr, "XX:", ":<W1", 75},
        {nullptr, nullptr, ":<W1", 76},
        {nullptr, nullptr, "!:<W1", 76},
        {nullptr, nullptr, "XX:>W1", 75},
        {nullptr, nullptr, "XX:>W1|:<W2", 76},
        {nullptr, nullptr, "XX:>W1|!", 76},
        {nullptr, nullptr, ":", 75},
        {nullptr, nullptr, ":>W1", 75},
        {nullptr, nullptr, nullptr, 75},
    };
    auto text = [](const char* t) { return std::string(t ? t : ""); };
    for (const auto& row : rows) {
        TTestTable t({"F1=0.0", "E1=10.0",
                      "M1=0.0,," + text(row.drop) + "," + text(row.take) + ",," + text(row.click)});
        t.Lay("F1", "7H KS"); // a seven at the bottom
        EXPECT_EQ(EmptyPileMarker(*t.P("M1")), row.marker)
            << (row.drop ? row.drop : "-") << " / " << (row.click ? row.click : "-");
    }
}

TEST(EmptyPileMarker, AStockWhoseTurnsAreUsedUpAsksForNoClick) {
    const struct {
        const char* click;
        int32_t turns;
        int16_t marker;
    } rows[] = {
        {":>+W1|!:<-99W1", 0, ClickMarker},
        {":>+W1|!:<-99W1", 1, ClickMarker},
        {":>+W1|!:<-99W1", 2, BlankMarker},
        {":>+W1|!&W1=XX:<-99W1", 2, BlankMarker},
        {"!:<-99W1|!:<W2", 2, BlankMarker},
        // Alternatives that are no turn-over still work, and still ask for a click.
        {":<W1|!:<-99W1", 2, ClickMarker},
        {"!.:<-99W1", 2, ClickMarker},
    };
    for (const auto& row : rows) {
        TTestTable t({"S1=0.0R2,,,,," + std::string(row.click), "W1=10.0", "W2=20.0"});
        t.P("S1")->Turns = row.turns;
        EXPECT_EQ(EmptyPileMarker(*t.P("S1")), row.marker) << row.click << " " << row.turns;
    }
    // Without R the turns are never used up.
    TTestTable t({"S1=0.0,,,,,!:<-99W1", "W1=10.0"});
    t.P("S1")->Turns = 5;
    EXPECT_EQ(EmptyPileMarker(*t.P("S1")), ClickMarker);
}

} // namespace
