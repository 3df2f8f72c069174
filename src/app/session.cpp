#include "app/session.h"

#include "app/userfiles.h"
#include "model/saved.h"
#include "model/table.h"
#include "platform/profile.h"
#include "util/text.h"

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr const char* KeptSection = "Deal";
// A kept deal is a few hundred kilobytes at most (its journal is bounded); a larger file is
// none that this program wrote, and is not read.
constexpr long MaxKeptFile = 2 * long(MaxSavedValue);
// At most this much time is counted for a deal: a kept count beyond it is no real one.
constexpr int32_t MaxDealSeconds = 10 * 365 * 24 * 3600;

} // namespace

TDealSession::TDealSession(const std::string& folder)
    : KeptFile(folder.empty() ? "" : folder + "deal.ini"),
      Stats(folder.empty() ? "" : folder + "statistics.ini") {
    if (folder.empty())
        Notice("There is no home folder: statistics and the deal left at exit are not kept.");
}

void TDealSession::Notice(const std::string& text) {
    Notices.push_back(text);
}

std::vector<std::string> TDealSession::TakeNotices() {
    if (std::string stats = Stats.TakeNotice(); !stats.empty()) Notices.push_back(stats);
    return std::exchange(Notices, {});
}

void TDealSession::Begin(const std::string& game) {
    GiveUp();
    Name = game;
    Running = Done = false;
    Elapsed = {};
    Since = TClock::now();
}

void TDealSession::GiveUp() {
    if (Running && !Done && !Name.empty() && !Stats.Path().empty()) Stats.DealLost(Name);
    Running = false;
}

void TDealSession::Acted(const TTable& table) {
    if (Running || Done || table.Moves == 0 || Name.empty()) return;
    Running = true;
    Elapsed = {};
    Since = TClock::now();
    if (!Stats.Path().empty()) Stats.DealStarted(Name);
}

void TDealSession::Won(const TTable& table) {
    if (Done || Name.empty()) return;
    // A deal won by its first move starts and ends at once.
    if (!Running) Acted(table);
    const int seconds = Seconds();
    Done = true;
    if (!Paused) Elapsed += TClock::now() - Since;
    if (!Stats.Path().empty()) Stats.DealWon(Name, seconds, table.Moves, !table.Assisted);
}

void TDealSession::Pause() {
    if (Paused) return;
    if (Running && !Done) Elapsed += TClock::now() - Since;
    Paused = true;
}

void TDealSession::Resume() {
    if (!Paused) return;
    Paused = false;
    Since = TClock::now();
}

int TDealSession::Seconds() const {
    if (!Running) return 0;
    TClock::duration total = Elapsed;
    if (!Done && !Paused) total += TClock::now() - Since;
    return int(std::chrono::duration_cast<std::chrono::seconds>(total).count());
}

void TDealSession::KeepAtExit(const TTable& table) {
    if (KeptFile.empty() || !Running || Done || table.GameName != Name) return;
    auto cannot = [&](const std::string& why) {
        if (!ToldKeep)
            Notice("The deal cannot be kept for the next start in " + KeptFile + ": " + why + ".");
        ToldKeep = true;
    };
    struct stat info {};
    if (lstat(KeptFile.c_str(), &info) == 0) {
        const std::string moved = MoveAside(KeptFile, "earlier");
        if (moved.empty()) return cannot("another deal is kept there");
        Notice("The deal that was kept before is kept as " + moved + ".");
    }
    TSavedValues values = SaveDeal(table);
    values.emplace_back("Seconds", util::IntToText(Seconds()));
    MakeFolder(KeptFile.substr(0, KeptFile.find_last_of('/') + 1));
    if (!profile::WriteStrings(KeptSection, values, KeptFile)) cannot(WhyNotWritten(KeptFile));
}

bool TDealSession::ResumeKept(TTable& table) {
    if (KeptFile.empty()) return false;
    struct stat info {};
    if (lstat(KeptFile.c_str(), &info) != 0) return false; // none kept
    std::string refusal;
    bool resumed = false;
    if (!S_ISREG(info.st_mode)) {
        refusal = "it is no regular file";
    } else if (info.st_size > MaxKeptFile) {
        refusal = "it is larger than any this program writes";
    } else {
        profile::FlushCache();
        auto read = [&](const std::string& key) {
            return profile::ReadString(KeptSection, key.c_str(), "", int(MaxSavedValue), KeptFile);
        };
        resumed = LoadDeal(table, read, &refusal);
        if (resumed) {
            Name = table.GameName;
            Running = table.Moves > 0;
            Done = false;
            const int32_t seconds = util::TextToInt(read("Seconds").c_str());
            Elapsed = std::chrono::seconds(seconds < 0 ? 0 : util::Min(seconds, MaxDealSeconds));
            Since = TClock::now();
        }
    }
    if (resumed) {
        std::remove(KeptFile.c_str());
    } else {
        const std::string moved = MoveAside(KeptFile, "refused");
        Notice("The deal left unfinished at the last exit cannot be resumed: " + refusal + ". " +
               (moved.empty() ? "It stays in " + KeptFile + "." : "It is kept as " + moved + "."));
    }
    profile::FlushCache();
    return resumed;
}
