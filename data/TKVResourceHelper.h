// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named access to one resource library: a folder of loose files, a resource
// module (a Qt binary resource file standing in for a ".dll") or a ZIP archive
// (the program's ".krf" files). Forms ask it for bitmaps and streams by name;
// a library that cannot be opened leaves the helper looking for loose files.

#include "platform/Exception.h"
#include "platform/TComponent.h"

#include <QString>
#include <functional>
#include <memory>

class TBitmap;
class TKVProjectId;
class TKVZipArchive;
class TStream;

QUILO_DECLARE_EXCEPTION(EResourceLib, Exception);

enum TKVResourceLibType { ltPath, ltRes, ltZip };

class TKVResourceHelper : public TComponent {
public:
    // Receives the text of a failure that a helper with ShowErrors reports; the
    // user interface installs one that shows a message box.
    using TErrorReporter = std::function<void(const QString& message)>;

    // A helper created on an owner that holds a project id takes that project id.
    explicit TKVResourceHelper(TComponent* owner = nullptr);
    ~TKVResourceHelper() override;

    TKVProjectId* ProjectId() const { return m_projectId; }
    void SetProjectId(TKVProjectId* projectId);
    QString ProjectPath() const;
    // Sub-path between the project path and the file name, used as it stands;
    // when not empty it ends in a delimiter.
    const QString& ResourcePath() const { return m_resourcePath; }
    void SetResourcePath(const QString& resourcePath);
    // Module or archive file name; empty means folder mode.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName);
    bool ShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool showErrors) { m_showErrors = showErrors; }

    // True when an archive or module is open, or in folder mode when the folder exists.
    bool Valid() const;
    TKVResourceLibType LibType() const;
    TKVResourceHelper* ResourceLib() { return this; }

    void OpenResourceLib();
    void CloseResourceLib();

    // Copies the whole named resource into Stream at its position. In folder
    // mode a missing file raises EFOpenError; in a module it raises EResourceLib.
    // A missing or damaged archive entry, or a failed copy, is reported when
    // ShowErrors is set and otherwise passed over: the stream is then unchanged.
    void ExtractToStream(const QString& name, TStream& stream);
    // A new bitmap loaded from the named resource, or nullptr when there is none
    // or it is not a valid bitmap. In folder mode ".bmp" is the default
    // extension, and errors other than a missing file propagate.
    std::unique_ptr<TBitmap> CreateResourceObject(const QString& name);

    static void SetErrorReporter(TErrorReporter reporter);

private:
    // ProjectPath + ResourcePath + Name, absolute.
    QString FullPath(const QString& name) const;
    QString ModuleFile(const QString& name) const;
    void ReportError(const QString& message) const;

    TKVProjectId* m_projectId = nullptr;
    QString m_resourcePath;
    QString m_fileName;
    bool m_showErrors = false;
    bool m_folderValid = false;
    // The resource-tree root under which a loaded module is registered; empty
    // when no module is loaded.
    QString m_moduleRoot;
    QString m_moduleFile;
    std::unique_ptr<TKVZipArchive> m_archive;
};
