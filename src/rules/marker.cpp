#include "rules/marker.h"

#include "model/cells.h"
#include "rules/actions.h"
#include "rules/pattern.h"

namespace {

// The first alternative of text that begins with c, or nullptr.
const char* AlternativeStartingWith(const char* text, char c) {
    for (const char* p = text;;) {
        if (*p == c) return p;
        while (*p != '\0' && *p != '|') ++p;
        if (*p == '\0') return nullptr;
        ++p;
    }
}

bool EndsSimpleTest(char c) {
    return c == '\0' || c == '|' || c == '!' || c == '.' || c == '&';
}

} // namespace

// droprule -> ... "!" any ["[" ... "]"] suit rank end ...
// Only the first alternative that begins with "!" is looked at.
int16_t EmptyPileMarker(const TPile& pile) {
    if (pile.DropRule.empty()) {
        if (!pile.TakeRule.empty() || pile.ClickActions.empty()) return BlankMarker;
        // A stock whose turns are used up is turned over no more: its "!" alternatives
        // are passed over, and they no longer ask for a click.
        const bool usedUp = TurnsUsedUp(pile);
        for (const char* p = pile.ClickActions.c_str();;) {
            if (p[0] == '!' && !(usedUp && IsTurnOver(p))) return ClickMarker;
            if (p[0] == ':' && p[1] == '<') return ClickMarker;
            while (*p != '\0' && *p != '|') ++p;
            if (*p == '\0') return BlankMarker;
            ++p;
        }
    }

    const char* rule = pile.DropRule.c_str();
    const char* p = AlternativeStartingWith(rule, '!');
    if (p == nullptr) return BlankMarker;
    // The "!" and the character after it, normally the ":" ending the pile pattern; a
    // lone "!" at the end of the text has nothing after it to pass.
    if (p[1] == '\0') return ComplexMarker;
    p += 2;
    if (*p == '[') {
        while (*p != '\0' && *p != ']') ++p;
        if (*p == ']') ++p;
    }
    // The marker of one card is its face-up code; X stands for a rank of any suit.
    int16_t base;
    if (const int suit = SuitOfLetter(*p); suit >= 0)
        base = CardCode(suit, 0);
    else if (*p == 'X')
        base = FirstRankMarker;
    else
        return ComplexMarker;
    ++p;
    int16_t marker;
    if (const int rank = RankOfLetter(*p); rank >= 0) {
        marker = int16_t(base + rank);
    } else if (*p == 'X') {
        marker = AnyCardMarker;
    } else if (*p == '(') {
        TReadPos pos(rule);
        pos.At = p + 1;
        uint16_t count = 0;
        int16_t sign = 0;
        TPile* ref = ResolvePileRef(pile, pos, count, sign);
        if (ref == nullptr || ref->Top == nullptr || pos.Peek() != ')') return ComplexMarker;
        marker = int16_t(base + RankIndex(ref->Top->ChainBottom()->Code));
        p = pos.At; // on the ")"
    } else {
        return ComplexMarker;
    }
    ++p;
    return EndsSimpleTest(*p) ? marker : ComplexMarker;
}
