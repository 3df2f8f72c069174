// Where the player's files go: the desktop's base directories, and whether the program
// folder can hold them.
#include "app/userfiles.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the test's time (unset for nullptr).
class TEnv {
  public:
    TEnv(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name)) Old = old, Had = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~TEnv() { Had ? setenv(Name, Old.c_str(), 1) : unsetenv(Name); }

  private:
    const char* Name;
    std::string Old;
    bool Had = false;
};

TEST(UserFiles, FollowTheBaseDirectoriesOrTheirDefaults) {
    TEnv home("HOME", "/home/player");
    {
        TEnv config("XDG_CONFIG_HOME", "/tmp/conf"), data("XDG_DATA_HOME", "/tmp/data/");
        EXPECT_EQ(UserConfigFolder(), "/tmp/conf/davav/");
        EXPECT_EQ(UserDataFolder(), "/tmp/data/davav/");
    }
    // Unset, empty and relative values count as unset.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        TEnv config("XDG_CONFIG_HOME", value), data("XDG_DATA_HOME", value);
        EXPECT_EQ(UserConfigFolder(), "/home/player/.config/davav/");
        EXPECT_EQ(UserDataFolder(), "/home/player/.local/share/davav/");
    }
}

TEST(UserFiles, MakeFolderAndTellAWritableProgramFolder) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "a/b/c/";
    ASSERT_TRUE(MakeFolder(folder));
    EXPECT_TRUE(MakeFolder(folder)); // already there
    EXPECT_TRUE(CanWriteFile(folder + "davav.INI"));
    const std::string file = dir.Write("a/davav.INI", "[SETUP]\n");
    EXPECT_TRUE(CanWriteFile(file));
    // A read-only file or folder, also for the superuser, whom no permission stops.
    chmod(file.c_str(), 0444);
    EXPECT_FALSE(CanWriteFile(file));
    chmod((dir.Path() + "a/b").c_str(), 0555);
    EXPECT_FALSE(CanWriteFile(dir.Path() + "a/b/new.INI"));
    chmod((dir.Path() + "a/b").c_str(), 0755);
    EXPECT_FALSE(MakeFolder(file + "/x/"));
}

// Writes killed half-way leave temporaries in the player's folders: the next start clears
// those of dead writers away, in both folders, and nothing else.
TEST(UserFiles, TemporariesOfKilledWritesAreClearedAtStart) {
    testing_support::TempDir dir;
    TEnv config("XDG_CONFIG_HOME", (dir.Path() + "config").c_str());
    TEnv data("XDG_DATA_HOME", (dir.Path() + "data").c_str());
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string stale[] = {
        dir.Write("data/davav/.statistics.ini.tmp" + dead + "-0-5", "[Game A]\n"),
        dir.Write("data/davav/.deal.ini.tmp" + dead + "-1-5", "[Deal]\n"),
        dir.Write("config/davav/.davav.INI.tmp" + dead + "-0-7", "[SETUP]\n"),
    };
    const std::string kept[] = {
        dir.Write("data/davav/statistics.ini", "[Game A]\n"),
        dir.Write("data/davav/.statistics.ini.tmp" + std::to_string(getpid()) + "-0-5", ""),
    };
    TidyUserFolders();
    for (const std::string& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const std::string& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST(UserFiles, MoveAsideTakesANameOfItsOwnAndNeverReplacesOne) {
    testing_support::TempDir dir;
    const std::string file = dir.Path() + "deal.ini";
    dir.Write("deal.ini", "first");
    EXPECT_EQ(MoveAside(file, "refused"), dir.Path() + "deal-refused.ini");
    dir.Write("deal.ini", "second");
    EXPECT_EQ(MoveAside(file, "refused"), dir.Path() + "deal-refused-2.ini");
    EXPECT_EQ(testing_support::ReadFile(dir.Path() + "deal-refused.ini"), "first");
    EXPECT_EQ(testing_support::ReadFile(dir.Path() + "deal-refused-2.ini"), "second");
    EXPECT_EQ(MoveAside(file, "refused"), ""); // nothing there to move
    dir.Write("a.dir/state", "third");
    EXPECT_EQ(MoveAside(dir.Path() + "a.dir/state", "old"), dir.Path() + "a.dir/state-old");
}

TEST(UserFiles, SayWhyAFileCannotBeWritten) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("ro/s.ini", "");
    chmod(file.c_str(), 0444);
    ASSERT_EQ(mkdir((dir.Path() + "s.ini").c_str(), 0700), 0);
    const std::string blocker = dir.Write("plain", "");
    const struct {
        std::string File;
        const char* Why;
    } rows[] = {
        {"", "there is no home folder"},
        {file, "it is read-only"},
        {dir.Path() + "s.ini", "a folder stands in its place"},
        {blocker + "/s.ini", "its folder cannot be made"},
        {dir.Path() + "free.ini", "the disk refused"},
    };
    for (const auto& row : rows)
        EXPECT_NE(WhyNotWritten(row.File).find(row.Why), std::string::npos)
            << row.File << ": " << WhyNotWritten(row.File);
}

} // namespace
