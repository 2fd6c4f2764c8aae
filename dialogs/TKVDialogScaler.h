// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Enlarges a dialog and everything in it by a whole factor, so that a dialog
// over a surface shown at twice its size is shown at twice its size too:
// places and sizes, fonts, style sheet lengths, icons and pictures. It keeps
// the designed values and puts them back before scaling again or when asked.

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

class TKVDialogScaler {
public:
    // Scales Root and its children to Factor times their designed values;
    // factor 1 shows the design itself.
    void Apply(QWidget& root, int factor);
    // Puts every scaled widget back to its designed values.
    void Restore();
    int Factor() const { return m_factor; }

    // A style sheet with every pixel length multiplied by Factor.
    static QString ScaleStyleSheet(const QString& styleSheet, int factor);

private:
    struct TDesign {
        QPointer<QWidget> Widget;
        QRect Geometry;
        QSize MinimumSize;
        QSize MaximumSize;
        bool OwnFont = false;
        QFont Font;
        QString StyleSheet;
        QSize IconSize;
        QPixmap Picture;
    };
    static TDesign Record(QWidget& widget);
    static void Scale(const TDesign& design, int factor, bool isRoot);
    static void Put(const TDesign& design, bool isRoot);

    std::vector<TDesign> m_designs;
    int m_factor = 1;
};
