// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher options' page of the children: whether Start asks who is
// playing, and the list of children with their symbols, where the teacher
// adds, changes and removes them. The list's changes go to the record at
// once; the option is one of the teacher's options and is kept with them.

#include "records/TChild.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TSession;

class TChildrenPage : public QWidget {
public:
    // Asks the teacher for a child's name and symbol, starting from Child;
    // none when cancelled. The default shows TChildDialog; tests install their own.
    using TChildEditor = std::function<std::optional<TChild>(const TChild& child)>;

    explicit TChildrenPage(TSession& session, QWidget* parent = nullptr);

    QCheckBox* AskBox() const { return m_askBox; }
    QListWidget* ChildList() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ChangeButton() const { return m_change; }
    QPushButton* RemoveButton() const { return m_remove; }
    QLabel* Hint() const { return m_hint; }

    // Reads the children from the record again; Selected (an id) stays selected.
    void FillChildList(const QString& selected = {});
    void Translate();
    // The option as the teacher's options have it.
    void ShowAskOption(bool on);
    void SetChildEditor(TChildEditor editor);

    void AddButtonClick();
    void ChangeButtonClick();
    // Removes the selected child and their record, after asking.
    void RemoveButtonClick();

private:
    QString SelectedId() const;
    void UpdateButtons();

    TSession& m_session;
    TChildEditor m_editor;
    // The record's children as the list shows them.
    std::vector<TChild> m_children;
    QCheckBox* m_askBox = nullptr;
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_hint = nullptr;
};
