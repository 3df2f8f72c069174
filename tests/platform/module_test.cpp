#include "draw/cardset.h"
#include "draw/view.h"
#include "model/table.h"
#include "platform/images.h"
#include "platform/module.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Restores the program directory and disarms faults after each test.
class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = ProgramDirectory(); }
    void TearDown() override {
        SetProgramDirectory(saved_);
        ClearLoadFaults();
        EXPECT_EQ(LiveModules(), 0);
        EXPECT_EQ(LiveGdiObjects(), 0);
    }
    std::string saved_;
};

std::string SavedPng(const TempDir& dir, const std::string& name, int w, int h, uint32_t pixel) {
    TBitmap b(w, h);
    std::fill(b.Pixels.begin(), b.Pixels.end(), pixel);
    const std::string path = dir.Path() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(SavePng(b, path));
    return path;
}

// Width, height and the first pixel of a resource; {} when there is none.
std::vector<uint32_t> Resource(HBITMAP b) {
    if (!b) return {};
    std::vector<uint32_t> r = {uint32_t(b->Width), uint32_t(b->Height), b->Pixels[0]};
    DeleteObject(b);
    return r;
}

TEST_F(ModuleTest, ProgramDirectoryAlwaysEndsInASlash) {
    SetProgramDirectory("/opt/davav");
    EXPECT_EQ(ProgramDirectory(), "/opt/davav/");
    SetProgramDirectory("C:\\dos\\");
    EXPECT_EQ(ProgramDirectory().back(), '/');
    EXPECT_EQ(ProgramDirectory().front(), '/'); // a relative folder is made absolute
    SetProgramDirectory("");
    EXPECT_EQ(ProgramDirectory().front(), '/');
    EXPECT_EQ(ProgramDirectory().back(), '/');
}

TEST_F(ModuleTest, ResolvesNamesAsDefinitionFilesWriteThem) {
    TempDir dir;
    dir.Write("Cards/Deck.PNG", "");
    dir.Write("Cards/sub/x.bmp", "");
    dir.Write("both/a.txt", "");
    dir.Write("both/A.TXT", "");
    SetProgramDirectory(dir.Path());
    const std::string& p = dir.Path();
    const struct {
        std::string Name, Expected;
    } cases[] = {
        {"Cards/Deck.PNG", p + "Cards/Deck.PNG"},
        {"cards\\deck.png", p + "Cards/Deck.PNG"},
        {"CARDS\\SUB\\X.BMP", p + "Cards/sub/x.bmp"},
        {".\\cards//deck.png", p + "Cards/Deck.PNG"},
        {p + "CARDS/DECK.PNG", p + "Cards/Deck.PNG"}, // absolute, still matched by case
        {"cards\\none.png", p + "Cards/none.png"},    // missing: the rest as written
        {"nowhere/Deck.PNG", p + "nowhere/Deck.PNG"},
        {"both/a.txt", p + "both/a.txt"}, // an exact name wins
        {"both/A.TXT", p + "both/A.TXT"},
        {"both/a.TXT", p + "both/A.TXT"}, // of several matches, always the same one
        {"cards/", p + "Cards/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveProgramPath(c.Name), c.Expected) << c.Name;
}

TEST_F(ModuleTest, SharedObjectLoadsAndExportsFunctions) {
    const std::filesystem::path module = DAVAV_TEST_MODULE; // .../TestModule.so
    SetProgramDirectory(module.parent_path().string());
    const HMODULE a = LoadLibrary("testmodule.SO");
    const HMODULE b = LoadLibrary(module.string().c_str());
    ASSERT_GE(a, HINSTANCE_ERROR);
    ASSERT_GE(b, HINSTANCE_ERROR);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveModules(), 2);

    using TRuleFunction = uint8_t (*)(const char*, int16_t, int16_t);
    auto twice = reinterpret_cast<TRuleFunction>(GetProcAddress(a, "TWICE"));
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice("Y", 3, 6));
    EXPECT_FALSE(twice("Y", 3, 7));
    // Both handles reach the one loaded copy of the code and its state.
    auto calls = [](HMODULE m) {
        return reinterpret_cast<int (*)()>(GetProcAddress(m, "CALLS"))();
    };
    const int first = calls(a);
    EXPECT_EQ(calls(b), first + 1);

    EXPECT_EQ(GetProcAddress(a, "twice"), nullptr); // exported names match exactly
    EXPECT_EQ(GetProcAddress(a, nullptr), nullptr);
    EXPECT_EQ(LoadBitmap(a, "CARDS"), nullptr);
    FreeLibrary(a);
    EXPECT_EQ(GetProcAddress(a, "TWICE"), nullptr);
    EXPECT_NE(GetProcAddress(b, "TWICE"), nullptr);
    FreeLibrary(b);
    FreeLibrary(b); // a second release does nothing
}

TEST_F(ModuleTest, FailureCodes) {
    TempDir dir;
    dir.Write("junk.so", "not a shared object");
    dir.Write("junk.png", "not an image");
    dir.Write("cwd-only.png", "");
    SetProgramDirectory(dir.Path() + "elsewhere");
    std::filesystem::create_directory(dir.Path() + "elsewhere");
    dir.Write("elsewhere/junk.so", "not a shared object");
    dir.Write("elsewhere/junk.png", "not an image");

    const std::string saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const struct {
        const char* Name;
        HMODULE Code;
    } cases[] = {
        {"missing.so", LoadNotFound},
        {"cwd-only.png", LoadNotFound}, // the current folder is never
                                        // searched
        {"libc.so.6", LoadNotFound},    // nor the system's library path
        {"", LoadNotFound},
        {"JUNK.SO", LoadBadFormat},
        {"junk.png", LoadBadFormat},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadLibrary(c.Name), c.Code) << c.Name;
    std::filesystem::current_path(saved);
    EXPECT_EQ(LoadLibrary(nullptr), LoadNotFound);
    EXPECT_EQ(LoadLibrary("/dev/null"), LoadBadFormat);

    // Handles that were never given out are refused everywhere.
    for (HMODULE h : {HMODULE(0), HMODULE(2), HMODULE(31), HMODULE(40000)}) {
        EXPECT_EQ(GetProcAddress(h, "TWICE"), nullptr);
        EXPECT_EQ(LoadBitmap(h, "CARDS"), nullptr);
        EXPECT_EQ(LoadBitmap(h, 1), nullptr);
        FreeLibrary(h);
    }
}

TEST_F(ModuleTest, InjectedFaultFailsOneLoadOfThatName) {
    const std::filesystem::path module = DAVAV_TEST_MODULE;
    SetProgramDirectory(module.parent_path().string());
    FailNextLoad("TestModule.so", LoadBadFormat);
    FailNextLoad("sub\\Other.so");
    EXPECT_EQ(LoadLibrary("TESTMODULE.SO"), LoadBadFormat);
    const HMODULE h = LoadLibrary("TestModule.so");
    EXPECT_GE(h, HINSTANCE_ERROR);
    FreeLibrary(h);
    EXPECT_EQ(LoadLibrary("SUB/OTHER.SO"), LoadNotFound);
    FailNextLoad("TestModule.so");
    ClearLoadFaults();
    const HMODULE again = LoadLibrary("TestModule.so");
    EXPECT_GE(again, HINSTANCE_ERROR);
    FreeLibrary(again);
}

TEST_F(ModuleTest, ErrorModeIsKept) {
    const UINT before = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(7), SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(before), 7);
}

TEST_F(ModuleTest, FolderModuleHoldsResourcesByName) {
    TempDir dir;
    SavedPng(dir, "single/1.png", 2, 3, 0x000001);
    dir.Write("single/52.BMP", test_images::Bmp(2, 3, 24, std::vector<uint32_t>(6, 0x000052)));
    SavedPng(dir, "single/Back.png", 2, 3, 0x0000BB);
    dir.Write("single/blank.bmp", test_images::Bmp(2, 3, 32, std::vector<uint32_t>(6, 0xFFFFFF)));
    SavedPng(dir, "single/BLANK.png", 2, 3, 0x00AAAA); // a PNG comes before a BMP
    dir.Write("single/2.png", "broken");
    dir.Write("secret.png", "");
    SavedPng(dir, "strip/CARDS.PNG", 26, 12, 0x123456);
    SetProgramDirectory(dir.Path());

    const HMODULE single = LoadLibrary("SINGLE");
    ASSERT_GE(single, HINSTANCE_ERROR);
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Resource(LoadBitmap(single, 1)), (V{2, 3, 0x000001}));
    EXPECT_EQ(Resource(LoadBitmap(single, 52)), (V{2, 3, 0x000052}));
    EXPECT_EQ(Resource(LoadBitmap(single, "BACK")), (V{2, 3, 0x0000BB}));
    EXPECT_EQ(Resource(LoadBitmap(single, "blank")), (V{2, 3, 0x00AAAA}));
    EXPECT_EQ(Resource(LoadBitmap(single, "CARDS")), V{});
    EXPECT_EQ(Resource(LoadBitmap(single, 2)), V{}); // present but broken
    EXPECT_EQ(Resource(LoadBitmap(single, 3)), V{});
    EXPECT_EQ(Resource(LoadBitmap(single, 0)), V{});
    EXPECT_EQ(Resource(LoadBitmap(single, "../secret")), V{});
    EXPECT_EQ(Resource(LoadBitmap(single, "")), V{});
    EXPECT_EQ(Resource(LoadBitmap(single, nullptr)), V{});
    EXPECT_EQ(GetProcAddress(single, "CARDS"), nullptr);

    const HMODULE strip = LoadLibrary("strip\\");
    ASSERT_GE(strip, HINSTANCE_ERROR);
    EXPECT_EQ(Resource(LoadBitmap(strip, "Cards")), (V{26, 12, 0x123456}));
    FreeLibrary(single);
    FreeLibrary(strip);
    EXPECT_EQ(LoadBitmap(strip, "CARDS"), nullptr);
}

TEST_F(ModuleTest, ImageFileModuleIsTheStrip) {
    TempDir dir;
    SavedPng(dir, "Deck.png", 13, 6, 0x00FF00);
    dir.Write("deck2.BMP", test_images::Bmp(13, -6, 24, std::vector<uint32_t>(78, 0x0000FF)));
    SetProgramDirectory(dir.Path());
    using V = std::vector<uint32_t>;
    for (const auto& [name, pixel] : {std::pair{"DECK.PNG", 0x00FF00u}, {"deck2.bmp", 0x0000FFu}}) {
        const HMODULE m = LoadLibrary(name);
        ASSERT_GE(m, HINSTANCE_ERROR) << name;
        EXPECT_EQ(Resource(LoadBitmap(m, "cards")), (V{13, 6, pixel})) << name;
        EXPECT_EQ(Resource(LoadBitmap(m, "BLANK")), V{}) << name;
        EXPECT_EQ(Resource(LoadBitmap(m, 1)), V{}) << name;
        FreeLibrary(m);
    }
}

TEST_F(ModuleTest, OnlyTheModulesOwnFunctionsAreItsExports) {
    const std::filesystem::path module = DAVAV_TEST_MODULE;
    SetProgramDirectory(module.parent_path().string());
    const HMODULE m = LoadLibrary("TestModule.so");
    ASSERT_GE(m, HINSTANCE_ERROR);
    // dlsym itself finds every one of these names in the loaded module's scope.
    void* same = ::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(same, nullptr);
    const struct {
        const char* Name;
        bool Exported;
    } cases[] = {
        {"TWICE", true},
        {"COLOUR", false}, // data: a rule calling it would jump into the data segment
        {"malloc", false}, // a function of the C library that the module depends on
    };
    for (const auto& c : cases) {
        EXPECT_NE(::dlsym(same, c.Name), nullptr) << c.Name;
        EXPECT_EQ(GetProcAddress(m, c.Name) != nullptr, c.Exported) << c.Name;
    }
    ::dlclose(same);
    FreeLibrary(m);
}

TEST_F(ModuleTest, ACardSetNeverRunsCode) {
    TempDir dir;
    const std::string log = dir.Path() + "runs.log";
    setenv("DAVAV_TEST_MODULE_LOG", log.c_str(), 1);
    // Copies of the test module under names a [CARDS] item could give: each copy is a file
    // of its own, so loading one as code runs its constructor.
    for (const char* name : {"cards.so", "Shared", "deck.dll", "strip.png"})
        std::filesystem::copy_file(DAVAV_TEST_MODULE, dir.Path() + name);
    SavedPng(dir, "folder/CARDS.png", 26, 12, 0x123456);
    const std::string png = ReadFile(SavedPng(dir, "picture.png", 13, 6, 0x654321));
    dir.Write("picture.dat", png); // an image, whatever its name
    dir.Write("text.png", "not an image");
    SetProgramDirectory(dir.Path());

    const struct {
        const char* Name;
        HMODULE Code; // HINSTANCE_ERROR: loads
    } cases[] = {
        {"cards.so", LoadBadFormat},  {"SHARED", LoadBadFormat},        {"deck.dll", LoadBadFormat},
        {"strip.png", LoadBadFormat}, {"text.png", LoadBadFormat},      {"none.so", LoadNotFound},
        {"folder", HINSTANCE_ERROR},  {"picture.dat", HINSTANCE_ERROR},
    };
    for (const auto& c : cases) {
        const HMODULE m = LoadResourceModule(c.Name);
        if (c.Code == HINSTANCE_ERROR) {
            EXPECT_GE(m, HINSTANCE_ERROR) << c.Name;
            EXPECT_NE(Resource(LoadBitmap(m, "CARDS")), std::vector<uint32_t>{}) << c.Name;
            FreeLibrary(m);
        } else {
            EXPECT_EQ(m, c.Code) << c.Name;
        }
    }
    // The card-set loading of the view, which the window and the scenario runner use.
    {
        TTable table;
        TView view;
        EXPECT_FALSE(LoadCardSet(view, table, "cards.so"));
        EXPECT_LT(view.CardLibrary, HINSTANCE_ERROR);
    }
    EXPECT_FALSE(std::filesystem::exists(log));

    // The note does appear when the object is loaded as code.
    const HMODULE code = LoadLibrary("cards.so");
    ASSERT_GE(code, HINSTANCE_ERROR);
    EXPECT_EQ(ReadFile(log), "constructor ran\n");
    FreeLibrary(code);
    unsetenv("DAVAV_TEST_MODULE_LOG");
}

TEST_F(ModuleTest, ProgramLibraryGoesByItsExactName) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "sub");
    std::filesystem::create_directories(dir.Path() + "Folder.so");
    std::filesystem::copy_file(DAVAV_TEST_MODULE, dir.Path() + "Exact.so");
    std::filesystem::copy_file(DAVAV_TEST_MODULE, dir.Path() + "sub/Exact.so");
    SavedPng(dir, "Pic.png", 13, 6, 0x00FF00);
    SetProgramDirectory(dir.Path());
    const struct {
        std::string Name;
        HMODULE Code; // HINSTANCE_ERROR: loads
    } cases[] = {
        {"Exact.so", HINSTANCE_ERROR},
        {"exact.so", LoadNotFound}, // no match without regard to case
        {"EXACT.SO", LoadNotFound},
        {"sub/Exact.so", LoadNotFound}, // only files of the program directory itself
        {"sub\\Exact.so", LoadNotFound},
        {dir.Path() + "Exact.so", LoadNotFound},
        {"..", LoadNotFound},
        {"", LoadNotFound},
        {"Folder.so", LoadBadFormat}, // resource modules are not libraries
        {"Pic.png", LoadBadFormat},
    };
    for (const auto& c : cases) {
        const HMODULE m = LoadProgramLibrary(c.Name.c_str());
        if (c.Code == HINSTANCE_ERROR) {
            EXPECT_GE(m, HINSTANCE_ERROR) << c.Name;
            EXPECT_NE(GetProcAddress(m, "TWICE"), nullptr) << c.Name;
            FreeLibrary(m);
        } else {
            EXPECT_EQ(m, c.Code) << c.Name;
        }
    }
    EXPECT_EQ(LoadProgramLibrary(nullptr), LoadNotFound);
    // A name from a definition file still finds the file whatever its letter case.
    const HMODULE loose = LoadLibrary("exact.so");
    EXPECT_GE(loose, HINSTANCE_ERROR);
    FreeLibrary(loose);
}

} // namespace
