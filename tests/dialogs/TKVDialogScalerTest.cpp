// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVDialogScaler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

// These tests check that a dialog can be enlarged by a whole factor and put back. The first passes
// style sheet text with a factor through the static ScaleStyleSheet, where only px lengths may
// change: with factor 2, 1.5px must come out as 3px, without a decimal part. The second builds a
// small widget tree, calls Apply on its root and compares geometry, limits, font, icons, style
// sheet and picture. Restore then works from what the scaler remembered, so it takes no arguments.
TEST(TKVDialogScalerTest, StyleSheetLengthsAreMultiplied)
{
    const struct {
        const char* Sheet;
        int Factor;
        const char* Scaled;
    } cases[] = {
        { "QPushButton { border: 2px solid #1E88E5; border-radius: 12px; }", 2,
            "QPushButton { border: 4px solid #1E88E5; border-radius: 24px; }" },
        { "QTabWidget::pane { top: -3px; } QLabel { font-size: 14px; }", 3,
            "QTabWidget::pane { top: -9px; } QLabel { font-size: 42px; }" },
        { "QGroupBox { margin-top: 1.5px; color: #202020; }", 2, "QGroupBox { margin-top: 3px; color: #202020; }" },
        // Colours that look like numbers and lengths in other units stay.
        { "QLabel { color: #123456; width: 50%; }", 2, "QLabel { color: #123456; width: 50%; }" },
        { "font-size: 15px;", 1, "font-size: 15px;" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKVDialogScaler::ScaleStyleSheet(QString::fromLatin1(c.Sheet), c.Factor).toStdString(), c.Scaled);
}

// Scaling twice does not compound, and Restore gives back every designed
// value exactly.
TEST(TKVDialogScalerTest, ScalesFromTheDesignAndRestoresIt)
{
    QWidget root;
    // A fixed size sets both minimum and maximum, so the limits must be scaled too or Qt would
    // hold the root at 200 by 100.
    root.setFixedSize(200, 100);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    root.setFont(font);
    auto* button = new QPushButton(QStringLiteral("OK"), &root);
    button->setGeometry(10, 20, 80, 30);
    button->setIconSize(QSize(26, 26));
    button->setStyleSheet(QStringLiteral("font-size: 15px;"));
    auto* label = new QLabel(&root);
    QPixmap picture(4, 3);
    picture.fill(Qt::red);
    label->setPixmap(picture);
    label->setGeometry(100, 5, 4, 3);
    auto* combo = new QComboBox(&root);
    combo->setGeometry(5, 60, 90, 26);
    combo->setIconSize(QSize(60, 14));

    TKVDialogScaler scaler;
    scaler.Apply(root, 2);
    // Working from the current 400 by 200 would give 1200 by 600; starting from the design gives
    // 600 by 300.
    scaler.Apply(root, 3);
    EXPECT_EQ(scaler.Factor(), 3);
    EXPECT_EQ(root.size(), QSize(600, 300));
    EXPECT_EQ(root.minimumSize(), QSize(600, 300));
    EXPECT_EQ(root.font().pixelSize(), 39);
    EXPECT_EQ(button->geometry(), QRect(30, 60, 240, 90));
    EXPECT_EQ(button->iconSize(), QSize(78, 78));
    EXPECT_EQ(button->styleSheet(), QStringLiteral("font-size: 45px;"));
    EXPECT_EQ(label->pixmap().size(), QSize(12, 9));
    EXPECT_EQ(combo->iconSize(), QSize(180, 42));

    scaler.Restore();
    EXPECT_EQ(scaler.Factor(), 1);
    EXPECT_EQ(root.size(), QSize(200, 100));
    // The upper limit must come back as well, or the root could still grow.
    EXPECT_EQ(root.maximumSize(), QSize(200, 100));
    EXPECT_EQ(root.font().pixelSize(), 13);
    EXPECT_EQ(button->geometry(), QRect(10, 20, 80, 30));
    EXPECT_EQ(button->iconSize(), QSize(26, 26));
    EXPECT_EQ(button->styleSheet(), QStringLiteral("font-size: 15px;"));
    EXPECT_EQ(label->pixmap().size(), QSize(4, 3));
    EXPECT_EQ(label->geometry(), QRect(100, 5, 4, 3));
    EXPECT_EQ(combo->iconSize(), QSize(60, 14));
}
