/* Rule-function plug-ins for Davav.
 *
 * A plug-in is a shared object that exports predicates which rule texts call as
 * "@" NAME "(" ARGS ")" in the suit or the rank position of a card test. It is named,
 * with the names of its predicates, in the [FUNCTIONS] section of the main definition
 * file:
 *
 *     [FUNCTIONS]
 *     ITEM1=rules.so,COLOUR,WITHIN
 *
 * Rule texts look names up in upper case, so export every predicate under an upper-case
 * name; a name with lower-case letters is entered but can never be called.
 *
 * A predicate gets:
 *   args  the argument text of the call, upper-cased (a-z only), at most 65 characters,
 *         zero-terminated; valid only during the call;
 *   prev  the value of the previous card, or -1 when there is none (also when it lies
 *         face down);
 *   cur   the value of the card being tested.
 * Values are suit indexes in the suit position (0 hearts, 1 clubs, 2 diamonds, 3 spades)
 * and rank indexes in the rank position (0 ace, 1 two, ... 9 ten, 10 jack, 11 queen,
 * 12 king). It answers nonzero for true. It is called on the program's one thread, in
 * the middle of a rule check, and must not keep args.
 *
 * Write each predicate with DAVAV_RULE_FUNCTION, which gives it C linkage and default
 * visibility (so that it is exported also when the plug-in is built with
 * -fvisibility=hidden):
 *
 *     DAVAV_RULE_FUNCTION(WITHIN) { ... use args, prev, cur ... }
 */
#ifndef DAVAV_PLUGIN_H
#define DAVAV_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
#define DAVAV_EXTERN_C extern "C"
#else
#define DAVAV_EXTERN_C
#endif

#define DAVAV_EXPORT __attribute__((visibility("default")))

/* The form of every rule function, the built-in ones included. */
typedef uint8_t (*DavavRuleFunction)(const char* args, int16_t prev, int16_t cur);

/* Defines an exported rule function NAME(args, prev, cur). */
#define DAVAV_RULE_FUNCTION(NAME)                                                                  \
    DAVAV_EXTERN_C DAVAV_EXPORT uint8_t NAME(const char* args, int16_t prev, int16_t cur)

#endif
