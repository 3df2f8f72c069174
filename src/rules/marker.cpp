// The empty-pile marker: the picture an empty pile shows, chosen by a quick look at the
// first characters of its texts rather than by evaluating its rules.
#include "model/pile.h"

namespace {

constexpr int16_t MarkerRankBase = 53; // 53..65: a rank of any suit
constexpr int16_t MarkerPlain = 75;    // the plain empty pile
constexpr int16_t MarkerClick = 76;    // clicking the empty pile does something
constexpr int16_t MarkerComplex = 77;  // a drop rule that is no single simple test
constexpr int16_t MarkerAnyCard = 78;  // any card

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
int16_t TPile::EmptyPileMarker() {
    if (DropRule == nullptr) {
        if (TakeRule != nullptr || ClickActions == nullptr) return MarkerPlain;
        for (const char* p = ClickActions;;) {
            if (p[0] == '!' || (p[0] == ':' && p[1] == '<')) return MarkerClick;
            while (*p != '\0' && *p != '|') ++p;
            if (*p == '\0') return MarkerPlain;
            ++p;
        }
    }

    const char* p = AlternativeStartingWith(DropRule, '!');
    if (p == nullptr) return MarkerPlain;
    // The "!" and the character after it, normally the ":" ending the pile pattern; a
    // lone "!" at the end of the text has nothing after it to pass.
    if (p[1] == '\0') return MarkerComplex;
    p += 2;
    if (*p == '[') {
        while (*p != '\0' && *p != ']') ++p;
        if (*p == ']') ++p;
    }
    int16_t base;
    switch (*p) {
    case 'H':
        base = 0;
        break;
    case 'C':
        base = 13;
        break;
    case 'D':
        base = 26;
        break;
    case 'S':
        base = 39;
        break;
    case 'X':
        base = MarkerRankBase - 1;
        break;
    default:
        return MarkerComplex;
    }
    ++p;
    int16_t marker;
    switch (*p) {
    case 'A':
        marker = int16_t(base + 1);
        break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        marker = int16_t(base + (*p - '0'));
        break;
    case '0':
    case 'T':
        marker = int16_t(base + 10);
        break;
    case 'J':
        marker = int16_t(base + 11);
        break;
    case 'Q':
        marker = int16_t(base + 12);
        break;
    case 'K':
        marker = int16_t(base + 13);
        break;
    case 'X':
        marker = MarkerAnyCard;
        break;
    case '(': {
        TReadPos pos(DropRule);
        pos.At = p + 1;
        uint16_t count = 0;
        int16_t sign = 0;
        TPile* pile = ResolvePileRef(pos, count, sign);
        if (pile == nullptr || pile->Top == nullptr || pos.Peek() != ')') return MarkerComplex;
        marker = int16_t(base + RankIndex(pile->Top->ChainBottom()->Code) + 1);
        p = pos.At; // on the ")"
        break;
    }
    default:
        return MarkerComplex;
    }
    ++p;
    return EndsSimpleTest(*p) ? marker : MarkerComplex;
}
