// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window messages as forms and graphic controls receive them: a TMessage
// record with the message number and two parameters, the numbers of the
// messages this program uses, mouse key-state flags, virtual key codes and the
// shift state handed to the mouse and key handlers. The numbers follow the
// familiar desktop conventions so that user messages start at WM_USER (1024).

#include <QByteArray>
#include <cstdint>

struct TMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// Window messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The pointer has left the form: the mouse left its window, or the finger
// that was the pointer was lifted from a touch screen.
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
constexpr uint32_t WM_USER = 0x0400;

// Notifications between a form and its graphic controls.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
constexpr uint32_t CM_DIALOGKEY = CM_BASE + 5;
constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 6;
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 17;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
constexpr uint32_t CM_SYSCOLORCHANGE = CM_BASE + 23;
constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 25;
constexpr uint32_t CM_RELEASE = CM_BASE + 33;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 34;

// WM_ACTIVATE WParam values.
constexpr intptr_t WA_INACTIVE = 0;
constexpr intptr_t WA_ACTIVE = 1;

// Key-state flags in the WParam of mouse messages.
constexpr intptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MK_RBUTTON = 0x0002;
constexpr intptr_t MK_SHIFT = 0x0004;
constexpr intptr_t MK_CONTROL = 0x0008;
constexpr intptr_t MK_MBUTTON = 0x0010;
// Our own addition: the Alt key, which mouse messages otherwise cannot carry.
constexpr intptr_t MK_ALT = 0x0100;
// Our own addition too: the message comes from a finger on a touch screen.
constexpr intptr_t MK_TOUCH = 0x0200;

// Flags in the LParam of key messages. The low 16 bits hold the repeat count.
constexpr intptr_t KF_SHIFTDOWN = intptr_t(1) << 25;
constexpr intptr_t KF_CTRLDOWN = intptr_t(1) << 26;
constexpr intptr_t KF_ALTDOWN = intptr_t(1) << 29;
constexpr intptr_t KF_REPEAT = intptr_t(1) << 30;

// Mouse client coordinates travel in LParam as two signed 16-bit values.
constexpr intptr_t MakeLParam(int x, int y)
{
    return intptr_t(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}
constexpr int LParamX(intptr_t lparam) { return int16_t(uint16_t(lparam & 0xFFFF)); }
constexpr int LParamY(intptr_t lparam) { return int16_t(uint16_t((lparam >> 16) & 0xFFFF)); }

inline bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL; }
inline bool IsKeyMessage(uint32_t msg) { return msg >= WM_KEYDOWN && msg <= WM_CHAR; }

// The shift state passed to mouse and key handlers.
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
constexpr TShiftState ssDouble = 0x40;
constexpr TShiftState ssTouch = 0x80;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

TShiftState KeysToShiftState(intptr_t keys);
TShiftState KeyDataToShiftState(intptr_t keyData);
intptr_t ShiftStateToKeys(TShiftState shift);

// WM_COPYDATA carries a pointer to this record in its LParam; the receiver
// reads it during the synchronous call only.
struct TCopyDataStruct {
    uintptr_t dwData = 0;
    QByteArray Data;
};

// Virtual key codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
constexpr int VK_0 = 0x30;
constexpr int VK_A = 0x41;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;

// The virtual key for a Qt key code, 0 when the key has none.
int QtKeyToVirtualKey(int qtKey);
