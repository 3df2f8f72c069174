#include "specs.h"

#include "language.h"

#include <cstdint>
#include <string_view>

namespace check {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int SuitBase(char c) {
    switch (c) {
    case 'H':
        return 0;
    case 'C':
        return 13;
    case 'D':
        return 26;
    case 'S':
        return 39;
    default:
        return -1;
    }
}

// The rank 1..13 of a rank character; 0 for a character that is none (the deal then
// takes the ace).
int RankValue(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    switch (c) {
    case 'A':
        return 1;
    case '0':
    case 'T':
        return 10;
    case 'J':
        return 11;
    case 'Q':
        return 12;
    case 'K':
        return 13;
    default:
        return 0;
    }
}

uint16_t ReadDigits(std::string_view text, size_t& p) {
    uint16_t n = 0;
    while (p < text.size() && IsDigit(text[p])) n = uint16_t(n * 10 + (text[p++] - '0'));
    return n;
}

} // namespace

std::string CardName(int code) {
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "HCDS";
    if (code < 1 || code > 52) return "?";
    return {ranks[(code - 1) % 13], suits[(code - 1) / 13]};
}

// DealSpec -> { item } end
// end      -> the end of the text | "0" where an item begins
// item     -> [ sign ] ( suit rank | [ count ] )
// sign     -> "-" | "+" | "*"
// A character where an item begins that is none of these is passed over.
TDealReading ReadDealSpec(const std::string& whole) {
    TDealReading reading;
    const std::string_view text(whole.c_str());
    bool warnedPassed = false;
    size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '0') {
            if (p + 1 < text.size())
                reading.Problems.push_back(
                    {TSeverity::Error,
                     "'0' where an item begins ends the deal: the rest is never read" +
                         Near(text.substr(p))});
            break;
        }
        const size_t start = p;
        if (c != '-' && c != '+' && c != '*' && SuitBase(c) < 0 && !IsDigit(c)) {
            if (!warnedPassed)
                reading.Problems.push_back(
                    {TSeverity::Warning,
                     "passed over: neither a sign, a suit letter (H C D S) nor a count" +
                         Near(text.substr(p, 1))});
            warnedPassed = true;
            ++p;
            continue;
        }
        if (c == '-' || c == '+' || c == '*') ++p;
        const int base = p < text.size() ? SuitBase(text[p]) : -1;
        if (base >= 0) {
            ++p;
            int rank = 1;
            if (p >= text.size()) {
                reading.Problems.push_back(
                    {TSeverity::Warning, "suit letter without a rank character deals the ace" +
                                             Near(text.substr(start))});
            } else {
                rank = RankValue(text[p]);
                if (rank == 0) {
                    reading.Problems.push_back(
                        {TSeverity::Warning, "not a rank character: the ace is dealt" +
                                                 Near(text.substr(start, p + 1 - start))});
                    rank = 1;
                }
                ++p;
            }
            reading.Items.push_back({base + rank, 1, std::string(text.substr(start, p - start))});
            continue;
        }
        const uint16_t number = ReadDigits(text, p);
        reading.Items.push_back(
            {0, number < 1 ? 1 : int(number), std::string(text.substr(start, p - start))});
    }
    return reading;
}

namespace {

// The layout reads its numbers in 16 bits: a larger one wraps.
constexpr uint32_t MaxLayoutNumber = 65535;
constexpr size_t MaxLayoutDigits = 5;

// Whether an action text has an alternative whose pile pattern is "!" alone: the one a
// turn limit counts.
bool TurnsOver(std::string_view actions) {
    namespace L = language;
    for (size_t at = 0; at < actions.size();) {
        if (actions[at] == L::NoCard &&
            L::IsSectionEnd(at + 1 < actions.size() ? actions[at + 1] : '\0'))
            return true;
        const size_t bar = actions.find(L::AlternativeBar, at);
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    return false;
}

} // namespace

// LayoutSpec -> x [ direction y { option } ]
// option     -> "M" digits | "m" digits | "R" digits | "V" digits | "I" | "U"
//             | any other character (skipped)
std::vector<TTextProblem> ReadLayoutSpec(const std::string& whole,
                                         const std::string& clickActions) {
    // The options that take a number, and what a missing number makes of them.
    struct TNumbered {
        char Option;
        const char* Missing;
    };
    static constexpr TNumbered numbered[] = {
        {'M', "'M' without a number: the pile takes no card"},
        {'m', nullptr},
        {'R', "'R' without a number: the pile is never turned over"},
        {'V', "'V' without a number: no card is fanned"},
    };
    // The directions that fan.
    static constexpr std::string_view fanning = "RrLlDdUu";

    std::vector<TTextProblem> problems;
    const std::string_view text(whole.c_str());
    size_t p = 0;
    ReadDigits(text, p);
    if (p >= text.size()) return problems;
    const char direction = text[p++];
    ReadDigits(text, p);
    bool warnedSkipped = false;
    while (p < text.size()) {
        const size_t at = p;
        const char option = text[p++];
        const TNumbered* n = nullptr;
        for (const TNumbered& t : numbered)
            if (t.Option == option) n = &t;
        if (!n) {
            if (option != 'I' && option != 'U' && !warnedSkipped) {
                problems.push_back(
                    {TSeverity::Warning,
                     "not an option (M, m, I, U, R, V): skipped" + Near(text.substr(at))});
                warnedSkipped = true;
            }
            continue;
        }
        const size_t digits = p;
        uint32_t value = 0;
        while (p < text.size() && IsDigit(text[p])) value = value * 10 + uint32_t(text[p++] - '0');
        const std::string_view written = text.substr(at, p - at);
        if (p == digits) {
            if (n->Missing) problems.push_back({TSeverity::Warning, n->Missing + Near(written)});
        } else if (p - digits > MaxLayoutDigits || value > MaxLayoutNumber) {
            if (option != 'm')
                problems.push_back(
                    {TSeverity::Error,
                     "number above 65535: the layout reads it modulo 65536" + Near(written)});
        } else if (option == 'V' && value < 2) {
            problems.push_back({TSeverity::Warning,
                                "'V' below 2 fans nothing: the top card lies on the pile's place" +
                                    Near(written)});
        }
        if (option == 'R' && !TurnsOver(clickActions))
            problems.push_back(
                {TSeverity::Warning, "'R' limits nothing: no ClickActions alternative has the pile "
                                     "pattern '!' that turns the pile over" +
                                         Near(written)});
        if (option == 'V' && fanning.find(direction) == std::string_view::npos)
            problems.push_back(
                {TSeverity::Warning,
                 "'V' on a pile that does not fan: it has no effect" + Near(written)});
    }
    return problems;
}

} // namespace check
