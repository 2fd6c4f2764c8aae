// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TRecordServerSettings.h"

#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The password's first line, or an empty text with Problem set.
QString ReadPassword(const QString& path, QString& problem)
{
    // stat() takes the name as the file system's own bytes, so the path is encoded first.
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    // Only a regular file is accepted, or a link that leads to one. A folder is refused here, and
    // so is a named pipe, whose opening would wait for a writer.
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = TranslateText(QStringLiteral("The password file %1 for the school's server is missing or is not a "
                                               "file, so exercises are kept on this computer only."))
                      .arg(path);
        return {};
    }
    // Only the bits for others count: mode 0640 passes, while 0644 is refused for its read bit. A
    // group may share the file.
    if ((status.st_mode & (S_IROTH | S_IWOTH)) != 0) {
        problem = TranslateText(QStringLiteral("The password file %1 for the school's server can be read by everybody, "
                                               "so it is not used: allow only the program's users to read it. "
                                               "Exercises are kept on this computer only."))
                      .arg(path);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = TranslateText(QStringLiteral("The password file %1 for the school's server cannot be read, so "
                                               "exercises are kept on this computer only."))
                      .arg(path);
        return {};
    }
    // Trimming takes off the line end, and also blanks at either end of the password. An empty
    // first line returns an empty text without a problem, so callers must test Problem and not the
    // result.
    return QString::fromUtf8(file.readLine()).trimmed();
}

}

// Reads the values as they stand and judges none of them; Connection() does that later. A host of
// blanks only is trimmed to nothing and so counts as not named.
TRecordServerSettings TRecordServerSettings::Read(TKVSysReg& registry)
{
    TRecordServerSettings settings;
    registry.OpenGroup(regAttributes);
    settings.Host = registry.ReadStringDefault(QStringLiteral("RecordServerHost"), QString()).trimmed();
    settings.Port = registry.ReadIntDefault(QStringLiteral("RecordServerPort"), DefaultPort);
    settings.Database = registry.ReadStringDefault(QStringLiteral("RecordServerDatabase"), QString()).trimmed();
    settings.User = registry.ReadStringDefault(QStringLiteral("RecordServerUser"), QString()).trimmed();
    settings.PasswordFile = registry.ReadStringDefault(QStringLiteral("RecordServerPasswordFile"), QString()).trimmed();
    registry.CloseGroup();
    return settings;
}

// There are three outcomes: a connection, nothing with an empty Problem (no server named), or
// nothing with a sentence for the teacher.
std::optional<TRecordConnection> TRecordServerSettings::Connection(QString& problem) const
{
    // Cleared first, because the test after ReadPassword would take a caller's old text for a
    // failure.
    problem.clear();
    if (!IsNamed())
        return std::nullopt;
    // Ports 1 to 65535 pass; 0 and 65536 do not.
    if (Database.isEmpty() || User.isEmpty() || Port <= 0 || Port > 65535) {
        problem = TranslateText(QStringLiteral("The school's server %1 is named without a database, a user or a valid "
                                               "port, so exercises are kept on this computer only."))
                      .arg(Host);
        return std::nullopt;
    }
    TRecordConnection connection;
    connection.Kind = TRecordConnection::TKind::Postgres;
    connection.Host = Host;
    connection.Port = Port;
    connection.Database = Database;
    connection.User = User;
    if (!PasswordFile.isEmpty()) {
        connection.Password = ReadPassword(PasswordFile, problem);
        if (!problem.isEmpty())
            return std::nullopt;
    }
    return connection;
}
