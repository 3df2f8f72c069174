// The program's entry: the Qt application and backend around the run of the program.
#include "app/program.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    qtbackend::Install();
    const int code = RunDavav(QCoreApplication::applicationFilePath().toStdString());
    qtbackend::Uninstall();
    return code;
}
