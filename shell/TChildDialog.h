// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher names a child and gives them one of the friendly symbols,
// for a new child or one already on the list.

#include "dialogs/TKVDialog.h"
#include "records/TChild.h"

#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TChildSymbols;

class TChildDialog : public TKVDialog {
public:
    // Longer names do not fit on the picker's buttons.
    static constexpr int MaxNameLength = 16;

    TChildDialog(const TChild& child, const TChildSymbols& symbols, QWidget* parent = nullptr);

    // Child with the name and symbol the teacher gave, or none when cancelled.
    static std::optional<TChild> Edit(const TChild& child, QWidget* parent);

    // The child as the dialog shows it now.
    TChild Child() const;
    QLineEdit* NameEdit() const { return m_name; }
    QToolButton* SymbolButton(int symbol) const { return m_symbols[size_t(symbol)]; }
    QPushButton* OKButton() const { return m_ok; }

private:
    void UpdateOK();

    TChild m_child;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_symbolLabel = nullptr;
    QButtonGroup* m_symbolGroup = nullptr;
    std::array<QToolButton*, 12> m_symbols {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
