// The rule-function registry of one game set: the named predicates that rule texts call as
// "@" NAME "(" ARGS ")", the four built-in ones and those of the plug-ins named under
// [FUNCTIONS] in the set's main definition file. Whoever loads a game set owns its
// registry (the program, a tool, a test) and points every table that plays one of its
// games at it (TTable::Functions), as a Lua state owns its libraries; a table without one
// calls nothing. Two registries, and so two game sets, live side by side in one process.
#pragma once
#include "davav/plugin.h"
#include "platform/module.h"
#include "rules/readpos.h"

#include <cstdint>
#include <string>
#include <vector>

class TPile;

using TRuleFunction = DavavRuleFunction;

constexpr int MaxRuleFunctions = 100; // entries of a registry, built-ins included
constexpr int MaxRuleModules = 32;    // plug-ins named under [FUNCTIONS]
constexpr int MaxRuleNameLength = 32; // characters of a called name
constexpr int MaxRuleArgsLength = 65; // characters of a call's argument text
constexpr int RuleItemCapacity = 256; // characters of one [FUNCTIONS] ITEMn value

class TRuleRegistry {
  public:
    TRuleRegistry() = default;
    // Forgets the entries, then releases the plug-ins, the last loaded first.
    ~TRuleRegistry();
    TRuleRegistry(const TRuleRegistry&) = delete;
    TRuleRegistry& operator=(const TRuleRegistry&) = delete;

    // Enters a function under a copy of name, directly after the last entry whose name is
    // less than or equal to it (byte order), so that of equal names the first added
    // answers. False when the registry is full, the name is null or empty, or fn is null.
    bool Add(const char* name, TRuleFunction fn);

    // Enters the built-in predicates "SUM", "MATCH", "AFTER" and "NEXT", in this order.
    void AddBuiltins();

    // Keeps a plug-in that this registry's entries may point into, in its place among
    // those of [FUNCTIONS] (a failure code keeps the place too); false past MaxRuleModules.
    bool KeepModule(HMODULE module);

    // The function of the first added entry named exactly name; nullptr when none is.
    TRuleFunction Find(const char* name) const;

    int Count() const { return int(Entries.size()); }
    const char* Name(int index) const; // nullptr outside 0..Count()-1
    int ModuleCount() const { return int(Modules.size()); }

  private:
    struct TEntry {
        std::string Name;
        TRuleFunction Fn = nullptr;
    };
    std::vector<TEntry> Entries;  // sorted by name
    std::vector<HMODULE> Modules; // in the order of their items
};

// Fills registry as the program does at start-up: the built-ins, then the plug-ins of
// [FUNCTIONS] ITEM1, ITEM2, ... of mainFile (up to the first missing or empty item, or 32
// items; a plug-in that does not load still takes its place; an item's names are entered
// up to the first one that is empty, not exported, or refused by a full registry). Always
// true.
bool LoadRuleFunctions(TRuleRegistry& registry, const std::string& mainFile);

// Reads a call "@" NAME "(" ARGS ")" at pos (on the "@" or on the name's first letter),
// upper-casing a-z of the name and the arguments, and returns the answer of the function
// the registry of owner's table holds under that name; false when it holds none, and
// when the table has no registry. pos is left on the ")". A call cut short by the end of
// the text (no "(" or no ")") is false with pos at the end; a name longer than
// MaxRuleNameLength or arguments longer than MaxRuleArgsLength are read to their end but
// the call is false.
bool CallRuleFunction(const TPile& owner, TReadPos& pos, int16_t prev, int16_t cur);

// The same call on a registry of its own (none: no function).
bool CallRuleFunction(const TRuleRegistry* registry, TReadPos& pos, int16_t prev, int16_t cur);

// The explain mode (rules/explain.h): a call read at e.At, on its "@"; its name against the
// registry of the game's table. False when it tells an error.
class TExplain;
bool ExplainCall(TExplain& e);

// The value the built-ins give a character of their argument text: -1..12 (H A 1: 0,
// C 2: 1, D 3: 2, S 4: 3, 5..9: 4..8, T 0: 9, J 10, Q 11, K 12, anything else -1).
int16_t CharValue(char c);
