// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printing a picture on paper or into a PDF file: the platform's print
// dialog, then the picture as large as the printable area allows with a
// margin, centred, on a page turned the way it fits best. Each picture pixel
// becomes a whole square of printer pixels and is drawn without smoothing or
// lossy compression, so a colouring sheet's black lines stay crisp.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QImage;
class QPrinter;
class QWidget;

class TPicturePrinter {
public:
    // The white room kept round the picture inside the printable area.
    static constexpr double MarginMm = 5.0;

    // Stands in for the print dialog (tests, unattended runs): it may set up
    // the printer (a PDF file, for instance) and returns whether to print.
    using TDialogResponder = std::function<bool(QPrinter& printer)>;
    // Installs a responder and returns the previous one (empty: the real dialog).
    static TDialogResponder SetDialogResponder(TDialogResponder responder);

    // Turns the printer's page to the orientation in which Picture prints
    // largest (the current one on a tie). Done before the dialog, so the user
    // sees it there and may still turn the page.
    static void ChooseOrientation(QPrinter& printer, QSize picture);
    // Name, or Name followed by the first number from 2 up, such that no
    // "<name>.pdf" lies in the home or the current folder yet.
    static QString UnusedDocumentName(const QString& name);
    // Shows the print dialog for Printer, its document name made unused and
    // its Print button focused; true when the user confirms.
    static bool ExecuteDialog(QPrinter& printer, QWidget* parent);
    // The rectangle the picture takes on a printable area of Printable size
    // (printer pixels, Resolution to the inch): centred, as large as fits
    // inside the margin while each picture pixel is a whole number of printer
    // pixels; a picture too large even at one printer pixel a pixel is scaled
    // down to fit. Empty for an empty picture or an area without room.
    static QRect Placement(QSize picture, QSize printable, int resolution);
    // Prints Picture as one document; false when the printer cannot be
    // opened (no printer, a file that cannot be written).
    static bool Print(const QImage& picture, QPrinter& printer);
};
