// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look the program's settings, exit and sound dialogs share: a warm,
// friendly palette with clear borders and big rounded buttons that carry a
// drawn glyph, the program's cursors, and the loading of their pictures.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QPainter;
class QWidget;
class TKVResourceHelper;

class TKVDialogStyle {
public:
    enum class TGlyph { OK, Save, Cancel };

    // Font, colours and button shapes of a dialog and everything in it.
    static void Apply(QDialog& dialog);
    static QIcon ButtonGlyph(TGlyph glyph);
    // Lets the style draw the entries of a list when it is open, so that the
    // current entry and the one under the pointer have readable colours (the
    // platform draws them as menu entries otherwise, which the style does not
    // reach).
    static void StyleList(QComboBox& list);
    // A transparent picture drawn by Draw in the coordinates of Design, made
    // several times larger so that it stays sharp in an enlarged dialog (an
    // icon is shrunk to the size it is shown at, never enlarged).
    static QPixmap SharpPixmap(QSize design, const std::function<void(QPainter&)>& draw);

    // The program's current pointer and its hand, from the cursor table when
    // the program's cursors are loaded, Qt's shapes otherwise.
    static QCursor PointerCursor();
    static QCursor HandCursor();

    // Text too long for its button or heading, broken at the space nearest
    // its middle; unchanged without a space.
    static QString OnTwoLines(const QString& text);
    // The window a dialog is centred on: the host when it exists.
    static QWidget* HostWidget();

    // Reads a bitmap from Helper; a null image when there is no helper or
    // name, or the bitmap is missing or unreadable.
    static QImage LoadPicture(TKVResourceHelper* helper, const QString& name);
    // The picture with every pixel of its top-left pixel's colour made
    // transparent.
    static QImage TransparentByTopLeft(const QImage& picture);
};
