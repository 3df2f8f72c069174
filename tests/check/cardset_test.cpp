// The checker reads card sets as the window and the runner do: a shared object named as a
// card set is refused without ever being mapped as code, so its constructor never runs.
#include "check.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using testing_support::TempDir;

TEST(CheckCardSets, ASharedObjectNamedAsACardSetNeverRuns) {
    TempDir dir;
    const std::string marker = dir.Path() + "constructor-ran";
    // The test module's constructor writes to this file whenever the module is mapped.
    setenv("DAVAV_TEST_MODULE_LOG", marker.c_str(), 1);
    for (const char* name : {"cards.so", "cards.png", "cards"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dir.Path() + name);
        std::filesystem::copy_file(DAVAV_TEST_MODULE, dir.Path() + name);
        dir.Write("t.INI", std::string("[CARDS]\nITEM1=") + name + ",&Cards\n");
        std::ostringstream out;
        EXPECT_EQ(check::CheckDefinitionFiles({dir.Path() + "t.INI"}, {}, out), check::CheckErrors);
        EXPECT_NE(out.str().find("t.INI:2: error: not a card set"), std::string::npos) << out.str();
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    unsetenv("DAVAV_TEST_MODULE_LOG");
}

} // namespace
