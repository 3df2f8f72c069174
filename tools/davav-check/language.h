// The rule language as the checker reads it: every form a rule text may hold, one table
// per place of the grammar. This is the one place to change when the language grows; the
// reader (rules.cpp) lists no character of its own and follows these tables:
//
//   - a new character of a card test: a row of SuitPosition or RankPosition, with what it
//     is (a plain test, a relation to the previous card, a "(" pile reference ")" form or
//     an "@" call);
//   - a new action: a row of Actions, with what follows it (one or more pile references,
//     or exactly one);
//   - a new character that stands for itself as an entry of a source list "[...]", or as
//     the subject of a condition "&...=": a character of SourceSymbols or
//     ConditionSymbols;
//   - a new structure character (alternatives, conditions, lists): the constants at the
//     end, which the reader uses by name.
//
// What a form means when a game is played is the engine's business (src/rules/); the
// checker only needs to know how far each form reaches, so that it can tell a text that
// reads as written from one that does not.
#pragma once
#include <string_view>

namespace check::language {

enum class TTestKind {
    Plain,    // a fixed suit or rank, or any
    Relation, // compares with the previous card: fails where there is none
    PileRef,  // "(" pile reference ")"
    Call,     // "@" NAME "(" ARGS ")"
};

struct TTestChar {
    char C;
    TTestKind Kind;
};

// The first character of a card test.
constexpr TTestChar SuitPosition[] = {
    {'H', TTestKind::Plain},    {'h', TTestKind::Plain},    {'C', TTestKind::Plain},
    {'c', TTestKind::Plain},    {'D', TTestKind::Plain},    {'d', TTestKind::Plain},
    {'S', TTestKind::Plain},    {'s', TTestKind::Plain},    {'X', TTestKind::Plain},
    {'x', TTestKind::Plain},    {'U', TTestKind::Relation}, {'u', TTestKind::Relation},
    {'O', TTestKind::Relation}, {'o', TTestKind::Relation}, {'(', TTestKind::PileRef},
    {'@', TTestKind::Call},
};

// The second character of a card test.
constexpr TTestChar RankPosition[] = {
    {'A', TTestKind::Plain},    {'a', TTestKind::Plain},    {'1', TTestKind::Plain},
    {'2', TTestKind::Plain},    {'3', TTestKind::Plain},    {'4', TTestKind::Plain},
    {'5', TTestKind::Plain},    {'6', TTestKind::Plain},    {'7', TTestKind::Plain},
    {'8', TTestKind::Plain},    {'9', TTestKind::Plain},    {'0', TTestKind::Plain},
    {'T', TTestKind::Plain},    {'t', TTestKind::Plain},    {'J', TTestKind::Plain},
    {'j', TTestKind::Plain},    {'Q', TTestKind::Plain},    {'q', TTestKind::Plain},
    {'K', TTestKind::Plain},    {'k', TTestKind::Plain},    {'X', TTestKind::Plain},
    {'x', TTestKind::Plain},    {'S', TTestKind::Relation}, {'s', TTestKind::Relation},
    {'R', TTestKind::Relation}, {'r', TTestKind::Relation}, {'N', TTestKind::Relation},
    {'n', TTestKind::Relation}, {'(', TTestKind::PileRef},  {'@', TTestKind::Call},
};

// The whole test a face-down card passes.
constexpr std::string_view FaceDownTest = "YY";

enum class TActionArgs {
    References, // one or more pile references, one directly after another
    Reference,  // exactly one pile reference
};

struct TAction {
    char C;
    TActionArgs Args;
    const char* What; // for messages
};

// What may follow the ":" of an action text.
constexpr TAction Actions[] = {
    {'<', TActionArgs::References, "pull"},
    {'>', TActionArgs::References, "push"},
    {'*', TActionArgs::Reference, "shuffle"},
    {'^', TActionArgs::Reference, "turn"},
};

// Characters that stand for themselves where a pile reference may stand: as an entry of a
// source list, and as the subject of a condition. None yet.
constexpr std::string_view SourceSymbols = "";
constexpr std::string_view ConditionSymbols = "";

// Conditions on the table as a whole: "&@" NAME "(" ARGS ")", each with the number of pile
// letters its arguments name (at least one, at most MaxLetters) and whether it needs
// moving cards (it then never holds in a pile's own conditions, an action text or WIN).
struct TTableCondition {
    std::string_view Name;
    size_t MinLetters, MaxLetters;
    bool NeedsMovingCards;
};
constexpr TTableCondition TableConditions[] = {
    {"FREE", 1, 2, true},
};
constexpr char TableConditionMark = '@';

// Structure.
constexpr char AlternativeBar = '|';
constexpr char Separator = ':';     // ends the pile part; in a chain condition, a second pattern
constexpr char ConditionMark = '&'; // "&" pile "=" pattern
constexpr char ConditionEquals = '=';
constexpr char NoCard = '!'; // a position where the run must have ended
constexpr char Repeat = '.'; // repeats the test before it, or makes the rest optional
constexpr char SourcesOpen = '[';
constexpr char SourcesClose = ']';
constexpr char RefOpen = '('; // of a card test's pile reference, and of a call's arguments
constexpr char RefClose = ')';
constexpr std::string_view RefSigns = "+-*"; // may begin a pile reference

// Limits of a call, as the registry reads it.
constexpr size_t MaxCallName = 32;
constexpr size_t MaxCallArgs = 65;

// A section end: a card pattern runs up to the next one (or to the end of the text).
constexpr bool IsSectionEnd(char c) {
    return c == '\0' || c == ConditionMark || c == Separator || c == AlternativeBar;
}

template <size_t N> constexpr const TTestChar* FindTest(const TTestChar (&table)[N], char c) {
    for (const TTestChar& t : table)
        if (t.C == c) return &t;
    return nullptr;
}

constexpr const TTableCondition* FindTableCondition(std::string_view name) {
    for (const TTableCondition& t : TableConditions)
        if (t.Name == name) return &t;
    return nullptr;
}

constexpr const TAction* FindAction(char c) {
    for (const TAction& a : Actions)
        if (a.C == c) return &a;
    return nullptr;
}

} // namespace check::language
