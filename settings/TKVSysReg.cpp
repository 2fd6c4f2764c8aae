// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVSysReg.h"

#include "platform/Exception.h"
#include "settings/TProgramDictionaries.h"

#include <QDir>
#include <QStandardPaths>
#include <array>
#include <optional>

namespace {

// Keeps typed settings in files addressed by registry-like key paths. OpenGroup turns a table row
// into a key path, the path into a file below the user or machine folder, and loads that file into
// m_group, on which reads and writes then work. A write changes m_group, saves the whole file and
// puts the earlier content back if saving fails. A read that meets a value of the wrong type uses
// the same write path to store the default. Folders and application key must be set before
// OpenGroup, which fixes the file name.
std::unique_ptr<TKVSysReg>& TheInstance()
{
    static std::unique_ptr<TKVSysReg> instance;
    return instance;
}

// The table keeps the registry's fixed indices; the rows left empty belong
// to components this program does not have.
const std::array<std::optional<TKVRegistryInfoEntry>, 10>& RegistryTable()
{
    static const std::array<std::optional<TKVRegistryInfoEntry>, 10> table = {
        std::nullopt,
        TKVRegistryInfoEntry { TKVRootKey::LocalMachine, QStringLiteral("Attributes"), true },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        TKVRegistryInfoEntry { TKVRootKey::CurrentUser, QStringLiteral("Settings\\ScreenOptions"), true },
        TKVRegistryInfoEntry { TKVRootKey::CurrentUser, QStringLiteral("Settings\\MouseOptions"), true },
        TKVRegistryInfoEntry { TKVRootKey::CurrentUser, QStringLiteral("Settings\\LanguageOptions"), true },
        TKVRegistryInfoEntry { TKVRootKey::CurrentUser, QStringLiteral("Settings\\SoundOptions"), true },
    };
    return table;
}

// A key path component becomes one folder or file name. It must never lead
// out of the base folder, whatever the application key (a translated title)
// holds.
QString SafeComponent(const QString& component)
{
    // Either name would walk the folder tree instead of naming an entry; a slash inside a
    // component could do so too and is replaced below.
    if (component == u'.' || component == QLatin1String(".."))
        return QStringLiteral("_");
    QString safe = component;
    safe.replace(u'/', u'_');
    safe.replace(QChar(0), u'_');
    return safe;
}

} // namespace

TKVSysReg::TKVSysReg(const QString& rootPath)
    : m_rootPath(rootPath)
    , m_userFolder(DefaultUserFolder())
    , m_machineFolder(DefaultMachineFolder())
{
}

TKVSysReg::~TKVSysReg() = default;

TKVSysReg& TKVSysReg::Create(const QString& rootPath)
{
    // Destroys an existing store, so references from an earlier Create or Instance are no longer
    // valid.
    TheInstance() = std::make_unique<TKVSysReg>(rootPath);
    return *TheInstance();
}

void TKVSysReg::Free() { TheInstance().reset(); }

TKVSysReg* TKVSysReg::Instance() { return TheInstance().get(); }

QString TKVSysReg::DefaultUserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString TKVSysReg::DefaultMachineFolder()
{
    // The configuration folders are listed user first, then the system's.
    const QString user = DefaultUserFolder();
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (folder != user)
            return folder;
    return QStringLiteral("/etc/xdg");
}

void TKVSysReg::SetAppKey(const QString& text) { m_appKey = text.trimmed(); }

const TKVRegistryInfoEntry& TKVSysReg::RegistryInfo(int index)
{
    const auto& table = RegistryTable();
    // The sign is tested before the cast, since -1 as size_t would be a huge index. Rows the table
    // leaves empty throw just like indices outside it.
    if (index < 0 || size_t(index) >= table.size() || !table[size_t(index)])
        throw ERangeError(QStringLiteral("Settings row %1 does not exist").arg(index));
    return *table[size_t(index)];
}

QString TKVSysReg::KeyPath(int index, const QString& sub) const
{
    const TKVRegistryInfoEntry& row = RegistryInfo(index);
    // No separator is added after m_rootPath, so it must bring its own trailing backslash. With
    // the default root, application key App and row 7 the result is
    // \Software\kestrova\App\Settings\MouseOptions.
    QString path = row.BelowAppKey ? m_rootPath + m_appKey + u'\\' + row.SubPath : m_rootPath + row.SubPath;
    if (!sub.isEmpty())
        path += u'\\' + sub;
    return path;
}

// For the user key \Software\kestrova\App\Settings\MouseOptions the empty leading part is skipped,
// Software is removed, and the file is kestrova/App/Settings/MouseOptions.conf below the user
// folder.
QString TKVSysReg::KeyFile(TKVRootKey root, const QString& keyPath) const
{
    QStringList components;
    for (const QString& part : keyPath.split(u'\\', Qt::SkipEmptyParts))
        components.append(SafeComponent(part));
    // "Software" only says where programs keep their settings, which the base
    // folder already says.
    if (!components.isEmpty() && components.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        components.removeFirst();
    if (components.isEmpty())
        components.append(QStringLiteral("settings"));
    const QString& base = root == TKVRootKey::LocalMachine ? m_machineFolder : m_userFolder;
    return QDir(base).filePath(components.join(u'/') + QStringLiteral(".conf"));
}

void TKVSysReg::OpenGroup(int index, const QString& sub)
{
    // Closing first means that a bad index, for which KeyPath throws, leaves no group open instead
    // of the previous one.
    CloseGroup();
    m_openKeyPath = KeyPath(index, sub);
    m_openFile = KeyFile(RegistryInfo(index).RootKey, m_openKeyPath);
    // A key that cannot be read has no values; its first write creates it.
    (void)m_group.Load(m_openFile);
    m_open = true;
}

void TKVSysReg::CloseGroup()
{
    m_open = false;
    m_group.Clear();
    m_openFile.clear();
    m_openKeyPath.clear();
}

bool TKVSysReg::ValueExists(const QString& name) const { return m_open && m_group.Find(name) != nullptr; }

bool TKVSysReg::ReadBoolDefault(const QString& name, bool defaultValue)
{
    const TKVSettingsFile::TValue* value = m_open ? m_group.Find(name) : nullptr;
    if (!value)
        return defaultValue;
    if (value->Kind == TKVSettingsFile::TValueKind::Integer)
        return value->Integer != 0;
    // Reached for a String or Invalid value; the default is returned even if storing it fails.
    WriteBoolWarn(name, defaultValue);
    return defaultValue;
}

int TKVSysReg::ReadIntDefault(const QString& name, int defaultValue)
{
    const TKVSettingsFile::TValue* value = m_open ? m_group.Find(name) : nullptr;
    if (!value)
        return defaultValue;
    if (value->Kind == TKVSettingsFile::TValueKind::Integer)
        return value->Integer;
    WriteIntWarn(name, defaultValue);
    return defaultValue;
}

QString TKVSysReg::ReadStringDefault(const QString& name, const QString& defaultValue)
{
    const TKVSettingsFile::TValue* value = m_open ? m_group.Find(name) : nullptr;
    if (!value)
        return defaultValue;
    // An Integer counts as the wrong type here: dword:5 read as a string is overwritten with the
    // default, not converted to text.
    if (value->Kind == TKVSettingsFile::TValueKind::String)
        return value->Text;
    WriteStringWarn(name, defaultValue);
    return defaultValue;
}

bool TKVSysReg::WriteBoolWarn(const QString& name, bool value) { return WriteIntWarn(name, value ? 1 : 0); }

bool TKVSysReg::WriteIntWarn(const QString& name, int value)
{
    // The copy includes the flag for keeping a damaged file, so after a failed save both the
    // values and a pending backup are as before.
    const TKVSettingsFile before = m_group;
    m_group.SetInteger(name, value);
    if (SaveOrWarn(name))
        return true;
    m_group = before;
    return false;
}

bool TKVSysReg::WriteStringWarn(const QString& name, const QString& value)
{
    const TKVSettingsFile before = m_group;
    m_group.SetString(name, value);
    if (SaveOrWarn(name))
        return true;
    m_group = before;
    return false;
}

bool TKVSysReg::SaveOrWarn(const QString& name)
{
    // Without an open group nothing is written, and the caller gets the same warning and false as
    // for a failed save.
    if (m_open && m_group.Save(m_openFile))
        return true;
    // A folder that refuses every write would otherwise ask the same question
    // at every read and every dialog.
    const QString warned = m_openKeyPath.toLower() + u'|' + name.toLower();
    // The second member is true only for a pair not seen before. The pair is in lower case because
    // value names match without regard to case, so Volume and volume warn once.
    if (m_warned.insert(warned).second && m_errorReporter)
        m_errorReporter(NotSavedText(name));
    return false;
}

QString TKVSysReg::NotSavedText(const QString& name)
{
    return TranslateText(QStringLiteral("Value ")) + name
        + TranslateText(QStringLiteral(" was not saved in the registry."));
}
