// Conversions between the services' values and Qt's.
#include "platform/qt/convert.h"

#include "platform/encoding.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/windows.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qtbackend {

QString ToQt(const std::string& text) {
    return QString::fromUtf8(DisplayText(text));
}

uint16_t VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return uint16_t(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QColor ToQColor(COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QImage ToImage(const TBitmap* b) {
    if (!b || b->Width <= 0 || b->Height <= 0) return {};
    return QImage(reinterpret_cast<const uchar*>(b->Pixels.data()), b->Width, b->Height,
                  b->Width * 4, QImage::Format_RGB32)
        .copy();
}

void SetModifierState(Qt::KeyboardModifiers m) {
    SetKeyState(VK_SHIFT, m & Qt::ShiftModifier);
    SetKeyState(VK_CONTROL, m & Qt::ControlModifier);
    SetKeyState(VK_MENU, m & Qt::AltModifier);
}

TPointer PointerOf(const QPointF& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers m,
                   double ratio) {
    TPointer pointer;
    pointer.At =
        POINT{Clamp16(int(std::floor(p.x() * ratio))), Clamp16(int(std::floor(p.y() * ratio)))};
    pointer.Left = buttons & Qt::LeftButton;
    pointer.Right = buttons & Qt::RightButton;
    pointer.Shift = m & Qt::ShiftModifier;
    pointer.Control = m & Qt::ControlModifier;
    return pointer;
}

double ScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
}

int ToDevice(int qtPixels, double ratio) {
    return int(std::lround(qtPixels * ratio));
}

int FromDevice(int devicePixels, double ratio) {
    return int(std::lround(devicePixels / ratio));
}

RECT ToDeviceRect(const QRect& r, double ratio) {
    return RECT{Clamp16(ToDevice(r.x(), ratio)), Clamp16(ToDevice(r.y(), ratio)),
                Clamp16(ToDevice(r.x() + r.width(), ratio)),
                Clamp16(ToDevice(r.y() + r.height(), ratio))};
}

QRect CoverOf(const RECT& device, double ratio) {
    if (ratio == 1.0) return ToQRect(device);
    const int left = int(std::floor(device.left / ratio)),
              top = int(std::floor(device.top / ratio));
    const int right = int(std::ceil(device.right / ratio)),
              bottom = int(std::ceil(device.bottom / ratio));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace qtbackend
