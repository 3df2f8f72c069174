// Running the program's main window headless over a definition file of the test's own.
#pragma once
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/resources.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

// A program directory in a temporary folder with its davav.INI; the program's window
// runs over it through the headless backend.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        RegisterProgramResources();
        // The player's own folders lie in the test's folder, never in a real home.
        setenv("XDG_CONFIG_HOME", (Dir.Path() + "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Dir.Path() + "data").c_str(), 1);
    }
    void TearDown() override {
        App.reset();
        headless::Reset();
        profile::FlushCache();
    }

    // Writes the main definition file and starts the program's window over it (set-up,
    // saved choices, shown).
    TMainWindow* Start(const std::string& ini) {
        Dir.Write("davav.INI", ini);
        SetProgramPaths(Dir.Path() + "davav");
        profile::FlushCache();
        App = std::make_unique<TGameApp>("Davav");
        App->InitInstance();
        RunPosted();
        return static_cast<TMainWindow*>(App->MainWindow);
    }
    TMainWindow* Window() const {
        return App ? static_cast<TMainWindow*>(App->MainWindow) : nullptr;
    }

    void Command(UINT id) { SendCommand(Window(), id); }
    // File > Exit, and the definition file as it was left.
    std::string Exit() {
        Command(CM_EXIT);
        profile::FlushCache();
        return testing_support::ReadFile(Dir.Path() + "davav.INI");
    }
    std::string Setup(const char* key) {
        profile::FlushCache();
        return profile::ReadString("SETUP", key, "(none)", 80, Dir.Path() + "davav.INI");
    }

    // The caption of a game shown with its deal number.
    std::string Titled(const std::string& game) const {
        return "Davav - " + game + ", deal " + std::to_string(Window()->Table.DealNumber);
    }

    std::string ItemText(UINT id) {
        char text[81];
        GetMenuString(GetMenu(Window()), id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    bool Checked(UINT id) {
        const UINT state = GetMenuState(GetMenu(Window()), id, MF_BYCOMMAND);
        return state != NoMenuItem && (state & MF_CHECKED);
    }
    HMENU Popup(int position) { return GetSubMenu(GetMenu(Window()), position); }

    // A strip card set of 10 x 14 cards in which every cell is one colour: cell n is
    // RGB(n, 200, 255 - n).
    std::string WriteStrip(const std::string& name) {
        TBitmap strip(13 * 10, 6 * 14);
        for (int y = 0; y < strip.Height; ++y)
            for (int x = 0; x < strip.Width; ++x)
                strip.At(x, y) = CellPixel((y / 14) * 13 + x / 10);
        SavePng(strip, Dir.Path() + name);
        return name;
    }
    static uint32_t CellPixel(int cell) {
        return PixelOf(RGB(uint8_t(cell), 200, uint8_t(255 - cell)));
    }

    testing_support::TempDir Dir;
    std::unique_ptr<TGameApp> App;
};

// A pointer event at the client point (x, y).
inline TPointer PointerAt(int x, int y) {
    TPointer p;
    p.At = POINT{int16_t(x), int16_t(y)};
    return p;
}

// Two piles of one letter each: A1 holds three cards, B1 none. The pile texts let any
// card go anywhere.
inline const char* TwoPiles = "A1=0.0,3,:,:\nB1=20.0,0,:,:\n";

} // namespace app_test
