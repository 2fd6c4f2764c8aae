// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVResourceHelper.h"

#include "data/KVUtils.h"
#include "data/TKVProjectId.h"
#include "data/TKVZipArchive.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace {

// Finds bitmaps and byte streams by name in whichever kind of library is currently open. A change
// of project, sub-path or file name ends in OpenResourceLib, which closes the old library and
// tries a folder, a module or an archive. The kind is not stored: LibType derives it from which
// handle is set, and the reading methods branch on it. The error reporter is shared by all
// helpers, while each helper decides for itself whether to use it.
TKVResourceHelper::TErrorReporter& ErrorReporter()
{
    static TKVResourceHelper::TErrorReporter reporter;
    return reporter;
}

// Each loaded module gets its own root in Qt's resource tree, so that modules
// with equal entry names do not hide one another.
QString NewModuleRoot()
{
    // The number rises even when registration then fails, so a root is not handed out twice in one
    // run.
    static int counter = 0;
    return QStringLiteral("/quilo-module-%1").arg(++counter);
}

}

TKVResourceHelper::TKVResourceHelper(TComponent* owner)
    : TComponent(owner)
{
    // Without a project nothing is opened here: the helper stays in folder mode and Valid returns
    // false until a setter or OpenResourceLib runs.
    if (auto* projectId = FindComponentByClass<TKVProjectId>(owner))
        SetProjectId(projectId);
}

TKVResourceHelper::~TKVResourceHelper()
{
    // The project keeps a plain pointer to this helper, so it has to be dropped before the helper
    // goes away; otherwise ReopenResourceHelpers would call a dead object.
    if (m_projectId != nullptr)
        m_projectId->DetachResourceHelper(this);
    if (Valid())
        CloseResourceLib();
}

void TKVResourceHelper::SetProjectId(TKVProjectId* projectId)
{
    if (projectId == m_projectId)
        return;
    // Leave the old project before joining the new one, so that at most one project lists this
    // helper. The project's destructor also comes through here with null, which makes the helper
    // re-open without a project.
    if (m_projectId != nullptr)
        m_projectId->DetachResourceHelper(this);
    m_projectId = projectId;
    if (m_projectId != nullptr)
        m_projectId->AttachResourceHelper(this);
    OpenResourceLib();
}

QString TKVResourceHelper::ProjectPath() const { return TKVProjectId::StartFolder(); }

void TKVResourceHelper::SetResourcePath(const QString& resourcePath)
{
    if (resourcePath == m_resourcePath)
        return;
    m_resourcePath = resourcePath;
    OpenResourceLib();
}

void TKVResourceHelper::SetFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    OpenResourceLib();
}

// An open archive or module counts as valid by itself. In folder mode the answer is the one cached
// by the last OpenResourceLib, so a folder created or removed since then is not noticed.
bool TKVResourceHelper::Valid() const
{
    switch (LibType()) {
    case ltZip:
    case ltRes:
        return true;
    case ltPath:
        return m_folderValid;
    }
    return false;
}

TKVResourceLibType TKVResourceHelper::LibType() const
{
    if (m_archive)
        return ltZip;
    if (!m_moduleRoot.isEmpty())
        return ltRes;
    return ltPath;
}

QString TKVResourceHelper::FullPath(const QString& name) const
{
    return QFileInfo(ProjectPath() + m_resourcePath + name).absoluteFilePath();
}

void TKVResourceHelper::OpenResourceLib()
{
    CloseResourceLib();
    // Stays false when a file name is set but cannot be opened: LibType then says ltPath while
    // Valid says false, which is how a caller can tell the fallback from a real folder.
    m_folderValid = false;
    QString path = FullPath(m_fileName);
    if (m_fileName.isEmpty()) {
        // Strips trailing delimiters before the lookup, so "/data/pics/" becomes "/data/pics"; the
        // size test keeps a lone "/" intact.
        while (path.size() > 1 && IsPathDelimiter(path.back()))
            path.chop(1);
        m_folderValid = QFileInfo(FindFileIgnoringCase(path)).isDir();
        return;
    }
    path = FindFileIgnoringCase(path);
    if (ExtractFileExt(m_fileName).toUpper() == QLatin1String(".DLL")) {
        const QString root = NewModuleRoot();
        if (QFileInfo(path).isFile() && QResource::registerResource(path, root)) {
            m_moduleRoot = root;
            m_moduleFile = path;
            return;
        }
    }
    // A module that does not load is still tried as an archive, whatever its
    // extension. Failing that, the helper stays on loose files, silently.
    auto archive = std::make_unique<TKVZipArchive>();
    // The archive is moved into the member only after Open succeeds. If Open throws, m_archive
    // stays null and LibType keeps returning ltPath.
    try {
        archive->Open(path);
        m_archive = std::move(archive);
    } catch (const Exception&) {
    }
}

void TKVResourceHelper::CloseResourceLib()
{
    switch (LibType()) {
    case ltZip:
        m_archive.reset();
        break;
    case ltRes:
        // Qt needs the same file and root that were used to register the module, so both are kept
        // until this call and cleared after it.
        QResource::unregisterResource(m_moduleFile, m_moduleRoot);
        m_moduleRoot.clear();
        m_moduleFile.clear();
        break;
    case ltPath:
        break;
    }
}

void TKVResourceHelper::ExtractToStream(const QString& name, TStream& stream)
{
    // Only archive and copy failures end in ReportError; the module case throws, and so does
    // opening the loose file, which sits outside the try block.
    switch (LibType()) {
    case ltRes:
        throw EResourceLib(QStringLiteral("ExtractToStream: cannot extract from resource file"));
    case ltZip:
        try {
            m_archive->ExtractToStream(name, stream);
        } catch (const Exception& e) {
            ReportError(QStringLiteral("ExtractToStream, name %1 : %2 %3").arg(name, e.ClassName(), e.Message()));
        }
        return;
    case ltPath: {
        // Failing to open the file is the caller's to handle; a failed copy is not.
        TFileStream file(FindFileIgnoringCase(FullPath(name)), TFileMode::fmOpenRead);
        try {
            stream.CopyFrom(file, file.Size());
        } catch (const Exception& e) {
            ReportError(QStringLiteral("ExtractToStream, name %1 : %2 %3").arg(name, e.ClassName(), e.Message()));
        }
        return;
    }
    }
}

QString TKVResourceHelper::ModuleFile(const QString& name) const
{
    // Module bitmaps are named after their files without the extension; the
    // entries of our stand-in modules may keep one, and letter case is ignored.
    const QString wanted = RemoveFileExt(name);
    // The leading colon makes Qt look in its resource tree instead of on disk. The first entry
    // that matches is taken, so asking for "Logo.bmp" also finds "logo" or "LOGO.png".
    const QDir module(QLatin1Char(':') + m_moduleRoot);
    const QStringList entries = module.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (RemoveFileExt(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return module.filePath(entry);
    }
    return {};
}

std::unique_ptr<TBitmap> TKVResourceHelper::CreateResourceObject(const QString& name)
{
    auto bitmap = std::make_unique<TBitmap>();
    switch (LibType()) {
    case ltRes: {
        const QString file = ModuleFile(name);
        if (file.isEmpty())
            return nullptr;
        try {
            bitmap->LoadFromFile(file);
        } catch (const Exception&) {
            return nullptr;
        }
        return bitmap;
    }
    case ltZip: {
        TMemoryStream stream;
        ExtractToStream(name, stream);
        // Extraction leaves the position after the written bytes, so rewind before the bitmap
        // reads. If extraction failed, the stream is still empty here, because ExtractToStream
        // passes archive errors to the reporter instead of to this method.
        stream.SetPosition(0);
        try {
            bitmap->LoadFromStream(stream);
        } catch (const Exception&) {
            return nullptr;
        }
        return bitmap;
    }
    case ltPath:
        try {
            bitmap->LoadFromFile(FindFileIgnoringCase(FullPath(AddDefaultExt(name, QStringLiteral(".bmp")))));
        } catch (const EFOpenError&) {
            return nullptr;
        }
        return bitmap;
    }
    return nullptr;
}

void TKVResourceHelper::SetErrorReporter(TErrorReporter reporter) { ErrorReporter() = std::move(reporter); }

void TKVResourceHelper::ReportError(const QString& message) const
{
    // The reporter is an empty function until one is installed, and calling an empty std::function
    // throws, hence the second test.
    if (m_showErrors && ErrorReporter())
        ErrorReporter()(message);
}
