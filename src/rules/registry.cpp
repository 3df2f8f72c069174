#include "rules/registry.h"

#include "model/card.h"
#include "model/table.h"
#include "rules/explain.h"
#include "util/text.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// The built-in predicates. prev and cur are suit or rank indexes (-1: no previous card).

// "SUM" N: the values counted from one add up to N; alone, the card's own value is N.
uint8_t Sum(const char* args, int16_t prev, int16_t cur) {
    const uint16_t n = util::ReadDecimal(args);
    return int(prev) + int(cur) == int(n) - 2;
}

// "MATCH" xy...: some pair (x, y) has x of value prev and y of value cur, a character
// without a value standing for anything.
uint8_t Match(const char* args, int16_t prev, int16_t cur) {
    for (const char* p = args; p[0] != '\0' && p[1] != '\0'; p += 2) {
        const int16_t x = CharValue(p[0]), y = CharValue(p[1]);
        if ((x == -1 || x == prev) && (y == -1 || y == cur)) return 1;
    }
    return 0;
}

// "AFTER" sequence: a character of value prev comes before the first one of value cur.
uint8_t After(const char* args, int16_t prev, int16_t cur) {
    bool seen = false;
    for (const char* p = args; *p != '\0'; ++p) {
        const int16_t v = CharValue(*p);
        if (v == prev)
            seen = true;
        else if (v == cur)
            return seen;
    }
    return 0;
}

// "NEXT" sequence: the first character of value prev is directly followed by one of
// value cur.
uint8_t Next(const char* args, int16_t prev, int16_t cur) {
    for (const char* p = args; *p != '\0'; ++p)
        if (CharValue(*p) == prev) return p[1] != '\0' && CharValue(p[1]) == cur;
    return 0;
}

struct TBuiltin {
    const char* Name;
    TRuleFunction Fn;
};

// In the order they are entered.
constexpr TBuiltin Builtins[] = {
    {"SUM", Sum},
    {"MATCH", Match},
    {"AFTER", After},
    {"NEXT", Next},
};

} // namespace

TRuleRegistry::~TRuleRegistry() {
    // Entries point into the modules: forget them before the code goes.
    Entries.clear();
    while (!Modules.empty()) {
        const HMODULE module = Modules.back();
        Modules.pop_back();
        if (module >= HINSTANCE_ERROR) FreeLibrary(module);
    }
}

bool TRuleRegistry::Add(const char* name, TRuleFunction fn) {
    if (Count() >= MaxRuleFunctions || name == nullptr || name[0] == '\0' || fn == nullptr)
        return false;
    // strcmp compares as unsigned bytes; a prefix sorts before the longer name.
    auto at = Entries.end();
    while (at != Entries.begin() && std::strcmp((at - 1)->Name.c_str(), name) > 0) --at;
    Entries.insert(at, TEntry{name, fn});
    return true;
}

void TRuleRegistry::AddBuiltins() {
    for (const TBuiltin& b : Builtins) Add(b.Name, b.Fn);
}

bool TRuleRegistry::KeepModule(HMODULE module) {
    if (ModuleCount() >= MaxRuleModules) return false;
    Modules.push_back(module);
    return true;
}

TRuleFunction TRuleRegistry::Find(const char* name) const {
    size_t i = 0;
    while (i < Entries.size() && std::strcmp(Entries[i].Name.c_str(), name) < 0) ++i;
    return i < Entries.size() && Entries[i].Name == name ? Entries[i].Fn : nullptr;
}

const char* TRuleRegistry::Name(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return Entries[size_t(index)].Name.c_str();
}

namespace {

// Reads the characters up to stop into out (at most max of them, upper-cased), and
// leaves pos on stop. False when the text ends first (pos is then at the end) or when
// there were more than max characters.
bool ReadCallPart(TReadPos& pos, char stop, char* out, int max) {
    int n = 0;
    bool fits = true;
    while (!pos.AtEnd() && pos.Peek() != stop) {
        if (n < max)
            out[n++] = util::UpperAscii(pos.Peek());
        else
            fits = false;
        pos.Skip();
    }
    out[n] = '\0';
    return fits && !pos.AtEnd();
}

} // namespace

// call -> ["@"] NAME "(" ARGS ")"
bool CallRuleFunction(const TRuleRegistry* registry, TReadPos& pos, int16_t prev, int16_t cur) {
    if (pos.Peek() == '@') pos.Skip();
    char name[MaxRuleNameLength + 1];
    char args[MaxRuleArgsLength + 1];
    const bool nameFits = ReadCallPart(pos, '(', name, MaxRuleNameLength);
    if (pos.AtEnd()) return false;
    pos.Skip(); // the "("
    // The arguments are read also after an overlong name, so that pos ends on the ")".
    if (!ReadCallPart(pos, ')', args, MaxRuleArgsLength) || !nameFits || !registry) return false;
    const TRuleFunction fn = registry->Find(name);
    return fn && fn(args, prev, cur) != 0;
}

bool CallRuleFunction(const TPile& owner, TReadPos& pos, int16_t prev, int16_t cur) {
    return CallRuleFunction(owner.Table ? owner.Table->Functions : nullptr, pos, prev, cur);
}

// call -> "@" NAME "(" ARGS ")"
// Where the engine skips a pattern it has stopped matching, or an alternative that failed,
// it takes "&", ":" and "|" for the end, also inside a call: a call holds none of them.
bool ExplainCall(TExplain& e) {
    const std::string_view text = e.Text;
    const size_t at = e.At;
    const size_t open = text.find('(', at + 1);
    const size_t nameEnd = open == std::string_view::npos ? text.size() : open;
    for (size_t i = at + 1; i < nameEnd; ++i)
        if (IsSectionEnd(text[i]))
            return e.Fail(at, i + 1, "'@' call without '(' before the end of its pattern");
    if (open == std::string_view::npos) return e.Fail(at, text.size(), "'@' call without '('");
    std::string name(text.substr(at + 1, open - at - 1));
    for (char& c : name) c = util::UpperAscii(c);
    if (name.empty()) return e.Fail(at, open + 1, "'@' call without a name");
    const size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos)
        return e.Fail(at, text.size(), "'@' call not closed by ')'");
    for (size_t i = open + 1; i < close; ++i)
        if (IsSectionEnd(text[i]))
            return e.Fail(at, close + 1,
                          "'&', ':' or '|' in a call's arguments ends the pattern there");
    if (name.size() > size_t(MaxRuleNameLength))
        return e.Fail(at, close + 1,
                      "rule function name longer than " + util::IntToText(MaxRuleNameLength) +
                          " characters: the call never holds");
    if (close - open - 1 > size_t(MaxRuleArgsLength))
        return e.Fail(at, close + 1,
                      "call arguments longer than " + util::IntToText(MaxRuleArgsLength) +
                          " characters: the call never holds");
    const TRuleRegistry* functions = e.Table.Functions;
    if (!functions || !functions->Find(name.c_str()))
        return e.Fail(at, close + 1,
                      "no rule function " + name + ": neither built in nor named in [FUNCTIONS]");
    e.At = close + 1;
    return true;
}

namespace {

// One table for both positions: a suit letter has its suit index, a rank character its
// rank index (the card alphabet of model/card.h), so that "H", "A" and "1" are all 0.
constexpr std::array<int8_t, 256> MakeCharValues() {
    std::array<int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int suit = SuitOfLetter(char(c));
        values[size_t(c)] = int8_t(suit >= 0 ? suit : RankOfLetter(char(c)));
    }
    return values;
}

constexpr std::array<int8_t, 256> CharValues = MakeCharValues();

} // namespace

int16_t CharValue(char c) {
    return CharValues[uint8_t(c)];
}
