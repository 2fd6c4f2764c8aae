// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The identity of a project: its name and the base folder of its resource
// libraries. It keeps a list of the resource helpers that depend on it (without
// owning them) so that it can re-open them all, and it links itself to the
// helpers that share its owner.

#include "platform/TComponent.h"

#include <QString>
#include <vector>

class TKVResourceHelper;

class TKVProjectId : public TComponent {
public:
    explicit TKVProjectId(TComponent* owner = nullptr);
    ~TKVProjectId() override;

    const QString& ProjectId() const { return m_projectId; }
    void SetProjectId(const QString& projectId);
    // The base folder of all resource libraries: the start folder.
    QString ProjectPath() const { return StartFolder(); }

    // Adds Helper to the dependants unless it is already there.
    void AttachResourceHelper(TKVResourceHelper* helper);
    // Drops Helper from the dependants (a helper being destroyed does this).
    void DetachResourceHelper(TKVResourceHelper* helper);
    // Runs OpenResourceLib on every dependant, in the order they were attached.
    void ReopenResourceHelpers();
    const std::vector<TKVResourceHelper*>& ResourceHelpers() const { return m_helpers; }

    // The current folder when the program started, with a trailing delimiter.
    static QString StartFolder();
    // Replaces the start folder; for the program's entry and for tests that
    // point the helpers at a folder of their own.
    static void SetStartFolder(const QString& folder);

private:
    QString m_projectId;
    std::vector<TKVResourceHelper*> m_helpers;
};
