// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A home of its own for a run of the real program in a test. The user's
// folders (settings, pictures, caches) lie below it, and the machine's
// settings name a copy of the shipped options folder as the options folder,
// so whatever the program saves (the teacher's Save, the menu's floppy)
// lands there and never in the build's program folder, which the package is
// made from. The environment is given back when the home goes.
//
// Below the home: XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR, the options folder Files (a copy of the program's Files
// unless it is there already) and the machine's settings in xdg.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

class PrivateHome {
public:
    PrivateHome(const QString& home, const QString& programFolder)
        : m_home(home)
    {
        QDir().mkpath(home);
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" })
            Set(name, m_home.filePath(QString::fromLatin1(name)));
        Set("XDG_CONFIG_DIRS", m_home.filePath(QStringLiteral("xdg")));
        const QString runtime = m_home.filePath(QStringLiteral("XDG_RUNTIME_DIR"));
        m_ready = QDir().mkpath(runtime)
            && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && CopyOptionsFolder(programFolder) && WriteMachineSettings();
    }

    ~PrivateHome()
    {
        for (const auto& [name, value] : m_previous)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }

    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool Ready() const { return m_ready; }
    // The options folder the program uses, with a trailing delimiter.
    QString OptionsFolder() const { return m_home.filePath(QStringLiteral("Files")) + u'/'; }

private:
    void Set(const char* name, const QString& value)
    {
        m_previous.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, QFile::encodeName(value));
    }

    bool CopyOptionsFolder(const QString& programFolder) const
    {
        const QString options = OptionsFolder();
        if (QDir(options).exists())
            return true;
        if (!QDir().mkpath(options))
            return false;
        const QDir shipped(QDir(programFolder).filePath(QStringLiteral("Files")));
        for (const QString& name : shipped.entryList(QDir::Files))
            if (!QFile::copy(shipped.filePath(name), options + name))
                return false;
        return true;
    }

    bool WriteMachineSettings() const
    {
        const QString machine = m_home.filePath(QStringLiteral("xdg/kestrova/Quilo"));
        if (!QDir().mkpath(machine))
            return false;
        QFile attributes(machine + QStringLiteral("/Attributes.conf"));
        return attributes.open(QIODevice::WriteOnly)
            && attributes.write(QStringLiteral("VariableDataPath=\"%1\"\n").arg(OptionsFolder()).toUtf8()) > 0;
    }

    QDir m_home;
    std::vector<std::pair<const char*, QByteArray>> m_previous;
    bool m_ready = false;
};
