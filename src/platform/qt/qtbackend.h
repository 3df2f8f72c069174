// The Qt 6 Widgets presentation backend: real top-level windows with a menu bar built
// from the menu model, dialogs from their templates, message boxes, the client surface
// shown on screen, and the desktop's mouse and keys handed to the windows' hooks.
#pragma once
#include "platform/qt/convert.h" // ToQt, VirtualKey

namespace qtbackend {

// Makes the backend and installs it; a QApplication must exist and outlive it.
void Install();
// Takes the backend down again (the windows must be gone).
void Uninstall();

} // namespace qtbackend
