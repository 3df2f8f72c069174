// Conversions between the services' values and Qt's: texts, keys, rectangles, colours,
// bitmaps, and the buttons and modifiers of the desktop's input.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/windows.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>

namespace qtbackend {

// A text of the program as Qt shows it (see DisplayText).
QString ToQt(const std::string& text);

// The Qt virtual-key code of a Qt key, or 0 for a key the program does not know.
uint16_t VirtualKey(int qtKey);

QRect ToQRect(const RECT& r);
QColor ToQColor(COLORREF c);

// A deep copy: the bitmap may change or go while Qt still holds the image.
QImage ToImage(const TBitmap* b);

// The key state of Shift, Control and Alt as the modifiers of a Qt event say.
void SetModifierState(Qt::KeyboardModifiers m);

// A pointer event at the point p of Qt's pixels, in whole device pixels, with the buttons
// and modifiers of a Qt event.
TPointer PointerOf(const QPointF& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers m,
                   double ratio = 1.0);

// ---- Device pixels ----
//
// The services count device pixels everywhere; Qt counts pixels of its own, each ratio
// device pixels wide (2 with QT_SCALE_FACTOR=2, say). A window's client area, its surface
// and the pointer in it go by the window's ratio; screen positions (a window's placement,
// the cursor, the screen's size) go by the primary screen's. At a ratio of 1 both counts
// are the same.

// The primary screen's ratio; 1 without a screen.
double ScreenRatio();
// A length or position of Qt's pixels in device pixels, rounded, and back.
int ToDevice(int qtPixels, double ratio);
int FromDevice(int devicePixels, double ratio);
// A rectangle of Qt's pixels in device pixels.
RECT ToDeviceRect(const QRect& r, double ratio);
// The smallest rectangle of Qt's pixels that covers a rectangle of device pixels.
QRect CoverOf(const RECT& device, double ratio);

} // namespace qtbackend
