// The program's entry: the Qt application and backend around the run of the program.
#include "app/program.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Qt shows its frames through shared memory where the X server offers it: over the X
    // socket it would hold a 2 MB buffer of its own for the copy. Its shared memory waits
    // for the server before each frame it shows, which a drag never meets: a drag's
    // rectangles take the backend's own path, which does not wait (platform/qt/x11).
    // The input extension reports each pointer move twice (for the device and for the
    // pointer it drives) and in a form the backend's fast path does not read; the core
    // events say once what the table needs.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_XI2")) qputenv("QT_XCB_NO_XI2", "1");
    QApplication qt(argc, argv);
    qtbackend::Install();
    // What Qt has not taken of the command line (it removes its own options from argv) is
    // the program's.
    const TStartOptions options = ReadStartOptions(argc, argv);
    const int code = RunDavav(QCoreApplication::applicationFilePath().toStdString(), options);
    qtbackend::Uninstall();
    return code;
}
