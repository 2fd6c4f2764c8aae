// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TDataFolder.h"

#include "settings/TKVProgramSettings.h"
#include "settings/TKVSysReg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three copies of the program: one a package installed (usr/lib/quilo with
// its data in usr/share/quilo, reached through a usr/bin link), one installed
// into a prefix of its own (opt/lib/quilo beside opt/share/quilo), and one in
// its build folder with the data beside it.
class TDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char* folder : { "usr/lib/quilo", "usr/share/quilo", "usr/bin", "opt/lib/quilo", "opt/share/quilo",
                 "build/bin", "srv/quilo" })
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QString::fromUtf8(folder)));
        for (const char* program : { "usr/lib/quilo/quilo", "opt/lib/quilo/quilo", "build/bin/quilo" }) {
            QFile file(Path(program));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(Path("usr/lib/quilo/quilo"), Path("usr/bin/quilo")));
    }

    QString Path(const char* relative) const { return m_root.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir m_root;
};

}

TEST_F(TDataFolderTest, EachProgramFindsItsOwnData)
{
    struct TCase {
        const char* Program;
        const char* GenericDataPath;
        const char* InstalledProgram;
        const char* Expected;
        bool Installed;
    };
    const TCase cases[] = {
        // The attributes speak for the program they name, by any spelling.
        { "usr/lib/quilo/quilo", "srv/quilo", "usr/lib/quilo/quilo", "srv/quilo/", true },
        { "usr/lib/quilo/quilo", "srv/quilo/", "usr/bin/quilo", "srv/quilo/", true },
        { "usr/lib/quilo/../quilo/quilo", "srv/quilo", "usr/lib/quilo/quilo", "srv/quilo/", true },
        // Any other program keeps to its own prefix or folder, also when a
        // package is installed beside it.
        { "opt/lib/quilo/quilo", "srv/quilo", "usr/lib/quilo/quilo", "opt/share/quilo/", true },
        { "build/bin/quilo", "srv/quilo", "usr/lib/quilo/quilo", "build/bin/", false },
        { "build/bin/quilo", "", "", "build/bin/", false },
        // Attributes without a data folder, or for a program that is gone,
        // say nothing.
        { "usr/lib/quilo/quilo", "", "usr/lib/quilo/quilo", "usr/share/quilo/", true },
        { "usr/lib/quilo/quilo", "srv/quilo", "usr/lib/quilo/gone", "usr/share/quilo/", true },
    };
    for (const TCase& row : cases) {
        const QString generic = *row.GenericDataPath ? Path(row.GenericDataPath) : QString();
        const QString installed = *row.InstalledProgram ? Path(row.InstalledProgram) : QString();
        const TDataFolder folder = TDataFolder::Choose(Path(row.Program), generic, installed);
        EXPECT_EQ(folder.Path(), Path(row.Expected)) << row.Program << " " << row.GenericDataPath;
        EXPECT_EQ(folder.IsInstalled(), row.Installed) << row.Program << " " << row.GenericDataPath;
    }
}

TEST_F(TDataFolderTest, TheMachineWideAttributesNameThePackagesDataFolder)
{
    TKVSysReg registry(TKVSysReg::DefaultRootPath);
    registry.SetUserFolder(Path("home"));
    registry.SetMachineFolder(Path("etc"));
    registry.SetAppKey(QStringLiteral("Quilo"));
    TKVProgramSettings settings;
    settings.SetRegistry(&registry);
    ASSERT_TRUE(QDir().mkpath(Path("etc/kestrova/Quilo")));
    QFile attributes(Path("etc/kestrova/Quilo/Attributes.conf"));
    ASSERT_TRUE(attributes.open(QIODevice::WriteOnly));
    attributes.write("GenericDataPath=\"" + Path("srv/quilo").toUtf8() + "\"\nExecPathName=\""
        + Path("usr/lib/quilo/quilo").toUtf8() + "\"\n");
    attributes.close();

    EXPECT_EQ(TDataFolder::Find(Path("usr/bin/quilo"), settings).Path(), Path("srv/quilo/"));
    EXPECT_EQ(TDataFolder::Find(Path("build/bin/quilo"), settings).Path(), Path("build/bin/"));
}

TEST(TDataFolderPathTest, ADataFolderEndsInOneDelimiter)
{
    EXPECT_EQ(TDataFolder::Choose(QStringLiteral("/nowhere//quilo/bin/quilo"), {}, {}).Path(),
        QStringLiteral("/nowhere/quilo/bin/"));
    EXPECT_EQ(TDataFolder::Choose(QStringLiteral("/quilo"), {}, {}).Path(), QStringLiteral("/"));
}
