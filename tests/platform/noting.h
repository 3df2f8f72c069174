// A window that notes what its hooks are told, its application, and the fixture of the
// tests of the windowing services: each starts and ends with the headless backend reset.
#pragma once
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_windows {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
};

// A window that notes what its hooks are told.
class TNoting : public TWnd {
  public:
    explicit TNoting(std::vector<std::string>* log) : TWnd(nullptr, "t"), Log(log) {}
    ~TNoting() override {
        Log->push_back("destructor");
        Destroy();
    }
    void GetWindowClass(TWndClass& c) override {
        TWnd::GetWindowClass(c);
        c.Style = 0;
    }
    void SetupWindow() override { Log->push_back("setup"); }
    void Paint(HDC, const RECT& r) override {
        Log->push_back("paint " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    bool CanClose() override { return AllowClose; }
    void WMCommand(UINT id, TCommandSource) override {
        Log->push_back("command " + std::to_string(id));
        if (id == 102) CloseWindow(); // destroys this object
    }
    void WMSize(TSizeState, int16_t width, int16_t height) override {
        Log->push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void WMDestroy() override {
        Log->push_back("destroy");
        TWnd::WMDestroy();
    }
    void WMMouseMove(const TPointer& p) override {
        Log->push_back("move " + std::to_string(p.At.x) + "," + std::to_string(p.At.y));
    }
    std::vector<std::string>* Log;
    bool AllowClose = true;
};

class TNotingApp : public TApplication {
  public:
    explicit TNotingApp(std::vector<std::string>* log) : TApplication("t"), Log(log) {}
    void InitMainWindow() override { MainWindow = new TNoting(Log); }
    std::vector<std::string>* Log;
};

} // namespace test_windows
