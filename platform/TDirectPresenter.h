// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts part of a form's surface on its window at once, written straight into
// the window's backing store and flushed, without a paint event. Showing a
// small area through Qt's repaint costs several times the copy itself (the
// repaint manager's region work, a painter and its state), and a dragged
// piece shows such an area on every pointer move.
//
// It only takes the plain cases: a window drawn at one device pixel per
// pixel, the surface shown one to one or enlarged by a whole factor, and an
// area that no other widget could lie over and no parent cuts off.
// Everything else is left to a normal repaint, which draws the same pixels.

#include <QPoint>
#include <QRect>

class QImage;
class QWidget;
class TPresentation;

class TDirectPresenter {
public:
    // Shows the logical rectangle of Surface in Widget, which presents it
    // as Presentation says; false when this case is not one it takes.
    static bool Present(
        QWidget& widget, const QImage& surface, const TPresentation& presentation, const QRect& logical);
    // Writes the logical rectangle of a 32-bit Surface into Window, each
    // pixel as a Factor x Factor square, Place being where the rectangle's
    // top-left lands.
    static void WriteEnlarged(QImage& window, const QImage& surface, const QRect& logical, int factor, QPoint place);
};
