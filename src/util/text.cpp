#include "util/text.h"

namespace util {

char* Tokenize(char* text, char sep, char** cursor) {
    char* p = text ? text : *cursor;
    if (p == nullptr || *p == '\0') {
        *cursor = p;
        return nullptr;
    }
    char* piece = p;
    if (sep != '\0') {
        while (*p != '\0' && *p != sep) ++p;
        if (*p == sep) {
            *p = '\0';
            *cursor = p + 1;
            return piece;
        }
    } else {
        while (*p != '\0') ++p;
    }
    *cursor = p;
    return piece;
}

uint16_t ReadDecimal(const char*& p) {
    uint16_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = uint16_t(value * 10 + (*p - '0'));
        ++p;
    }
    return value;
}

std::string IntToText(int32_t n) {
    return std::to_string(n);
}

int32_t TextToInt(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10u + uint32_t(*p++ - '0');
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0') return 0;
    return int32_t(negative ? 0u - value : value);
}

std::string UpperAscii(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

} // namespace util
