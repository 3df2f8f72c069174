// The definition-file checker called in-process: each small definition file holds one
// planted fault on a known line and must give exactly the expected line; clean files give
// nothing; the bundled games are clean.
#include "check.h"

#include "model/notation.h"
#include "model/pilefields.h"
#include "model/table.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "rules/actions.h"
#include "rules/explain.h"
#include "rules/moverule.h"
#include "rules/registry.h"
#include "support/fixtures.h"
#include "util/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

namespace {

using testing_support::TempDir;

const std::string ProgramDir = DAVAV_PROGRAM_DIR;
const std::string BundledFile = std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";

struct TRun {
    int Status;
    std::string Out;
};

// Checks the main file name in dir; the output with dir's path left out of file names.
TRun Check(const TempDir& dir, const std::string& name = "t.INI",
           const check::TCheckOptions& options = {}) {
    std::ostringstream out;
    const int status = check::CheckDefinitionFiles({dir.Path() + name}, options, out);
    std::string text = out.str();
    for (size_t at; (at = text.find(dir.Path())) != std::string::npos;)
        text.erase(at, dir.Path().size());
    return {status, text};
}

// A game of three piles whose fourth line (line 6 of the file) is the case's own.
std::string Game(const std::string& line) {
    return "[GAMES]\nITEM1=G,Game\n[Game]\nF1=30.0\nW1=10.0\n" + line + "\n";
}

struct TCase {
    const char* Line; // line 6 of the game
    const char* Expected;
};

// Faults of the six fields and the other keys of a game section, each on line 6.
const TCase GameCases[] = {
    // A move rule needs ':' in every alternative.
    {"T1=0D10,,XX", "error: DropRule: alternative without ':' never holds near 'XX'"},
    {"T1=0D10,,|", "error: DropRule: empty alternative never holds near '|'"},
    // Forms left open.
    {"T1=0D10,,!:X(F1", "error: DropRule: '(' not closed by ')' near '(F1'"},
    {"T1=0D10,,:X@SUM(13", "error: DropRule: '@' call not closed by ')' near '@SUM(13'"},
    {"T1=0D10,,:XX@SUM|3(1)",
     "error: DropRule: '@' call without '(' before the end of its pattern near '@SUM|'"},
    {"T1=0D10,,:XX@SUM(1|3)X",
     "error: DropRule: '&', ':' or '|' in a call's arguments ends the pattern there near "
     "'@SUM(1|3)'"},
    // Characters no card-test position lists.
    {"T1=0D10,,:XZ", "error: DropRule: not a rank character near 'Z'"},
    {"T1=0D10,,XX :or", "error: DropRule: not a suit character near ' '"},
    {"T1=0D10,,:YX", "error: DropRule: not a card test: 'YY' tests a face-down card near 'YX'"},
    {"T1=0D10,,:X:", "error: DropRule: card test without a rank character near 'X:'"},
    // Conditions and source lists.
    {"T1=0D10,,:XX&F1!", "error: DropRule: condition without '=' never holds near '&F1!'"},
    {"T1=0D10,,:XX&=!", "error: DropRule: '&' without a pile: the condition never holds near '&='"},
    // Table conditions.
    {"T1=0D10,,:XX&@FREE(FT", "error: DropRule: '&@' condition not closed by ')' near '&@FREE(FT'"},
    {"T1=0D10,,:XX&@ROOM(F)", "error: DropRule: no table condition ROOM near '&@ROOM(F)'"},
    {"T1=0D10,,:XX&@FREE(FTW)",
     "error: DropRule: FREE takes 1 to 2 pile letters near '&@FREE(FTW)'"},
    {"T1=0D10,,:XX&@FREE(Q)", "error: DropRule: no pile has this letter near 'Q'"},
    {"T1=0D10,,&@FREE(F):XX",
     "warning: DropRule: FREE needs moving cards: here it never holds near '&@FREE(F)'"},
    {"T1=0D10,,:[W1 XX", "error: DropRule: source list without ']' near '[W1 XX'"},
    {"T1=0D10,,:[W1 F1]XX",
     "error: DropRule: the source list ends here: the rest of it is never read near ' F1]'"},
    // Text the engine never reads.
    {"T1=0D10,,!:X(F1)!XX", "error: DropRule: text after '!' is never read near 'XX'"},
    {"T1=0D10,,:(F1)X.",
     "error: DropRule: '.' without a two-character test before it to repeat near '.'"},
    {"T1=0D10,,:XX.!",
     "error: DropRule: '.' neither ends the pattern nor stands before a test near '.!'"},
    {"T1=0D10,,:XX&F1=XX:UR:XX",
     "error: DropRule: text after the chain pattern is never read near ':XX'"},
    {"T1=0D10,,,,:<F1 W1", "error: MoveActions: text after the actions is never read near ' W1'"},
    {"T1=0D10,,,,:*F1W1", "error: MoveActions: text after the actions is never read near 'W1'"},
    {"T1=0D10,,,,|:<F1",
     "error: MoveActions: empty alternative always holds and ends the run: the alternatives "
     "after it are never tried near '|:<F1'"},
    {"T1=0D10,,,,:<W1+", "error: MoveActions: sign or count without a pile after it near '+'"},
    // Rule functions: neither built in nor entered.
    {"T1=0D10,,:@FOO(1)X",
     "error: DropRule: no rule function FOO: neither built in nor named in [FUNCTIONS] near "
     "'@FOO(1)'"},
    {"T1=0D10,,:X@SUMMARY(13)",
     "error: DropRule: no rule function SUMMARY: neither built in nor named in [FUNCTIONS] near "
     "'@SUMMARY(13)'"},
    // The limits of a call: 32 characters of name, 65 of arguments.
    {"T1=0D10,,:X@ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF(1)",
     "error: DropRule: no rule function ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF: neither built in nor "
     "named in [FUNCTIONS] near '@ABCDEFGHIJKLMNOPQRSTUVW...'"},
    {"T1=0D10,,:X@ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG(1)",
     "error: DropRule: rule function name longer than 32 characters: the call never holds near "
     "'@ABCDEFGHIJKLMNOPQRSTUVW...'"},
    {"T1=0D10,,:X@SUM(13                                                               )", ""},
    {"T1=0D10,,:X@SUM(13                                                                )",
     "error: DropRule: call arguments longer than 65 characters: the call never holds near "
     "'@SUM(13                 ...'"},
    // Pile references that name no pile of the game.
    {"T1=0D10,,,:XX!&T9=!", "error: TakeRule: no such pile in this game near 'T9'"},
    {"T1=0D10,,,:XX!&Q=!", "error: TakeRule: no pile has this letter near 'Q'"},
    {"T1=0D10,,:[Q]XX", "error: DropRule: no pile has this letter near 'Q'"},
    {"T1=0D10,,:X(F2)", "error: DropRule: no such pile in this game near 'F2'"},
    {"T1=0D10,,!:X(F)",
     "error: DropRule: pile reference without a number never matches in a card test near '(F)'"},
    {"T1=0D10,,,,:<Z1", "error: MoveActions: no such pile in this game near 'Z1'"},
    {"T1=0D10,,,,,:>W1F256", "error: ClickActions: no such pile in this game near 'F256'"},
    {"T1=0D10,,,,:<W",
     "error: MoveActions: pile reference without a number names no pile in an action near 'W'"},
    {"T1=0D10,,,,:>", "error: MoveActions: push without a pile near '>'"},
    {"T1=0D10,,,,:^", "error: MoveActions: turn without a pile near '^'"},
    {"T1=0D10,,,,:^+", "error: MoveActions: turn without a pile near '^+'"},
    {"T1=0D10,,,,:^W",
     "error: MoveActions: pile reference without a number names no pile in an action near 'W'"},
    {"T1=0D10,,,,:^W1F1", "error: MoveActions: text after the actions is never read near 'F1'"},
    {"T1=0D10,,,,!&W1=!:^+T1^-F1|:<W1^T1", ""},
    // WIN: pile letters, or conditions; nothing else.
    {"WIN=F1", "error: WIN: not a pile letter near '1'"},
    {"WIN=FQ", "error: WIN: no pile has this letter near 'Q'"},
    {"WIN=F&W=!",
     "error: WIN: an alternative is either pile letters or conditions, not both near 'F&W=!'"},
    {"WIN=&F1=XX:XX", "error: WIN: ':' has no place in WIN: no card moves near ':XX'"},
    {"WIN=&F1=XZ", "error: WIN: not a rank character near 'Z'"},
    {"WIN=&F9=!", "error: WIN: no such pile in this game near 'F9'"},
    {"WIN=F||W", "error: WIN: empty alternative near '|W'"},
    // Deal.
    {"T1=0D10,H10+5",
     "error: DealSpec: '0' where an item begins ends the deal: the rest is never read near '0+5'"},
    {"T1=0D10,hA", "warning: DealSpec: passed over: neither a sign, a suit letter (H C D S) nor a "
                   "count near 'h'"},
    {"T1=0D10,HZ", "warning: DealSpec: not a rank character: the ace is dealt near 'HZ'"},
    {"T1=0D10M5,7",
     "warning: DealSpec: deals 7 cards to a pile that holds 5: the rest are lost to the deal"},
    {"T1=0D10,60",
     "warning: DealSpec: the piles ask for 60 cards and the deck holds 52: from this pile on, "
     "piles get fewer cards than they ask for"},
    // Warnings on texts that read but can never hold.
    {"T1=0D10,,or:XX",
     "warning: DropRule: relation without a previous card: the first test of this pattern "
     "never holds near 'or'"},
    {"T1=0D10,,:XX&W1=UR", "warning: DropRule: relation without a previous card: the first "
                           "test of this pattern never holds near 'UR'"},
    {"T1=0D10,,,:[W]XX", "warning: TakeRule: an alternative with a source list never holds in "
                         "a TakeRule: a take has no source pile near '[W]'"},
    {"T1=0D10,,,,,:[W1]<W1", "warning: ClickActions: an alternative with a source list never "
                             "holds in ClickActions: a click has no other pile near '[W1]'"},
    {"T1=0D10,,:[]XX",
     "warning: DropRule: empty source list: no pile fits, the alternative never holds near '[]'"},
    {"T1=0D10,,,,,XX:",
     "warning: ClickActions: ':' without an action: the alternative does nothing near 'XX:'"},
    {"T1=0D10,,,,,:<F1*W1", "warning: ClickActions: '*' inside a group of references is the "
                            "sign of the next one, not a shuffle near '*W1'"},
    // Layout.
    {"T1=0D10Q", "warning: LayoutSpec: not an option (M, m, I, U, R, V): skipped near 'Q'"},
    {"T1=0D10M", "warning: LayoutSpec: 'M' without a number: the pile takes no card near 'M'"},
    {"T1=0D10V", "warning: LayoutSpec: 'V' without a number: no card is fanned near 'V'"},
    {"T1=0D10V1", "warning: LayoutSpec: 'V' below 2 fans nothing: the top card lies on the "
                  "pile's place near 'V1'"},
    {"T1=0.10V3",
     "warning: LayoutSpec: 'V' on a pile that does not fan: it has no effect near 'V3'"},
    {"T1=0D10M70000",
     "error: LayoutSpec: number above 65535: the layout reads it modulo 65536 near 'M70000'"},
    {"T1=0D10V70000",
     "error: LayoutSpec: number above 65535: the layout reads it modulo 65536 near 'V70000'"},
    {"T1=0D10V3,20", ""}, // only the top three cards fan: they reach nothing
    {"S1=0.0R,,,,,!:<W1",
     "warning: LayoutSpec: 'R' without a number: the pile is never turned over near 'R'"},
    {"S1=0.0R70000,,,,,!:<W1",
     "error: LayoutSpec: number above 65535: the layout reads it modulo 65536 near 'R70000'"},
    {"S1=0.0R2,,,,,:>+W1|:<-99W1",
     "warning: LayoutSpec: 'R' limits nothing: no ClickActions alternative has the pile pattern "
     "'!' that turns the pile over near 'R2'"},
    {"S1=0.0R2,,,,,:>+W1|!&W1=XX:<-99W1", ""},
    {"T1=100.0", "warning: pile T1 lies outside the 800 x 600 window at 787,9"},
    {"T1=32.0", "warning: pile T1 covers the corner of pile F1 (line 4), where its cards show "
                "their rank and suit"},
    {"T1=32.0U", "warning: pile T1 overlaps pile F1 (line 4), and a hidden pile still takes "
                 "presses where its cards lie"},
    {"T1=50L0,12", "warning: the fan of pile T1 as dealt (12 cards) reaches pile F1 (line 4)"},
    {"T1=0D40,40",
     "warning: the fan of pile T1 as dealt (40 cards) reaches beyond the 800 x 600 window"},
    // Other keys of the section.
    {"DECKS=x", "warning: DECKS without a number: one deck near 'x'"},
    {"DECKS=9", "warning: DECKS above 4: the game is dealt from 4 decks (208 cards) near '9'"},
    {"HELP=Game",
     "warning: shows nothing: instructions are a title, a comma and a text near 'Game'"},
    {"HELP_T=Tableau,Build down.",
     "warning: no pile has this letter: the instructions are never shown near 'HELP_T'"},
    {"A0=1.0", "warning: makes no pile (its pile number is 0 modulo 256) and is no other key of "
               "a game section (DECKS, WIN, HELP, HELP_ and a letter)"},
    {"DECK=2", "warning: makes no pile (no pile number after its letter) and is no other key of "
               "a game section (DECKS, WIN, HELP, HELP_ and a letter)"},
    {"T1=,1", "warning: makes no pile (its LayoutSpec is empty) and is no other key of a game "
              "section (DECKS, WIN, HELP, HELP_ and a letter)"},
    {"W01=20.0", "warning: pile W1 is made again by the key W01 (line 6): rule texts reach only "
                 "that one"},
};

TEST(CheckGame, EachPlantedFaultGivesItsLine) {
    for (const TCase& c : GameCases) {
        TempDir dir;
        dir.Write("t.INI", Game(c.Line));
        const TRun run = Check(dir);
        // A duplicate pile is told at the key rules cannot reach, the earlier one.
        const std::string line = std::string(c.Line).starts_with("W01") ? "5" : "6";
        const std::string expected = *c.Expected ? "t.INI:" + line + ": " + c.Expected + "\n" : "";
        EXPECT_EQ(run.Out, expected) << c.Line;
        const bool error = std::string(c.Expected).starts_with("error");
        EXPECT_EQ(run.Status, error ? check::CheckErrors : check::CheckClean) << c.Line;
    }
}

struct TFileCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files; // the first is the main file
    std::string Expected;
};

std::string Plugin() {
    return ProgramDir + "rules.so";
}

const std::vector<TFileCase>& FileCases() {
    static const std::vector<TFileCase> cases = {
        {"a game no file holds",
         {{"t.INI", "[GAMES]\nITEM1=G,&Game\nITEM2=G,&Gone\n[Game]\nF1=0.0\n"}},
         "t.INI:3: error: no file holds the section [Gone] of this game\n"},
        {"a game whose section makes no pile",
         {{"t.INI", "[GAMES]\nITEM1=G,&Game\n[Game]\nHELP=Game,Nothing here.\nDECKS=2\n"}},
         "t.INI:2: error: the section [Game] (t.INI:3) makes no pile\n"},
        {"a submenu without its section",
         {{"t.INI", "[GAMES]\nITEM1=S,&More\n"}},
         "t.INI:2: error: the main file has no section [More] for this submenu\n"},
        {"a submenu that leads back",
         {{"t.INI",
           "[GAMES]\nITEM1=S,More\n[More]\nITEM1=G,Game\nITEM2=S,Games\n[Game]\nF1=0.0\n"}},
         "t.INI:5: error: the submenu leads back to [Games], which is being read: its items are "
         "not shown\n"},
        {"a game found in a further file, and a FILES entry that names no file",
         {{"t.INI", "[GAMES]\nFILES=more.INI,,none.INI\nITEM1=G,Game\n"},
          {"more.INI", "[Game]\nF1=0.0\n"}},
         "t.INI:2: error: FILES entry names no readable file near 'none.INI'\n"},
        {"a FILES entry that names a file searched before it",
         {{"t.INI", "[GAMES]\nFILES=more.INI,t.INI,MORE.ini\nITEM1=G,Game\n"},
          {"more.INI", "[Game]\nF1=0.0\n"}},
         "t.INI:2: warning: FILES entry names a file that is searched before it near 't.INI'\n"
         "t.INI:2: warning: FILES entry names a file that is searched before it near 'MORE.ini'\n"},
        {"a fault in a further file names that file",
         {{"t.INI", "[GAMES]\nFILES=more.INI\nITEM1=G,Game\n"},
          {"more.INI", "; more games\n[Game]\nF1=0.0,,XX\n"}},
         "more.INI:3: error: DropRule: alternative without ':' never holds near 'XX'\n"},
        {"a section the main file holds too is never played",
         {{"t.INI", "[GAMES]\nFILES=more.INI\nITEM1=G,Game\n[Game]\nF1=0.0\n"},
          {"more.INI", "[Game]\nF1=0.0,,XX\n"}},
         "more.INI:1: warning: the program finds the game [Game] first in t.INI:4: this "
         "section is never played\n"},
        {"a card set that cannot be loaded",
         {{"t.INI", "[CARDS]\nITEM1=cards\\none.png,&None\n"}},
         "t.INI:2: error: the card set cannot be loaded near 'cards\\none.png'\n"},
        {"a card set without pictures",
         {{"t.INI", "[CARDS]\nITEM1=empty,&Empty\n"}, {"empty/README", "no pictures\n"}},
         "t.INI:2: error: the card set holds no card pictures (neither a CARDS strip nor a BLANK "
         "picture) near 'empty'\n"},
        {"a plug-in that cannot be loaded",
         {{"t.INI", "[FUNCTIONS]\nITEM1=none.so,COLOUR\n"}},
         "t.INI:2: error: the plug-in cannot be loaded near 'none.so'\n"},
        {"a name the plug-in does not export",
         {{"t.INI", "[FUNCTIONS]\nITEM1=" + Plugin() + ",COLOUR,NOPE,WITHIN\n"}},
         "t.INI:2: error: the plug-in exports no function of this name: it and the names after "
         "it are not entered near 'NOPE'\n"},
        {"a plug-in's function after a name it does not export cannot be called",
         {{"t.INI",
           "[FUNCTIONS]\nITEM1=" + Plugin() + ",NOPE,COLOUR\n[Game]\nF1=0.0,,:@COLOUR(R)X\n"}},
         "t.INI:2: error: the plug-in exports no function of this name: it and the names after "
         "it are not entered near 'NOPE'\n"
         "t.INI:4: error: DropRule: no rule function COLOUR: neither built in nor named in "
         "[FUNCTIONS] near '@COLOUR(R)'\n"},
        {"items after a gap are never read",
         {{"t.INI", "[GAMES]\nITEM1=G,Game\nITEM3=G,Later\n[Game]\nF1=0.0\n"}},
         "t.INI:3: warning: never read: the list ends with ITEM1 near 'ITEM3'\n"},
        // The profile service reads the first of two keys, and the first of two sections.
        {"a fault in the key that is read, not in its repeat",
         {{"t.INI", "[Game]\nF1=0.0,,XX\nF1=0.0,,:XX\n"}},
         "t.INI:2: error: DropRule: alternative without ':' never holds near 'XX'\n"
         "t.INI:3: warning: key F1 is also on line 2, which is the one read: this one is never "
         "read\n"},
        {"a fault in a repeated section is never read",
         {{"t.INI", "[Game]\nF1=0.0\n[game]\nF2=10.0,,XX\n"}},
         "t.INI:3: warning: section [game] is also on line 1, which is the one read: this one "
         "and its keys are never read\n"},
        {"section and key names match without regard to case",
         {{"t.INI", "[GAMES]\nitem1=g,game\n[GAME]\nf1=0.0\nwin=f\n"}},
         ""},
        {"CR LF lines count as the profile service counts them",
         {{"t.INI", "[GAMES]\r\nITEM1=G,Game\r\n\r\n[Game]\r\nF1=0.0,,XX\r\n"}},
         "t.INI:5: error: DropRule: alternative without ':' never holds near 'XX'\n"},
        {"a named card after cards dealt at random may be missing",
         {{"t.INI", "[Game]\nT1=0.0,5\nF1=30.0,HA\n"}},
         "t.INI:3: warning: DealSpec: the AH may be missing: the 5 cards dealt from the deck "
         "before it can hold every copy near 'HA'\n"},
        {"a named card asked for more often than the decks hold",
         {{"t.INI", "[Game]\nDECKS=2\nF1=30.0,HA\nF2=40.0,HA\nF3=50.0,HA\n"}},
         "t.INI:5: error: DealSpec: asks for the AH more often than 2 decks hold it: it is dealt "
         "nothing near 'HA'\n"},
        {"a condition without a number misses piles whose keys stand apart",
         {{"t.INI", "[Game]\nT1=0.0\nF1=30.0,,:XX&T=!\nT2=10.0\nT3=20.0\n"}},
         "t.INI:3: warning: DropRule: a condition without a number tests only the piles of its "
         "letter whose keys stand together with the last one; not T1 near '&T'\n"},
    };
    return cases;
}

TEST(CheckFile, EachPlantedFaultGivesItsLine) {
    for (const TFileCase& c : FileCases()) {
        TempDir dir;
        for (const auto& [name, text] : c.Files) dir.Write(name, text);
        EXPECT_EQ(Check(dir, c.Files.front().first).Out, c.Expected) << c.Name;
    }
}

// Definitions that must give no line at all, among them what the checker deliberately
// leaves alone.
const std::vector<TFileCase>& CleanCases() {
    static const std::vector<TFileCase> cases = {
        {"piles that overlap by a strip, as Spider's columns do",
         {{"t.INI", "[Game]\nT1=0D10,6\nT2=8D10,6\nT3=16D10,6\n"}},
         ""},
        {"a fan the engine compresses to its room",
         {{"t.INI", "[Game]\nT1=0D10,40\nT2=10D10,12\n"}},
         ""},
        {"every form of the language in use",
         {{"t.INI",
           "[FUNCTIONS]\nITEM1=" + Plugin() +
               ",COLOUR,WITHIN,PARITY\n"
               "[Game]\nWIN=FW|&T=!&S=!|F\nHELP=Game,A game.\\nTwo lines.\nHELP_t=Tableau,Down.\n"
               "F1=30.0,HA,!:XA!|XX:UR!|XX:U@NEXT(A23456789TJQK)!,XX:XX!\n"
               "T1=0D10,-SK-3+1,!:XK|XX:or.&F1=XX:UR,:XX!|:XXor.|:XX.XQ!,YY:>+T1|!:<R1\n"
               "T2=10D10,2,!:[W1]XX!&R1=!|XX:on.,!:XX|:XX!,,:*T2*T1\n"
               "R1=20.0,3,!:[1W]@COLOUR(R)@PARITY(E)|:[T1T2]X@WITHIN(2),:XX!,:[T]<W1,\n"
               "S1=0.0,-0,,,,:>+W1|!:<-99W1|:<+2W1-W1|YY\n"
               "W1=10.0,,!:[S1]X(F1)|XX:(F1)(F1)|:XX&F=XX:UR!,:XX!|\n"}},
         ""},
        {"named cards before any card dealt at random",
         {{"t.INI", "[Game]\nF1=30.0,HA\nT1=0.0,-5+1\n"}},
         ""},
        {"a whole deck dealt, with a stock taking the rest",
         {{"t.INI", "[Game]\nT1=0D10,28\nS1=20.0,-24\n"}},
         ""},
        {"an empty FILES entry, a further file, a card set and a submenu",
         {{"t.INI",
           "[GAMES]\nFILES=,more.INI\nITEM1=S,&More\nITEM2=G,Other\n[More]\nITEM1=G,&Game\n"
           "[CARDS]\nITEM1=" +
               ProgramDir + "cards/classic.png,&Classic\n"},
          {"more.INI", "[Game]\nF1=0.0\n[Other]\nF1=0.0\n"}},
         ""},
    };
    return cases;
}

TEST(CheckFile, CleanDefinitionsGiveNoLine) {
    for (const TFileCase& c : CleanCases()) {
        TempDir dir;
        for (const auto& [name, text] : c.Files) dir.Write(name, text);
        const TRun run = Check(dir, c.Files.front().first);
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_EQ(run.Status, check::CheckClean) << c.Name;
    }
}

TEST(CheckFile, BundledGamesAreClean) {
    std::ostringstream out;
    check::TCheckOptions options;
    options.ProgramDir = ProgramDir;
    EXPECT_EQ(check::CheckDefinitionFiles({BundledFile}, options, out), check::CheckClean);
    EXPECT_EQ(out.str(), "");
}

TEST(CheckFile, ExitStatusTellsErrorsFromUnreadableFiles) {
    TempDir dir;
    const std::string bad = dir.Write("bad.INI", Game("T1=0D10,,XX"));
    const std::string warned = dir.Write("warned.INI", Game("T1=0D10Q"));
    const std::string clean = dir.Write("clean.INI", Game("T1=0D10"));
    std::ostringstream out;
    EXPECT_EQ(check::CheckDefinitionFiles({clean}, {}, out), check::CheckClean);
    EXPECT_EQ(check::CheckDefinitionFiles({warned}, {}, out), check::CheckClean);
    EXPECT_EQ(check::CheckDefinitionFiles({clean, bad}, {}, out), check::CheckErrors);
    std::ostringstream missing;
    EXPECT_EQ(check::CheckDefinitionFiles({dir.Path() + "none.INI", bad}, {}, missing),
              check::CheckUnreadable);
    EXPECT_EQ(missing.str().substr(0, missing.str().find('\n')),
              dir.Path() + "none.INI: error: cannot be read");
    EXPECT_EQ(check::CheckDefinitionFiles({dir.Path()}, {}, out), check::CheckUnreadable)
        << "a folder is no definition file";
}

TEST(CheckFile, ProgramDirectoryIsWhereModulesAndFurtherFilesLie) {
    TempDir dir;
    dir.Write("games/t.INI", "[GAMES]\nFILES=more.INI\nITEM1=G,Game\n"
                             "[CARDS]\nITEM1=cards\\classic.png,&Classic\n"
                             "[FUNCTIONS]\nITEM1=rules.so,COLOUR\n");
    dir.Write("games/more.INI", "[Game]\nF1=0.0\n");
    check::TCheckOptions options;
    options.ProgramDir = ProgramDir;
    // Beside the file the card set and the plug-in are missing; in the program directory
    // there is no more.INI.
    EXPECT_EQ(Check(dir, "games/t.INI").Out,
              "games/t.INI:5: error: the card set cannot be loaded near 'cards\\classic.png'\n"
              "games/t.INI:7: error: the plug-in cannot be loaded near 'rules.so'\n");
    EXPECT_EQ(Check(dir, "games/t.INI", options).Out,
              "games/t.INI:2: error: FILES entry names no readable file near 'more.INI'\n"
              "games/t.INI:3: error: no file holds the section [Game] of this game\n");
}

// The Games menu holds 1098 games, and reads 16 sections at once, [GAMES] included.
TEST(CheckFile, MenuLimits) {
    auto games = [](int count) {
        std::string text = "[GAMES]\n";
        for (int n = 1; n <= count; ++n) text += "ITEM" + std::to_string(n) + "=G,Game\n";
        return text + "[Game]\nF1=0.0\n";
    };
    // [GAMES] -> [M1] -> ... -> [Mdepth], the deepest holding the game.
    auto submenus = [](int depth) {
        std::string text = "[GAMES]\nITEM1=S,M1\n";
        for (int d = 1; d <= depth; ++d)
            text += "[M" + std::to_string(d) + "]\nITEM1=" +
                    (d < depth ? "S,M" + std::to_string(d + 1) : std::string("G,Game")) + "\n";
        return text + "[Game]\nF1=0.0\n";
    };
    TempDir dir;
    dir.Write("t.INI", games(1098));
    EXPECT_EQ(Check(dir).Out, "");
    dir.Write("t.INI", games(1099));
    EXPECT_EQ(Check(dir).Out, "t.INI:1100: error: the Games menu holds at most 1098 games: this "
                              "one gets no entry\n");
    dir.Write("t.INI", submenus(15));
    EXPECT_EQ(Check(dir).Out, "");
    dir.Write("t.INI", submenus(16));
    EXPECT_EQ(Check(dir).Out, "t.INI:32: error: submenus nest at most 16 deep: this one's items "
                              "are not shown\n");
}

// The lines the checker names are those the profile service reads each value from.
TEST(CheckScan, AgreesWithTheProfileServiceAboutEveryValue) {
    const std::string text = "a=before any section\n"
                             "[One]\n"
                             "  Key = first value \t\n"
                             "key=second\n"
                             "no equals sign\n"
                             "=no name\n"
                             "; key=comment\n"
                             "[two\n"
                             "X=unclosed header\r\n"
                             "[ one ]\n"
                             "Other=in a repeated section\n"
                             "[Three] trailing\n"
                             "Empty=\n"
                             "Last=ends with CR\r";
    TempDir dir;
    const std::string file = dir.Write("scan.INI", text);
    profile::TFileLines scan;
    ASSERT_TRUE(profile::ReadLines(file, scan));
    ASSERT_EQ(scan.Sections.size(), 3u);
    profile::FlushCache();
    for (const profile::TSectionLines& section : scan.Sections) {
        const std::vector<std::string> keys = profile::ReadKeys(section.Name.c_str(), 4096, file);
        ASSERT_EQ(keys.size(), section.Keys.size()) << section.Name;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i], section.Keys[i].Name);
            EXPECT_EQ(profile::ReadString(section.Name.c_str(), keys[i].c_str(), "?", 4096, file),
                      section.Keys[i].Value);
        }
    }
    auto keyLine = [&](const char* section, const char* key) {
        const profile::TSectionLines* s = scan.Section(section);
        const profile::TKeyLine* k = s ? s->Key(key) : nullptr;
        return k ? k->Line : 0;
    };
    EXPECT_EQ(keyLine("one", "KEY"), 3);
    EXPECT_EQ(keyLine("TWO", "x"), 9);
    EXPECT_EQ(keyLine("three", "last"), 14);
    EXPECT_EQ(keyLine("One", "Other"), 0) << "a repeated section's keys are not read";
    EXPECT_EQ(profile::ReadString("One", "Other", "?", 80, file), "?");

    using K = profile::TPassedLine;
    std::vector<std::pair<int, int>> ignored;
    for (const K& line : scan.Passed) ignored.push_back({line.Kind, line.Line});
    const std::vector<std::pair<int, int>> expected = {
        {K::OutsideSection, 1}, {K::RepeatedKey, 4},      {K::NotAKey, 5},
        {K::EmptyName, 6},      {K::RepeatedSection, 10},
    };
    EXPECT_EQ(ignored, expected);
}

// Whatever a rule text holds, the reader ends, and tells at most one error.
TEST(CheckRules, AnyTextReadsToAnEndWithAtMostOneError) {
    TRuleRegistry functions;
    functions.AddBuiltins();
    TTable table;
    table.Functions = &functions;
    for (const char* key : {"T1", "T2", "F1"}) {
        std::string value = "0.0";
        table.AddPile(TPile::Create(&table, key, value.data()));
    }
    const std::string alphabet = "XxYHhSsCcDdAaKkQqJjTt0123456789RrNnUuOo!.:|&=[]()@<>*+-FT ";
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 24, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (TRuleText kind : {TRuleText::DropRule, TRuleText::TakeRule, TRuleText::MoveActions,
                               TRuleText::ClickActions, TRuleText::Win}) {
            int errors = 0;
            for (const TTextNote& note : ExplainRuleText(kind, text.c_str(), table))
                errors += note.Error;
            ASSERT_LE(errors, 1) << text;
        }
    }
}

// ---- The checker and the engine agree ----

// What the engine's readers say, asked directly, about every text of the games of a main
// definition file as the engine loads them, as the checker writes a problem without its
// file and line: "error: DropRule: REASON near 'TEXT'". Sections read for what they are
// (the reserved ones and the submenus) are no games.
struct TEngineSays {
    std::multiset<std::string> Lines;
    // The rule texts whose first error says that an alternative never holds, with the
    // pile they belong to.
    std::vector<std::pair<const TPile*, std::string>> NeverHold;
};

std::string Shown(std::string_view text, const TTextNote& note) {
    const size_t to = std::min(note.End, text.size());
    if (note.Begin >= text.size()) return " at the end of the text";
    std::string_view part = text.substr(note.Begin, std::max(to, note.Begin + 1) - note.Begin);
    std::string near(part.substr(0, 24));
    if (part.size() > 24) near += "...";
    return " near '" + near + "'";
}

void Say(TEngineSays& says, const std::string& field, std::string_view text,
         const TTextNotes& notes) {
    for (const TTextNote& note : notes)
        says.Lines.insert(std::string(note.Error ? "error: " : "warning: ") + field + ": " +
                          note.Reason + Shown(text, note));
}

bool NeverHolds(const TTextNote& note) {
    static const std::set<std::string> reasons = {
        "alternative without ':' never holds", "empty alternative never holds",
        "condition without '=' never holds", "'&' without a pile: the condition never holds"};
    return note.Error && reasons.count(note.Reason);
}

void AskTheEngine(const std::string& file, const TRuleRegistry& functions,
                  std::vector<std::unique_ptr<TTable>>& tables, TEngineSays& says) {
    std::set<std::string> notGames = {"SETUP", "GAMES", "CARDS", "FUNCTIONS"};
    for (const std::string& section : profile::ReadSections(file))
        for (const std::string& key : profile::ReadKeys(section.c_str(), 4096, file)) {
            const std::string item =
                profile::ReadString(section.c_str(), key.c_str(), "", 80, file);
            if (util::UpperAscii(key).starts_with("ITEM") && item.size() > 2 &&
                util::UpperAscii(item[0]) == 'S' && item[1] == ',') {
                std::string label = item.substr(2);
                if (size_t amp = label.find('&'); amp != std::string::npos) label.erase(amp, 1);
                notGames.insert(util::UpperAscii(label));
            }
        }
    for (const std::string& section : profile::ReadSections(file)) {
        if (notGames.count(util::UpperAscii(section))) continue;
        auto table = std::make_unique<TTable>();
        table->Functions = &functions;
        table->SetCardSize(71, 96);
        if (!table->LoadGame(file, section.c_str())) continue;
        const TTable& t = *table;
        if (!t.WinRule.empty())
            Say(says, "WIN", t.WinRule, ExplainRuleText(TRuleText::Win, t.WinRule.c_str(), t));
        for (const TPile* pile : t.KeyOrder()) {
            TTextNotes notes;
            ReadLayoutSpec(pile->LayoutSpec.c_str(), &notes, TurnsOver(pile->ClickActions.c_str()));
            Say(says, "LayoutSpec", pile->LayoutSpec, notes);
            notes.clear();
            TDealReader deal(pile->DealSpec.c_str(), &notes);
            for (TDealItem item; deal.Next(item);) {
            }
            Say(says, "DealSpec", pile->DealSpec, notes);
            const std::pair<TRuleText, const std::string*> texts[] = {
                {TRuleText::DropRule, &pile->DropRule},
                {TRuleText::TakeRule, &pile->TakeRule},
                {TRuleText::MoveActions, &pile->MoveActions},
                {TRuleText::ClickActions, &pile->ClickActions}};
            for (const auto& [kind, text] : texts) {
                if (text->empty()) continue;
                notes = ExplainRuleText(kind, text->c_str(), t);
                Say(says, RuleTextName(kind), *text, notes);
                const bool moveRule = kind == TRuleText::DropRule || kind == TRuleText::TakeRule;
                if (moveRule && std::any_of(notes.begin(), notes.end(), NeverHolds) &&
                    text->find('|') == std::string::npos)
                    says.NeverHold.push_back({pile, *text});
            }
        }
        tables.push_back(std::move(table));
    }
}

// The checker's lines about the texts of file's piles and WIN, without file and line:
// what its readers told. The deal as a whole, which no reader of one text can see, is the
// checker's own; of the DealSpec lines only those the engine gives are compared.
std::multiset<std::string> CheckerSays(const std::string& out, const std::string& file,
                                       const TEngineSays& engine) {
    std::multiset<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(file + ":")) continue;
        const size_t level = line.find(": ", file.size() + 1);
        const std::string said = line.substr(level + 2);
        const size_t space = said.find(' ');
        const size_t field = said.find(": ", space + 1);
        const std::string name =
            field == std::string::npos ? "" : said.substr(space + 1, field - space - 1);
        static const std::set<std::string> fields = {
            "DropRule", "TakeRule", "MoveActions", "ClickActions", "WIN", "LayoutSpec", "DealSpec"};
        if (!fields.count(name)) continue;
        if (name == "DealSpec" && !engine.Lines.count(said)) continue;
        lines.insert(said);
    }
    return lines;
}

// One main definition file: the checker's report on its texts and the engine's own word
// on each of them are the same, refusal for refusal, place for place. Where the engine
// says that a rule's alternative never holds, playing it, the rule indeed never lets a
// card move.
// The number of the lines compared and of the rules played is returned.
size_t ExpectAgreement(const std::string& file, const std::string& programDir,
                       const std::string& name, size_t* played = nullptr) {
    check::TCheckOptions options;
    options.ProgramDir = programDir;
    std::ostringstream out;
    check::CheckDefinitionFiles({file}, options, out);

    std::error_code error;
    SetProgramDirectory(std::filesystem::absolute(programDir.empty()
                                                      ? std::filesystem::path(file).parent_path()
                                                      : std::filesystem::path(programDir),
                                                  error)
                            .string());
    TRuleRegistry functions;
    LoadRuleFunctions(functions, file);
    std::vector<std::unique_ptr<TTable>> tables;
    TEngineSays engine;
    AskTheEngine(file, functions, tables, engine);
    EXPECT_EQ(CheckerSays(out.str(), file, engine), engine.Lines) << name << "\n" << out.str();

    // Each card alone, and on a card of one rank more, moving from every pile onto no card
    // and onto each card.
    std::vector<TCard> cards(3 * CardsPerDeck);
    for (int16_t code = 1; code <= CardsPerDeck; ++code) {
        TCard& moving = cards[size_t(code - 1)];
        TCard& below = cards[size_t(CardsPerDeck + code - 1)];
        moving.Code = cards[size_t(2 * CardsPerDeck + code - 1)].Code = code;
        below.Code = int16_t(code % 13 == 0 ? code : code + 1);
        below.Above = &moving;
    }
    for (auto& [pile, rule] : engine.NeverHold)
        for (int m = 0; m < 2 * CardsPerDeck; ++m)
            for (int r = -1; r < CardsPerDeck; ++r) {
                const TCard* reference = r < 0 ? nullptr : &cards[size_t(2 * CardsPerDeck + r)];
                for (const TPile* source : pile->Table->KeyOrder())
                    if (CheckMoveRule(*pile, rule.c_str(), source, &cards[size_t(m)], reference)) {
                        ADD_FAILURE() << name << ": " << rule << " holds for "
                                      << CardText(cards[size_t(m)].Code);
                        return engine.Lines.size();
                    }
            }
    if (played) *played += engine.NeverHold.size();
    return engine.Lines.size();
}

TEST(CheckAgreesWithTheEngine, OnEveryTextOfTheCheckersTables) {
    size_t told = 0, played = 0;
    for (const TCase& c : GameCases) {
        TempDir dir;
        told += ExpectAgreement(dir.Write("t.INI", Game(c.Line)), "", c.Line, &played);
    }
    for (const std::vector<TFileCase>* cases : {&FileCases(), &CleanCases()})
        for (const TFileCase& c : *cases) {
            TempDir dir;
            for (const auto& [name, text] : c.Files) dir.Write(name, text);
            told += ExpectAgreement(dir.Path() + c.Files.front().first, "", c.Name, &played);
        }
    EXPECT_GT(told, 60u) << "the tables' faults were compared";
    EXPECT_GE(played, 4u) << "rules that never hold were played";
}

TEST(CheckAgreesWithTheEngine, OnEveryBundledFile) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(DAVAV_SOURCE_DIR) + "/games")) {
        if (entry.path().extension() != ".INI") continue;
        EXPECT_EQ(
            ExpectAgreement(entry.path().string(), ProgramDir, entry.path().filename().string()),
            0u)
            << "the bundled files read as written";
        ++files;
    }
    EXPECT_GT(files, 1);
}

} // namespace
