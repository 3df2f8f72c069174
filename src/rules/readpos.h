// The read position: the one cursor that every step reading a rule text advances. It
// knows the start of its text so that no step reads before the start or past the end.
#pragma once

struct TReadPos {
    const char* Start = nullptr; // the text; nullptr for an absent text
    const char* At = nullptr;    // the read position, from Start up to its terminating zero

    TReadPos() = default;
    explicit TReadPos(const char* text) : Start(text), At(text) {}
    char Peek() const { return At ? *At : '\0'; }
    bool AtEnd() const { return At == nullptr || *At == '\0'; }
    // Moves on by one character, never past the end of the text.
    void Skip() {
        if (!AtEnd()) ++At;
    }
};
