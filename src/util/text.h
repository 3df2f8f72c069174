// Shared text helpers: the tokenizer, the decimal reader, integer conversions.
#pragma once
#include <cstdint>
#include <string>

namespace util {

// Tokenize(text, sep, cursor): called with a text to start, or with nullptr to go on from
// *cursor. Returns the next piece, or nullptr at the end of the text. Writes '\0' over the
// separator that ends a piece and leaves *cursor behind it. An empty piece between two
// separators is returned as ""; a separator at the very end adds no piece. With sep == '\0'
// the whole rest of the text is one piece.
char* Tokenize(char* text, char sep, char** cursor);

// Reads the digits 0..9 at p into an unsigned 16-bit number (value * 10 + digit, wrapping)
// and moves p past them. No digit gives 0 and leaves p in place.
uint16_t ReadDecimal(const char*& p);

// Decimal text of n: no leading zeros or blanks, a leading '-' when negative.
std::string IntToText(int32_t n);

// The whole text as an integer: leading blanks and one sign allowed, then digits, then
// nothing else (trailing blanks allowed). Anything else, and nullptr, gives 0. Overflow
// wraps in 32 bits.
int32_t TextToInt(const char* text);

inline int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}

// Upper-cases a-z only; every other byte stays.
inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Compares without regard to the case of a-z.
bool EqualNoCase(const std::string& a, const std::string& b);

// The text with a-z upper-cased, every other byte as it is.
std::string UpperAscii(std::string text);

} // namespace util
