// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TTypedPathFileDialog.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

TTypedPathFileDialog::TTypedPathFileDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, folder)
{
}

QString TTypedPathFileDialog::ChosenFile() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

QString TTypedPathFileDialog::ExistingTypedFile(
    const QString& typed, const QString& folder, const QString& defaultSuffix)
{
    // Quoted names are the dialog's own list of several selected files.
    if (typed.isEmpty() || typed.contains(QLatin1Char('"')))
        return QString();
    QString path = typed;
    if (path.startsWith(QStringLiteral("file:")))
        path = QUrl(path).toLocalFile();
    else if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    const QString full = QDir(folder).absoluteFilePath(path);
    QStringList candidates { full };
    if (!defaultSuffix.isEmpty() && !QFileInfo(full).fileName().contains(QLatin1Char('.')))
        candidates.prepend(full + QLatin1Char('.') + defaultSuffix);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    return QString();
}

void TTypedPathFileDialog::accept()
{
    const QString typed = ExistingTypedFile(m_typed, directory().absolutePath(), defaultSuffix());
    if (typed.isEmpty() || fileMode() == QFileDialog::Directory) {
        QFileDialog::accept();
        return;
    }
    m_chosen = typed;
    // The typed file is taken as typed, past the file dialog's own check.
    QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
}

void TTypedPathFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    FollowTyping();
}

void TTypedPathFileDialog::FollowTyping()
{
    // Qt's own dialog makes its widgets when it is first shown; a native
    // dialog has none and checks typed names itself.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (m_following || !name)
        return;
    m_following = true;
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
    for (auto* view : findChildren<QAbstractItemView*>())
        connect(view, &QAbstractItemView::pressed, this, [this] { m_typed.clear(); });
}
