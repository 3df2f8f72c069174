// The program's entry: the Qt application and backend around the run of the program.
#include "app/program.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A drag repaints a card-sized rectangle per pointer move. Sent over the X socket,
    // such a rectangle costs less than the shared-memory path, which waits for the X
    // server's reply before every frame.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // The input extension reports each pointer move twice (for the device and for the
    // pointer it drives) and in a form the backend's fast path does not read; the core
    // events say once what the table needs.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_XI2")) qputenv("QT_XCB_NO_XI2", "1");
    QApplication qt(argc, argv);
    qtbackend::Install();
    const int code = RunDavav(QCoreApplication::applicationFilePath().toStdString());
    qtbackend::Uninstall();
    return code;
}
