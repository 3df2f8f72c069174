// The windowing services, all of them: the application object with its loop and
// accelerators, window objects with their hooks, modal dialogs built
// from dialog templates, the menu model, message boxes, beeps, the cursor, mouse capture,
// the key state and the screen.
//
// Each concern has a header of its own; this one includes them all, for code that uses
// many of them. A file that needs only some includes only those:
//
//   platform/windows.h       window objects, their hooks, GetDC and the client surface
//   platform/queue.h         posted events and the quit, run by the loop
//   platform/input.h         the pointer and keys handed on, accelerators, capture, cursor
//   platform/timers.h        a window's timer hook every so many milliseconds
//   platform/menus.h         the menu model and owner-drawn items
//   platform/resources.h     menus, accelerators, dialog templates and icons by name
//   platform/dialogs.h       modal dialogs from templates
//   platform/messagebox.h    message boxes and beeps
//   platform/screen.h        the screen's size and the system colours
//   platform/encoding.h      texts as the backends show them
//   platform/application.h   the application object
//   platform/presentation.h  the interface of a presentation backend
//   platform/headless.h      the headless backend's records and settings
#pragma once
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/messagebox.h"
#include "platform/module.h"
#include "platform/presentation.h"
#include "platform/queue.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "platform/types.h"
#include "platform/windows.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>
