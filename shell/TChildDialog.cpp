// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildDialog.h"

#include "settings/TProgramDictionaries.h"
#include "shell/TChildSymbols.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int DialogWidth = 452;
constexpr int DialogHeight = 316;
// Six cells of 70 and a margin of 16 on both sides make up the dialog's width of 452.
constexpr int SymbolColumns = 6;
constexpr int SymbolCell = 70;

} // namespace

TChildDialog::TChildDialog(const TChild& child, const TChildSymbols& symbols, QWidget* parent)
    : TKVDialog(parent)
    , m_child(child)
{
    // The header only forward-declares TChildSymbols and so writes the array's size as a number;
    // this stops the build when the two differ.
    static_assert(std::tuple_size_v<decltype(m_symbols)> == TChildSymbols::Count);
    setObjectName(QStringLiteral("ChildDialog"));
    setFixedSize(DialogWidth, DialogHeight);
    // An empty Id marks a child that is not on the list yet.
    setWindowTitle(child.Id.isEmpty() ? TranslateText(QStringLiteral("Add a child"))
                                      : TranslateText(QStringLiteral("Change a child")));

    m_nameLabel = new QLabel(TranslateText(QStringLiteral("Name")), this);
    m_nameLabel->setGeometry(16, 12, 420, 24);
    m_name = new QLineEdit(child.Name, this);
    m_name->setObjectName(QStringLiteral("ChildName"));
    m_name->setGeometry(16, 38, 420, 34);
    m_name->setMaxLength(MaxNameLength);
    // Connected after the first text and the length limit are set, because UpdateOK uses m_ok,
    // which does not exist until further down.
    connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateOK(); });

    m_symbolLabel = new QLabel(TranslateText(QStringLiteral("Picture")), this);
    m_symbolLabel->setGeometry(16, 80, 420, 24);
    m_symbolGroup = new QButtonGroup(this);
    m_symbolGroup->setExclusive(true);
    for (int i = 0; i < TChildSymbols::Count; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Symbol%1").arg(i + 1));
        button->setCheckable(true);
        // Symbol 7, for example, falls in column 1 of row 1, at x 86 and y 176, and is 64 pixels
        // square.
        button->setGeometry(16 + (i % SymbolColumns) * SymbolCell, 106 + (i / SymbolColumns) * SymbolCell,
            SymbolCell - 6, SymbolCell - 6);
        button->setIcon(symbols.Icon(i));
        button->setIconSize(QSize(52, 52));
        // The chosen symbol must stand out at a glance.
        button->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 2px solid #9aa5ad; "
                                             "border-radius: 6px; } QToolButton:checked { background: #ffe066; "
                                             "border: 4px solid #e07000; }"));
        button->setToolTip(TChildSymbols::Name(i));
        button->setAccessibleName(TChildSymbols::Name(i));
        // The button's id in the group is the symbol number, which Child() reads back.
        m_symbolGroup->addButton(button, i);
        m_symbols[size_t(i)] = button;
    }
    // A number out of range selects symbol 0, so the dialog opens with one symbol chosen.
    m_symbols[size_t(TChildSymbols::Valid(child.Symbol))]->setChecked(true);

    m_cancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    m_cancel->setGeometry(DialogWidth - 16 - 2 * 130 - 10, DialogHeight - 54, 130, 40);
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter stays with
    // OK.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    m_ok->setGeometry(DialogWidth - 16 - 130, DialogHeight - 54, 130, 40);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // No textChanged signal came for the first text, so a new child's empty name has to disable OK
    // here.
    UpdateOK();
}

std::optional<TChild> TChildDialog::Edit(const TChild& child, QWidget* parent)
{
    const TChildSymbols symbols;
    TChildDialog dialog(child, symbols, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Child();
}

TChild TChildDialog::Child() const
{
    // Starts from the child passed in, so that its Id and whatever else the dialog does not edit
    // are kept.
    TChild child = m_child;
    // Trims the ends and reduces inner runs of white space to one space: "  Anna   Lee " becomes
    // "Anna Lee".
    child.Name = m_name->text().simplified();
    // checkedId() is -1 when no button is checked; that becomes symbol 0.
    child.Symbol = std::max(0, m_symbolGroup->checkedId());
    return child;
}

// A child without a name could not be found on the picker.
void TChildDialog::UpdateOK() { m_ok->setEnabled(!m_name->text().simplified().isEmpty()); }
