// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One hand-drawn picture as it is kept in the sources: a name and an SVG line
// drawing whose filled shapes carry the region colours. It derives the two
// variants the renderer needs: the bare outlines the child sees, and the
// fills alone, from which each region's intended colour is read.

#include <QByteArray>
#include <QString>
#include <vector>

class PictureSource {
public:
    // Longest picture name we accept; the menu shows the names.
    static constexpr int MaxNameLength = 24;
    // An SVG file larger than this is not a hand-drawn line drawing.
    static constexpr qint64 MaxSvgBytes = 256 * 1024;

    // Raises EInvalidFormat when the name is not a short lower-case word
    // (letters, digits, '_' or '-', no '.') or the SVG is empty or too large.
    PictureSource(QString name, QByteArray svg);

    // Reads "<name>.svg"; raises EFOpenError or EInvalidFormat.
    static PictureSource FromFile(const QString& fileName);
    // Every "*.svg" of a folder, sorted by name.
    static std::vector<PictureSource> LoadFolder(const QString& folder);

    const QString& Name() const { return m_name; }
    const QByteArray& Svg() const { return m_svg; }

    // The drawing with every coloured fill turned white and every stroke black:
    // hidden lines stay hidden, solid black details stay black.
    QByteArray OutlineSvg() const;
    // The drawing without strokes: every pixel shows the fill of its region.
    QByteArray FillSvg() const;

    static bool IsValidName(const QString& name);

    // The kind of picture the root element names in data-kind ("simple" or
    // "rich"); empty when it names none.
    QString Kind() const;
    // The stroke width of every shape that draws a line, in the drawing's
    // coordinates (its own width times the scale of its transforms), each
    // width once, in the order met. Raises EInvalidFormat on a transform it
    // cannot read.
    std::vector<double> StrokeWidths() const;

private:
    enum class Variant { Outline, Fill };
    QByteArray Transform(Variant variant) const;

    QString m_name;
    QByteArray m_svg;
};
