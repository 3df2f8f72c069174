// The application object of the run: one at a time, known to the services while it lives.
#include "platform/application.h"

#include "platform/presentation.h"
#include "platform/queue.h"

namespace {

TApplication* gApp = nullptr; // see GetApplication

} // namespace

TApplication::TApplication(const char* name) : Name(name ? name : "") {
    gApp = this;
    ClearQuit();
}

TApplication::~TApplication() {
    delete MainWindow;
    MainWindow = nullptr;
    if (gApp == this) gApp = nullptr;
}

void TApplication::InitMainWindow() {
    MainWindow = new TWnd(nullptr, Name.c_str());
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (!MainWindow) return;
    // The main window may close itself while it is being set up.
    TWnd* w = MainWindow;
    w->Create();
    if (IsWindow(w) && MainWindow == w) w->Show(ShowCommand);
}

int TApplication::MessageLoop() {
    if (QuitPosted()) return QuitExitCode();
    return Presentation().RunLoop();
}

int TApplication::Run() {
    InitInstance();
    return MessageLoop();
}

TApplication* GetApplication() {
    return gApp;
}

bool IsMainWindow(const TWnd* window) {
    return gApp && window && gApp->MainWindow == window;
}
