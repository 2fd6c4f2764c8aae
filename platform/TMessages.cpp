// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TMessages.h"

#include <Qt>

// Translates between key-state layouts and from Qt key codes to virtual keys, keeping no state.
// The same key sits on different bits in mouse WParams, key LParams and TShiftState, so each flag
// is tested and mapped by itself and other bits are dropped. For example, keys 0x0005 (MK_LBUTTON
// and MK_SHIFT) become 0x09 (ssLeft and ssShift).
TShiftState KeysToShiftState(intptr_t keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (keys & MK_ALT)
        shift |= ssAlt;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    if (keys & MK_TOUCH)
        shift |= ssTouch;
    return shift;
}

// Reads just the three modifier bits; the repeat count and KF_REPEAT have no effect.
TShiftState KeyDataToShiftState(intptr_t keyData)
{
    TShiftState shift = 0;
    if (keyData & KF_SHIFTDOWN)
        shift |= ssShift;
    if (keyData & KF_CTRLDOWN)
        shift |= ssCtrl;
    if (keyData & KF_ALTDOWN)
        shift |= ssAlt;
    return shift;
}

// Reverses KeysToShiftState, except that ssDouble has no mouse flag and is lost.
intptr_t ShiftStateToKeys(TShiftState shift)
{
    intptr_t keys = 0;
    if (shift & ssShift)
        keys |= MK_SHIFT;
    if (shift & ssCtrl)
        keys |= MK_CONTROL;
    if (shift & ssAlt)
        keys |= MK_ALT;
    if (shift & ssLeft)
        keys |= MK_LBUTTON;
    if (shift & ssRight)
        keys |= MK_RBUTTON;
    if (shift & ssMiddle)
        keys |= MK_MBUTTON;
    if (shift & ssTouch)
        keys |= MK_TOUCH;
    return keys;
}

int QtKeyToVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return VK_A + (qtKey - Qt::Key_A);
    // Works because Qt numbers these keys consecutively: F3 is two after F1, giving 0x70 + 2 =
    // 0x72, VK_F3.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, so both map to VK_TAB.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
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
    // The key code alone does not tell the keypad from the main keys, so both give the keypad's
    // virtual key.
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}
