// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TTypedPathFileDialog.h"

#include "tests/common/EventLoopWait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class TTypedPathFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Path("drawings/sub")));
        ASSERT_TRUE(QDir().mkpath(Path("start")));
        for (const char* name : { "drawings/robot.png", "drawings/lesson.ksf", "drawings/notes", "start/house.png" })
            WriteFile(name);
        // A folder of many files takes the dialog a while to read.
        for (int i = 0; i < 3000; ++i)
            WriteFile(QStringLiteral("start/f%1.txt").arg(i));
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void WriteFile(const QString& name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

}

// A typed name counts as Qt's dialog would read it, and only when it names an
// existing file.
TEST_F(TTypedPathFileDialogTest, TypedNamesOfExistingFiles)
{
    const QString folder = Path("drawings");
    const QString robot = Path("drawings/robot.png");
    const struct {
        QString Typed;
        QString Suffix;
        QString File;
    } cases[] = {
        { robot, {}, robot },
        { QStringLiteral("robot.png"), {}, robot },
        { QStringLiteral("sub/../robot.png"), {}, robot },
        { QUrl::fromLocalFile(robot).toString(), {}, robot },
        { QStringLiteral("lesson"), QStringLiteral("ksf"), Path("drawings/lesson.ksf") },
        { QStringLiteral("notes"), QStringLiteral("ksf"), Path("drawings/notes") },
        { QStringLiteral("robot"), {}, {} },
        { QStringLiteral("missing.png"), {}, {} },
        { QStringLiteral("sub"), {}, {} },
        { QStringLiteral("\"robot.png\" \"lesson.ksf\""), {}, {} },
        { QString(), {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTypedPathFileDialog::ExistingTypedFile(c.Typed, folder, c.Suffix), c.File) << c.Typed.toStdString();

    const QString home = QDir::homePath();
    qputenv("HOME", m_dir.path().toUtf8());
    EXPECT_EQ(TTypedPathFileDialog::ExistingTypedFile(QStringLiteral("~/drawings/robot.png"), folder, {}), robot);
    qputenv("HOME", home.toUtf8());
}

// A path typed key by key into a dialog that has not read its folder yet,
// and confirmed at once, chooses that file: Qt's own check selects each folder
// on the way as the path is typed and then opens the first of them instead.
TEST_F(TTypedPathFileDialogTest, APathTypedBeforeTheFolderIsReadIsAccepted)
{
    TTypedPathFileDialog dialog(nullptr, QStringLiteral("Add a drawing"), Path("start"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({ QStringLiteral("drawings (*.png)"), QStringLiteral("all files (*)") });
    const QString robot = Path("drawings/robot.png");
    dialog.open();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    for (const QChar c : robot) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(name, &press);
    }
    QMetaObject::invokeMethod(&dialog, "accept");
    RunLoopFor(50);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFile(), robot);
    if (dialog.isVisible())
        dialog.reject();
}
