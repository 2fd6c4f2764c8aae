#pragma once

// Printing a picture on paper or into a PDF file: the platform's print
// dialog, then the picture enlarged ten times with a thin black edge, placed
// at a fixed point of the page. A picture that would run off the page at the
// printer's resolution is scaled down to fit, keeping its shape, so the child
// never gets a picture cut off at the edge.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QImage;
class QPrinter;
class QWidget;

class TPicturePrinter {
public:
    static constexpr int Enlargement = 10;
    // Where the picture's top-left corner goes, in printer pixels from the
    // corner of the printable area.
    static constexpr QPoint Origin = QPoint(900, 500);

    // Stands in for the print dialog (tests, unattended runs): it may set up
    // the printer (a PDF file, for instance) and returns whether to print.
    using TDialogResponder = std::function<bool(QPrinter& printer)>;
    // Installs a responder and returns the previous one (empty: the real dialog).
    static TDialogResponder SetDialogResponder(TDialogResponder responder);

    // Shows the print dialog for Printer; true when the user confirms.
    static bool ExecuteDialog(QPrinter& printer, QWidget* parent);
    // The rectangle the picture takes on a printable area of Page size: the
    // enlarged picture at Origin, or, when that does not fit, the largest
    // copy of the same shape that does (moved to the area's corner when even
    // the origin lies off it). Empty for an empty picture or page.
    static QRect Placement(QSize picture, QSize page);
    // Prints Picture as one document; false when the printer cannot be
    // opened (no printer, a file that cannot be written).
    static bool Print(const QImage& picture, QPrinter& printer);
};
