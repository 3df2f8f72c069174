// Arbitrary bytes as a definition file. The input is "section\0key\0value\0" followed by
// the file's bytes (missing pieces are empty). Reads the section's keys and values, writes
// the value, and reads again: nothing may crash or read outside a buffer, the write must
// read back, and every byte but the one value (or the added lines) must stay.
#include "platform/profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& File() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/davav-fuzz-profile-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (!dir) abort();
        static std::string folder = dir;
        atexit([] {
            unlink((folder + "/f.ini").c_str());
            rmdir(folder.c_str());
        });
        return std::string(dir) + "/f.ini";
    }();
    return path;
}

std::string Piece(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* stop = static_cast<const uint8_t*>(memchr(p, 0, size_t(end - p)));
    if (!stop) stop = end;
    std::string s(reinterpret_cast<const char*>(p), size_t(stop - p));
    p = stop < end ? stop + 1 : end;
    return s;
}

void Store(const std::string& text) {
    FILE* f = fopen(File().c_str(), "wb");
    if (!f) abort();
    if (!text.empty() && fwrite(text.data(), 1, text.size(), f) != text.size()) abort();
    fclose(f);
}

std::string Load() {
    std::string out;
    FILE* f = fopen(File().c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
    fclose(f);
    return out;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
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
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    const std::string section = Piece(p, end);
    const std::string key = Piece(p, end);
    const std::string value = Piece(p, end);
    const std::string before(reinterpret_cast<const char*>(p), size_t(end - p));
    Store(before);
    const std::string& file = File();

    // Every key of the section reads, within its capacity.
    const std::vector<std::string> keys = profile::ReadKeys(section.c_str(), 1 << 20, file);
    std::vector<std::pair<std::string, std::string>> others;
    bool hadKey = false;
    std::string oldValue;
    for (const std::string& k : keys) {
        CHECK(!k.empty());
        if (k.find('\0') != std::string::npos) continue; // cannot be named through the API
        const std::string v = profile::ReadString(section.c_str(), k.c_str(), "", 1 << 20, file);
        CHECK(profile::ReadString(section.c_str(), k.c_str(), "", 3, file) == v.substr(0, 3));
        if (SameNoCase(k, Trim(key))) {
            hadKey = true;
            oldValue = v;
        } else {
            others.emplace_back(k, v);
        }
    }
    // The lines the tools name hold the same keys and values (the reads know no section of
    // no name).
    profile::TFileLines lines;
    CHECK(profile::ReadLines(file, lines));
    if (const profile::TSectionLines* s = lines.Section(section); s && !Trim(section).empty()) {
        CHECK(s->Keys.size() == keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            CHECK(s->Keys[i].Name == keys[i]);
            CHECK(s->Keys[i].Line >= 1 && s->Keys[i].Line > s->Line);
            if (keys[i].find('\0') == std::string::npos)
                CHECK(s->Keys[i].Value ==
                      profile::ReadString(section.c_str(), keys[i].c_str(), "", 1 << 20, file));
        }
    }
    size_t used = 0;
    for (const std::string& k : profile::ReadKeys(section.c_str(), 40, file)) used += k.size() + 1;
    CHECK(used <= 40);

    if (!profile::WriteString(section.c_str(), key.c_str(), value.c_str(), file)) {
        CHECK(Load() == before); // a refused write leaves the file as it was
        return 0;
    }
    const std::string after = Load();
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
    // The value reads back (values lose their surrounding blanks), from the cache and from
    // a fresh parse, and no other key of the section changed.
    const std::string want = Trim(std::string(value.c_str()));
    for (int pass = 0; pass < 2; ++pass) {
        CHECK(profile::ReadString(section.c_str(), key.c_str(), "", 1 << 20, file) == want);
        for (const auto& [k, v] : others)
            CHECK(profile::ReadString(section.c_str(), k.c_str(), "", 1 << 20, file) == v);
        profile::FlushCache();
    }
    return 0;
}
