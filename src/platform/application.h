// The application object, which makes the main window and runs the loop.
#pragma once
#include "platform/handles.h"
#include "platform/windows.h"

#include <string>

// The application object: made with a name; Run calls InitInstance (the main-window hook,
// the making and showing of the main window) and then the loop, which translates
// accelerators and ends when the main window is destroyed.
class TApplication {
  public:
    explicit TApplication(const char* name);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets MainWindow.
    virtual void InitMainWindow();
    // InitMainWindow, then Create and Show of the main window.
    virtual void InitInstance();
    int MessageLoop();
    int Run();

    std::string Name;
    TWnd* MainWindow = nullptr; // owned
    HACCEL HAccTable = nullptr;
    int ShowCommand = SW_SHOWNORMAL;
};

// The application object of this run, or nullptr.
TApplication* GetApplication();
// Whether the window is the main window of the application object of this run.
bool IsMainWindow(const TWnd* window);
