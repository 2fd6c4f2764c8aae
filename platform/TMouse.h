// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system pointer: capture of all mouse input by one form, the pointer
// position, a counted hide/show and confinement to a rectangle. Confinement
// is emulated by putting the pointer back inside the rectangle whenever a form
// sees it outside, since Qt cannot confine the pointer. Window systems such as
// Wayland do not let programs move the pointer at all; there SetCursorPos does
// nothing and the pointer stays free, but the program sees it held: the
// positions it reads and its forms' mouse messages stay inside the rectangle,
// so what follows the pointer stays in the window. The offscreen platform
// keeps a virtual pointer that does move.

#include <QPoint>
#include <QRect>
#include <optional>

class TForm;

class TMouse {
public:
    // All mouse messages go to Form until ReleaseCapture.
    static void SetCapture(TForm* form);
    static void ReleaseCapture();
    static TForm* GetCapture();

    // Global screen coordinates.
    static QPoint GetCursorPos();
    static void SetCursorPos(QPoint screen);
    // Logical client coordinates of a form.
    static QPoint GetCursorPos(const TForm& form);
    static void SetCursorPos(const TForm& form, QPoint client);

    // Adds one to the display count (Show) or takes one away; the pointer is
    // hidden while the count is below 0. Returns the new count.
    static int ShowCursor(bool show);
    static int CursorCount();

    // Keeps the pointer inside a screen rectangle; nullopt or an empty
    // rectangle releases it.
    static void ClipCursor(std::optional<QRect> screen);
    static std::optional<QRect> ClipRect();
    // Moves the pointer back inside the clip rectangle if it left it; returns
    // whether it had to. Forms call this on every pointer move.
    static bool EnforceClip();
    // A screen position as the program is to see it: inside the clip
    // rectangle where the window system does not let the pointer be held.
    static QPoint HeldPosition(QPoint screen);

    // Whether the window system lets programs move the pointer (not Wayland).
    static bool PointerCanBeMoved();
    // Tests play a window system that does not; nullopt asks the real one.
    static void OverridePointerCanBeMoved(std::optional<bool> canBeMoved);

    // Re-applies the cursor that overrides every window (hidden pointer or
    // the application's screen cursor).
    static void UpdateOverrideCursor();
    // Forgets a form that is being deleted.
    static void FormDestroyed(TForm* form);
};
