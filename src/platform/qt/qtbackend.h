// The Qt 6 Widgets presentation backend: real top-level windows with a menu bar built
// from the menu model, dialogs from their templates, message boxes, the client surface
// shown on screen, and the desktop's mouse and keys turned into messages.
#pragma once
#include "platform/user.h"

#include <QString>

namespace qtbackend {

// Makes the backend and installs it; a QApplication must exist and outlive it.
void Install();
// Takes the backend down again (the windows must be gone).
void Uninstall();

// A text of the program as Qt shows it (see DisplayText).
QString ToQt(const std::string& text);

// The Qt virtual-key code of a Qt key, or 0 for a key the program does not know.
uint16_t VirtualKey(int qtKey);

} // namespace qtbackend
