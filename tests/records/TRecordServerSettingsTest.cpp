// SPDX-License-Identifier: GPL-3.0-or-later
// The school's server as the machine-wide attributes name it, and its
// password file, which only the program's users may read.

#include "records/TRecordServerSettings.h"

#include "settings/TKVSysReg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how the settings of a record server are read from a registry file and turned into a
// connection. Each case prepares a password file, a folder in its place or nothing, writes the
// attributes, reads them back and compares the outcome: no server named, a server named but
// refused with a problem, or a connection. Every case works in a temporary folder of its own, so
// no state passes between them. The password below must reach the connection, yet must not show in
// the problem or in the connection's description.
constexpr const char* Password = "s3cret-Pa55";

struct TCase {
    const char* Name;
    // The text of the attributes file. %1 is replaced by the password file's path when the case
    // runs, as the temporary folder is not known earlier.
    const char* Attributes;
    // The password file's permissions, or 0 for a folder in its place, or -1 for none.
    int PasswordMode;
    // Named says that the settings speak of a server at all, Connects that they also give a
    // connection. A refused server is named but does not connect.
    bool Named;
    bool Connects;
    // In the problem, when the settings are refused.
    const char* Problem;
    // Last and with a default, so only a case that expects another port has to give one. It is
    // checked only when there is a connection.
    int Port = 5432;
};

// A port written as a string is passed over and leaves 5432, while the number 70000, above the
// highest port 65535, refuses the server. Modes 0640 and 0600 give others nothing and pass; 0644
// and 0602 are refused, so the right to write is enough on its own.
const TCase Cases[] = {
    { "nothing named", "", -1, false, false, "" },
    { "a full server",
        "RecordServerHost=\"db.school.lan\"\nRecordServerPort=dword:6543\nRecordServerDatabase=\"quilo\"\n"
        "RecordServerUser=\"class\"\nRecordServerPasswordFile=\"%1\"\n",
        0640, true, true, "", 6543 },
    { "the default port",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"quilo\"\nRecordServerUser=\"class\"\n"
        "RecordServerPasswordFile=\"%1\"\n",
        0600, true, true, "" },
    { "a port of the wrong type",
        "RecordServerHost=\"db\"\nRecordServerPort=\"6543\"\nRecordServerDatabase=\"q\"\n"
        "RecordServerUser=\"class\"\n",
        -1, true, true, "" },
    { "no password file: the server trusts the machine",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"q\"\n"
        "RecordServerUser=\"class\"\n",
        -1, true, true, "" },
    { "a password everybody may read",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"q\"\nRecordServerUser=\"c\"\n"
        "RecordServerPasswordFile=\"%1\"\n",
        0644, true, false, "can be read by everybody" },
    { "a password everybody may write",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"q\"\nRecordServerUser=\"c\"\n"
        "RecordServerPasswordFile=\"%1\"\n",
        0602, true, false, "can be read by everybody" },
    { "a folder for the password",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"q\"\nRecordServerUser=\"c\"\n"
        "RecordServerPasswordFile=\"%1\"\n",
        0, true, false, "is missing or is not a file" },
    { "a missing password file",
        "RecordServerHost=\"db\"\nRecordServerDatabase=\"q\"\nRecordServerUser=\"c\"\n"
        "RecordServerPasswordFile=\"%1.gone\"\n",
        -1, true, false, "is missing or is not a file" },
    { "no database", "RecordServerHost=\"db\"\nRecordServerUser=\"class\"\n", -1, true, false,
        "without a database, a user or a valid port" },
    { "a port out of range",
        "RecordServerHost=\"db\"\nRecordServerPort=dword:70000\nRecordServerDatabase=\"q\"\n"
        "RecordServerUser=\"class\"\n",
        -1, true, false, "without a database, a user or a valid port" },
};

TEST(TRecordServerSettingsTest, ReadsTheServerAndRefusesAPasswordOthersCanRead)
{
    for (const TCase& test : Cases) {
        SCOPED_TRACE(test.Name);
        QTemporaryDir folder;
        const QString passwordFile = folder.filePath(QStringLiteral("record-password"));
        if (test.PasswordMode == 0) {
            // Something does exist at the path here, so a check for mere existence would let it
            // through.
            ASSERT_TRUE(QDir().mkpath(passwordFile));
        } else if (test.PasswordMode > 0) {
            QFile file(passwordFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The blanks and the second line must not become part of the password: the connection
            // is expected to hold the first line without its trailing spaces.
            file.write(QByteArray(Password) + "  \nsecond line\n");
            file.close();
            // Set after the file is made, because chmod gives exactly these rights, while the
            // rights of a new file are also cut down by the process's umask.
            ASSERT_EQ(::chmod(QFile::encodeName(passwordFile).constData(), mode_t(test.PasswordMode)), 0);
        }
        TKVSysReg registry(TKVSysReg::DefaultRootPath);
        registry.SetAppKey(QStringLiteral("Quilo"));
        // Both folders lie inside the temporary one, so the settings of the machine that runs the
        // test neither influence it nor get changed.
        registry.SetMachineFolder(folder.filePath(QStringLiteral("etc")));
        registry.SetUserFolder(folder.filePath(QStringLiteral("home")));
        // The registry itself names the file, so the test writes where Read will look and does not
        // repeat the folder layout.
        const QString attributes = registry.KeyFile(TKVRootKey::LocalMachine, registry.KeyPath(regAttributes));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(attributes).absolutePath()));
        QFile file(attributes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // For the missing file, "%1.gone" becomes the path with .gone behind it, which nothing
        // creates.
        file.write(QString::fromLatin1(test.Attributes).replace(QStringLiteral("%1"), passwordFile).toUtf8());
        file.close();

        const TRecordServerSettings settings = TRecordServerSettings::Read(registry);
        EXPECT_EQ(settings.IsNamed(), test.Named);
        QString problem;
        const std::optional<TRecordConnection> connection = settings.Connection(problem);
        EXPECT_EQ(connection.has_value(), test.Connects);
        // An empty expected text is contained in any string, so for the accepted cases it is the
        // next check that counts: the problem is empty exactly when none is expected.
        EXPECT_TRUE(problem.contains(QLatin1String(test.Problem))) << problem.toStdString();
        EXPECT_EQ(problem.isEmpty(), *test.Problem == 0) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QLatin1String(Password)));
        if (connection) {
            EXPECT_EQ(connection->Port, test.Port);
            // Without a password file the connection is still made, with an empty password.
            EXPECT_EQ(connection->Password, test.PasswordMode > 0 ? QString::fromLatin1(Password) : QString());
            EXPECT_FALSE(connection->Describe().contains(QLatin1String(Password)));
        }
    }
}

}
