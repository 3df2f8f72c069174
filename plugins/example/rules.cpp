// An example rule-function plug-in: three predicates that the fixed letters of a card
// test cannot say. Name them under [FUNCTIONS] of the main definition file:
//
//     [FUNCTIONS]
//     ITEM1=rules.so,COLOUR,WITHIN,PARITY
//
// COLOUR(R) / COLOUR(B)   suit position: the card is red (hearts, diamonds) / black
//                          (clubs, spades). "@COLOUR(R)X" takes any red card, also onto
//                          an empty pile, where "O" would need a previous card.
// WITHIN(N)                rank position: the rank differs from the previous card's by
//                          1 to N. WITHIN(NW) counts around the corner, so that the king
//                          and the ace are neighbours. False without a previous card.
//                          "X@WITHIN(1)" is one up or one down.
// PARITY(E) / PARITY(O)    rank position: the rank, counted ace 1 .. king 13, is even /
//                          odd. PARITY(S) / PARITY(D): of the same / a different parity
//                          than the previous card's (false without a previous card).
//
// Every predicate answers false for an argument text it does not understand.
#include "davav/plugin.h"

namespace {

// The leading decimal number of text, and where it stops.
int LeadingNumber(const char*& text) {
    int n = 0;
    while (*text >= '0' && *text <= '9' && n < 1000) n = n * 10 + (*text++ - '0');
    return n;
}

} // namespace

DAVAV_RULE_FUNCTION(COLOUR) {
    (void)prev;
    if (cur < 0 || cur > 3) return 0;
    const bool red = cur % 2 == 0;
    if (args[0] == 'R' && args[1] == '\0') return red;
    if (args[0] == 'B' && args[1] == '\0') return !red;
    return 0;
}

DAVAV_RULE_FUNCTION(WITHIN) {
    if (prev < 0 || cur < 0) return 0;
    const char* p = args;
    const int limit = LeadingNumber(p);
    const bool around = p[0] == 'W' && p[1] == '\0';
    if (p == args || (!around && p[0] != '\0')) return 0;
    int distance = cur > prev ? cur - prev : prev - cur;
    if (around && 13 - distance < distance) distance = 13 - distance;
    return distance >= 1 && distance <= limit;
}

DAVAV_RULE_FUNCTION(PARITY) {
    if (cur < 0 || args[0] == '\0' || args[1] != '\0') return 0;
    const bool odd = (cur + 1) % 2 == 1;
    switch (args[0]) {
    case 'E':
        return !odd;
    case 'O':
        return odd;
    case 'S':
        return prev >= 0 && (prev + 1) % 2 == (cur + 1) % 2;
    case 'D':
        return prev >= 0 && (prev + 1) % 2 != (cur + 1) % 2;
    default:
        return 0;
    }
}
