// Arbitrary bytes as the text of a definition file, read and edited in memory as the
// profile service reads and edits every file (no disk: each input costs only its parse).
// The input is "section\0key\0value\0" followed by the file's bytes (missing pieces are
// empty). Reads the section's keys and values, sets the value, and reads again: nothing may
// crash or read outside a buffer, the value must read back from the edited text and from a
// fresh parse of it, and every byte but the one value (or the added lines) must stay.
#include "platform/profile.h"
#include "platform/profiletext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Piece(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* stop = static_cast<const uint8_t*>(memchr(p, 0, size_t(end - p)));
    if (!stop) stop = end;
    std::string s(reinterpret_cast<const char*>(p), size_t(stop - p));
    p = stop < end ? stop + 1 : end;
    return s;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__);                      \
            abort();                                                                               \
        }                                                                                          \
    } while (0)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using profile::TProfileText;
    using profile::Trim;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    const std::string section = Piece(p, end);
    const std::string key = Piece(p, end);
    const std::string value = Piece(p, end);
    const std::string before(reinterpret_cast<const char*>(p), size_t(end - p));
    TProfileText text(before);
    (void)text.Sections();

    // Every key of the section reads, within its capacity.
    const std::vector<std::string> keys = text.Keys(section, 1 << 20);
    std::vector<std::pair<std::string, std::string>> others;
    bool hadKey = false;
    std::string oldValue;
    for (const std::string& k : keys) {
        CHECK(!k.empty());
        const std::string v = text.Read(section, k, "", 1 << 20);
        CHECK(text.Read(section, k, "", 3) == v.substr(0, 3));
        if (SameNoCase(k, std::string(Trim(key)))) {
            hadKey = true;
            oldValue = v;
        } else {
            others.emplace_back(k, v);
        }
    }
    // The lines the tools name hold the same keys and values (the reads know no section of
    // no name).
    const profile::TFileLines lines = text.Lines();
    if (const profile::TSectionLines* s = lines.Section(section); s && !Trim(section).empty()) {
        CHECK(s->Keys.size() == keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            CHECK(s->Keys[i].Name == keys[i]);
            CHECK(s->Keys[i].Line >= 1 && s->Keys[i].Line > s->Line);
            CHECK(s->Keys[i].Value == text.Read(section, keys[i], "", 1 << 20));
        }
    }
    size_t used = 0;
    for (const std::string& k : text.Keys(section, 40)) used += k.size() + 1;
    CHECK(used <= 40);

    // The profile service refuses what CanWrite refuses; the rest is set.
    if (!profile::CanWrite(Trim(section), Trim(key), value)) return 0;
    text.Set(Trim(section), Trim(key), value);
    const std::string after = text.Text();
    // Only one stretch changed: the old value gave way to the new one, or lines were added.
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const size_t removed = before.size() - prefix - suffix;
    if (hadKey) {
        CHECK(removed <= oldValue.size());
    } else {
        CHECK(removed == 0);
    }
    // The value reads back (values lose their surrounding blanks), from the edited text and
    // from a fresh parse of it, and no other key of the section changed.
    const std::string want(Trim(value));
    TProfileText fresh(after);
    for (const TProfileText* t : {&text, &fresh}) {
        CHECK(t->Read(section, key, "", 1 << 20) == want);
        for (const auto& [k, v] : others) CHECK(t->Read(section, k, "", 1 << 20) == v);
    }
    return 0;
}
