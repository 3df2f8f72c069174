// The rule-function registry: the named predicates that rule texts call as
// "@" NAME "(" ARGS ")", the four built-in ones and those of plug-ins named under
// [FUNCTIONS] in the main definition file. One registry for the whole run, filled at
// start-up and emptied at shutdown; everything runs on the window thread.
#pragma once
#include "davav/plugin.h"
#include "rules/readpos.h"

#include <cstdint>
#include <string>

using TRuleFunction = DavavRuleFunction;

constexpr int MaxRuleFunctions = 100; // entries of the registry, built-ins included
constexpr int MaxRuleModules = 32;    // plug-ins named under [FUNCTIONS]
constexpr int MaxRuleNameLength = 32; // characters of a called name
constexpr int MaxRuleArgsLength = 65; // characters of a call's argument text
constexpr int RuleItemCapacity = 256; // characters of one [FUNCTIONS] ITEMn value

// Enters a function under a copy of name, directly after the last entry whose name is
// less than or equal to it (byte order), so that of equal names the first added answers.
// False when the registry is full, the name is null or empty, or fn is null.
bool AddRuleFunction(const char* name, TRuleFunction fn);

// Enters the built-in predicates "SUM", "MATCH", "AFTER" and "NEXT", in this order.
void AddBuiltinRuleFunctions();

// Fills the registry at start-up: the built-ins, then the plug-ins of [FUNCTIONS] ITEM1,
// ITEM2, ... of mainFile (up to the first missing or empty item, or 32 items; a plug-in
// that does not load still takes its place; an item's names are entered up to the first
// one that is empty, not exported, or refused by a full registry). Always true.
bool LoadRuleFunctions(const std::string& mainFile);

// Empties the registry at shutdown and releases the plug-ins, the last loaded first.
void FreeRuleFunctions();

// Empties the registry without touching any module (tests and tools that fill it by hand).
void ClearRuleFunctions();

// Reads a call "@" NAME "(" ARGS ")" at pos (on the "@" or on the name's first letter),
// upper-casing a-z of the name and the arguments, and returns the answer of the first
// added entry of that name; false when no entry has it. pos is left on the ")".
// A call cut short by the end of the text (no "(" or no ")") is false with pos at the
// end; a name longer than MaxRuleNameLength or arguments longer than MaxRuleArgsLength
// are read to their end but the call is false.
bool CallRuleFunction(TReadPos& pos, int16_t prev, int16_t cur);

// The value the built-ins give a character of their argument text: -1..12 (H A 1: 0,
// C 2: 1, D 3: 2, S 4: 3, 5..9: 4..8, T 0: 9, J 10, Q 11, K 12, anything else -1).
int16_t CharValue(char c);

// What the registry holds, for tests and the tools.
int RuleFunctionCount();
const char* RuleFunctionName(int index); // nullptr outside 0..count-1
int RuleModuleCount();
