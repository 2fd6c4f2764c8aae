// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVProjectId.h"

#include "data/KVUtils.h"
#include "data/TKVResourceHelper.h"

#include <QDir>
#include <algorithm>

namespace {

// Read once, when the program's code is loaded and before anything can change
// the current folder.
QString& StartFolderValue()
{
    static QString folder = AddPathDelimiter(QDir::currentPath());
    return folder;
}

const bool StartFolderRead = !StartFolderValue().isNull();

}

TKVProjectId::TKVProjectId(TComponent* owner)
    : TComponent(owner)
{
    (void)StartFolderRead;
    if (owner == nullptr)
        return;
    for (TComponent* component : owner->Components()) {
        auto* helper = dynamic_cast<TKVResourceHelper*>(component);
        if (helper != nullptr && helper->ProjectId() == nullptr)
            helper->SetProjectId(this);
    }
}

TKVProjectId::~TKVProjectId()
{
    // The helpers must not keep a pointer to us; each one re-opens without a project.
    const std::vector<TKVResourceHelper*> helpers = m_helpers;
    m_helpers.clear();
    for (TKVResourceHelper* helper : helpers) {
        if (helper->ProjectId() == this)
            helper->SetProjectId(nullptr);
    }
}

void TKVProjectId::SetProjectId(const QString& projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
}

void TKVProjectId::AttachResourceHelper(TKVResourceHelper* helper)
{
    if (helper != nullptr && std::find(m_helpers.begin(), m_helpers.end(), helper) == m_helpers.end())
        m_helpers.push_back(helper);
}

void TKVProjectId::DetachResourceHelper(TKVResourceHelper* helper)
{
    m_helpers.erase(std::remove(m_helpers.begin(), m_helpers.end(), helper), m_helpers.end());
}

void TKVProjectId::ReopenResourceHelpers()
{
    // Re-opening does not change the list, but a copy keeps the loop safe anyway.
    const std::vector<TKVResourceHelper*> helpers = m_helpers;
    for (TKVResourceHelper* helper : helpers)
        helper->OpenResourceLib();
}

QString TKVProjectId::StartFolder() { return StartFolderValue(); }

void TKVProjectId::SetStartFolder(const QString& folder) { StartFolderValue() = AddPathDelimiter(folder); }
