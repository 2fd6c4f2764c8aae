// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The school's record server, named machine-wide in the attributes:
// RecordServerHost, RecordServerPort (5432), RecordServerDatabase,
// RecordServerUser and RecordServerPasswordFile. The password is read from
// that file only, which the program's users may read and nobody else; it is
// never written into the settings, a message or a log.

#include "records/TRecordConnection.h"

#include <QString>
#include <optional>

class TKVSysReg;

class TRecordServerSettings {
public:
    static constexpr int DefaultPort = 5432;

    QString Host;
    int Port = DefaultPort;
    QString Database;
    QString User;
    QString PasswordFile;

    // Nothing named (no host) when the store holds none.
    static TRecordServerSettings Read(TKVSysReg& registry);

    // A school names its server by its host.
    bool IsNamed() const { return !Host.isEmpty(); }

    // How to reach the server, its password read; nothing when none is
    // named, or when the settings cannot be used, and then Problem says why.
    std::optional<TRecordConnection> Connection(QString& problem) const;
};
