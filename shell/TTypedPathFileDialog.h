// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file dialog of the teacher options. Qt's own dialog checks a typed name
// against the folder list it reads in the background, and while the name is
// typed its list selects every folder the path passes through: a path typed
// and confirmed before the list has caught up is taken for a folder to open,
// or refused with "File not found". Here a typed name of an existing file is
// always taken as it stands.

#include <QFileDialog>
#include <QString>

class TTypedPathFileDialog : public QFileDialog {
public:
    TTypedPathFileDialog(QWidget* parent, const QString& caption, const QString& folder);

    // The file chosen once the dialog was accepted.
    QString ChosenFile() const;

    // The existing file that Typed names: an absolute path, one under "~", a
    // file URL or a name in Folder; with DefaultSuffix added first to a name
    // without one, as the dialog adds it. Empty when it names no file.
    static QString ExistingTypedFile(const QString& typed, const QString& folder, const QString& defaultSuffix);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FollowTyping();

    // What the teacher last typed in the name field; cleared by a click in
    // the file list, which chooses instead.
    QString m_typed;
    QString m_chosen;
    bool m_following = false;
};
