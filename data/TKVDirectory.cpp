// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVDirectory.h"

#include "platform/TStream.h"

// The binary searches of TKVElementList depend on this order. Upper-casing decides where signs
// fall: '_' sorts after 'Z', and so after 'z' too.
int CompareElementNames(const QString& a, const QString& b)
{
    return QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
}

void TKVBaseElement::SetName(const QString& value)
{
    if (value != m_name)
        m_name = value;
}

std::unique_ptr<TStream> TKVFileElement::CreateStream() const
{
    if (!Parent)
        throw EStringListError(QStringLiteral("File \"%1\" belongs to no directory").arg(Name()));
    // Searches by pointer, not by name, since several files may share a name.
    const int index = Parent->GetFiles().IndexOfItem(this);
    return Parent->CreateFileStream(index);
}

TKVDirectory::TKVDirectory(const QString& name, TKVDirectory* parent)
    : TKVFileElement(QString(), parent)
{
    // Descendants that open something on naming do it in their own constructor.
    if (!name.isEmpty())
        m_name = name;
}

TKVDirectory::~TKVDirectory() = default;

void TKVDirectory::SetName(const QString& value)
{
    if (value == m_name)
        return;
    // The lists belong to the old name. Dropping them destroys their elements, so pointers
    // obtained earlier become invalid.
    Clear();
    m_name = value;
}

void TKVDirectory::Clear()
{
    m_files.reset();
    m_subDirs.reset();
}

void TKVDirectory::ReadDirectory()
{
    m_files = std::make_unique<TKVElementList<TKVFileElement>>();
    m_subDirs = std::make_unique<TKVElementList<TKVDirectory>>();
}

void TKVDirectory::EnsureRead()
{
    if (!IsRead())
        ReadDirectory();
}

TKVFileElement* TKVDirectory::GetFile(int index) { return GetFiles()[index]; }

TKVElementList<TKVFileElement>& TKVDirectory::GetFiles()
{
    EnsureRead();
    return *m_files;
}

TKVFileElement* TKVDirectory::FindFile(const QString& name) { return GetFiles().Find(name); }

TKVDirectory* TKVDirectory::GetSubDir(int index) { return GetSubDirs()[index]; }

TKVElementList<TKVDirectory>& TKVDirectory::GetSubDirs()
{
    EnsureRead();
    return *m_subDirs;
}

TKVDirectory* TKVDirectory::FindSubDir(const QString& name) { return GetSubDirs().Find(name); }
