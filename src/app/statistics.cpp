#include "app/statistics.h"

#include "app/userfiles.h"
#include "platform/profile.h"
#include "util/text.h"

#include <climits>
#include <sys/stat.h>
#include <utility>

namespace {

// The file's own section; games are sections named "Game " and the game's name, so that no
// game's name can meet it.
constexpr const char* FileSection = "Statistics";
constexpr const char* GamePrefix = "Game ";
constexpr const char* Version = "1";
constexpr int ValueCapacity = 80;

std::string SectionOf(const std::string& game) {
    return GamePrefix + game;
}

// A count as written, or fallback: anything but a whole number from 0 up is none.
int ReadCount(const std::string& section, const char* key, int fallback, const std::string& file) {
    const std::string text = profile::ReadString(section.c_str(), key, "", ValueCapacity, file);
    if (text.empty()) return fallback;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return fallback;
    }
    return int(value);
}

// One more, but never past the largest count an int holds.
void CountOne(int& n) {
    if (n < INT_MAX) ++n;
}

} // namespace

TGameRecord TStatistics::Read(const std::string& game) const {
    const std::string section = SectionOf(game);
    TGameRecord r;
    if (TooLarge()) return r;
    r.Played = ReadCount(section, "Played", 0, File);
    r.Won = ReadCount(section, "Won", 0, File);
    r.WonClean = ReadCount(section, "WonClean", 0, File);
    r.Streak = ReadCount(section, "Streak", 0, File);
    r.BestStreak = ReadCount(section, "BestStreak", 0, File);
    r.BestSeconds = ReadCount(section, "BestSeconds", -1, File);
    r.FewestMoves = ReadCount(section, "FewestMoves", -1, File);
    // What cannot be so (more wins than deals) is read as far as it makes sense.
    if (r.Won > r.Played) r.Played = r.Won;
    if (r.WonClean > r.Won) r.WonClean = r.Won;
    if (r.BestStreak < r.Streak) r.BestStreak = r.Streak;
    return r;
}

std::vector<std::string> TStatistics::Games() const {
    std::vector<std::string> games;
    if (TooLarge()) return games;
    for (const std::string& section : profile::ReadSections(File)) {
        if (section.size() > std::string(GamePrefix).size() &&
            util::EqualNoCase(section.substr(0, 5), GamePrefix))
            games.push_back(section.substr(5));
    }
    return games;
}

bool TStatistics::TooLarge() const {
    struct stat info {};
    return stat(File.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size > MaxStatisticsFile;
}

void TStatistics::Notice(bool& told, const std::string& text) {
    if (told) return;
    told = true;
    Pending += (Pending.empty() ? "" : "\n\n") + text;
}

std::string TStatistics::TakeNotice() {
    return std::exchange(Pending, std::string());
}

// Reads the game's record, changes it and writes it back, all under the file's lock, in
// one replacement of the file.
template <class Change> bool TStatistics::Update(const std::string& game, Change change) {
    // A fresh account has no data folder yet.
    MakeFolder(File.substr(0, File.find_last_of('/') + 1));
    const profile::TUpdateLock lock(File);
    if (TooLarge()) {
        const std::string moved = MoveAside(File, "too-large");
        Notice(ToldMoved,
               "The statistics file " + File + " is larger than any this program " + "writes. " +
                   (moved.empty()
                        ? "It is left as it is and deals are not counted."
                        : "It is kept as " + moved + " and the statistics begin afresh."));
        if (moved.empty()) return false;
    }
    TGameRecord r = Read(game);
    change(r);
    auto count = [](int n) { return n < 0 ? std::string() : util::IntToText(n); };
    const std::string section = SectionOf(game);
    std::vector<profile::TEdit> edits;
    // The file's version mark, unless a version has put its own there.
    if (profile::ReadString(FileSection, "Version", "", ValueCapacity, File).empty())
        edits.push_back({FileSection, "Version", Version});
    edits.push_back({section, "Played", count(r.Played)});
    edits.push_back({section, "Won", count(r.Won)});
    edits.push_back({section, "WonClean", count(r.WonClean)});
    edits.push_back({section, "Streak", count(r.Streak)});
    edits.push_back({section, "BestStreak", count(r.BestStreak)});
    edits.push_back({section, "BestSeconds", count(r.BestSeconds)});
    edits.push_back({section, "FewestMoves", count(r.FewestMoves)});
    if (profile::WriteEdits(edits, File)) return true;
    Notice(ToldWrite, "The statistics cannot be written to " + File + ": " + WhyNotWritten(File) +
                          ". Deals are not counted until they can be.");
    return false;
}

bool TStatistics::DealStarted(const std::string& game) {
    return Update(game, [](TGameRecord& r) { CountOne(r.Played); });
}

bool TStatistics::DealWon(const std::string& game, int seconds, int moves, bool clean) {
    return Update(game, [&](TGameRecord& r) {
        CountOne(r.Won);
        if (clean) CountOne(r.WonClean);
        CountOne(r.Streak);
        if (r.Streak > r.BestStreak) r.BestStreak = r.Streak;
        if (r.BestSeconds < 0 || seconds < r.BestSeconds) r.BestSeconds = seconds;
        if (r.FewestMoves < 0 || moves < r.FewestMoves) r.FewestMoves = moves;
    });
}

bool TStatistics::DealLost(const std::string& game) {
    return Update(game, [](TGameRecord& r) { r.Streak = 0; });
}

bool TStatistics::Reset(const std::string& game) {
    return Update(game, [](TGameRecord& r) { r = TGameRecord{}; });
}

bool TStatistics::ResetAll() {
    bool ok = true;
    for (const std::string& game : Games()) ok = Reset(game) && ok;
    return ok;
}
