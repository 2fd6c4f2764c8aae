// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TProgramIcon.h"

#include "app/TQuiloProgram.h"

#include <QFile>
#include <gtest/gtest.h>

// Every size shows the picture built into the program: a tile with clear
// corners, as the rounded tile leaves them, and a solid middle.
TEST(TProgramIconTest, EverySizeIsDrawnFromTheBuiltInPicture)
{
    for (int size : TProgramIcon::Sizes()) {
        SCOPED_TRACE(size);
        const QImage image = TProgramIcon::Render(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
    EXPECT_EQ(TProgramIcon::Make().availableSizes().size(), qsizetype(TProgramIcon::Sizes().size()));
}

// The desktop groups the window with its menu entry only when the names agree.
TEST(TProgramIconTest, TheDesktopEntryAndMetadataCarryTheApplicationsName)
{
    const QString base = QStringLiteral(QUILO_SOURCE_DIR "/packaging/") + TQuiloProgram::DesktopFileName;
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".desktop.in")));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".svg")));
    QFile metainfo(base + QStringLiteral(".metainfo.xml.in"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    const QByteArray text = metainfo.readAll();
    EXPECT_TRUE(text.contains("<id>" + TQuiloProgram::DesktopFileName.toUtf8() + "</id>"));
    EXPECT_TRUE(text.contains(
        "<launchable type=\"desktop-id\">" + TQuiloProgram::DesktopFileName.toUtf8() + ".desktop</launchable>"));
}
