// The read position: the one cursor that every step reading a rule text advances. It
// knows the start of its text so that no step reads before the start or past the end.
#pragma once

#include <cstddef>

// Section end: the end of the text or one of "&", ":" and "|". A card pattern runs from
// the read position to the next section end.
inline bool IsSectionEnd(char c) {
    return c == '\0' || c == '&' || c == ':' || c == '|';
}

struct TReadPos {
    const char* Start = nullptr; // the text; nullptr for an absent text
    const char* At = nullptr;    // the read position, from Start up to its terminating zero

    TReadPos() = default;
    explicit TReadPos(const char* text) : Start(text), At(text) {}
    char Peek() const { return At ? *At : '\0'; }
    // The character after the one at the read position; '\0' at the end of the text, so
    // that looking one ahead never reads past the terminating zero.
    char PeekNext() const { return AtEnd() ? '\0' : At[1]; }
    bool AtEnd() const { return At == nullptr || *At == '\0'; }
    // Moves on by one character, never past the end of the text.
    void Skip() {
        if (!AtEnd()) ++At;
    }
    // Moves back by n characters; false (and no move) when that would go before Start.
    bool StepBack(std::size_t n) {
        if (At == nullptr || std::size_t(At - Start) < n) return false;
        At -= n;
        return true;
    }
    // Moves forward to the next section end (not past it).
    void SkipToSectionEnd() {
        if (At == nullptr) return;
        while (!IsSectionEnd(*At)) ++At;
    }
    // Moves forward to the next c, or to the end of the text, and past the c if there is one.
    void SkipPast(char c) {
        if (At == nullptr) return;
        while (*At != '\0' && *At != c) ++At;
        Skip();
    }
};
