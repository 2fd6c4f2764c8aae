// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildrenPage.h"

#include "platform/TDialogs.h"
#include "records/TRecordStore.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TChildDialog.h"
#include "shell/TChildSymbols.h"
#include "shell/TSession.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace {

// Builds the page with the list of children and keeps its buttons and hint in step with the record
// store. The button handlers share one path: check that their button is enabled, get a name and
// symbol or a confirmation, write to the store, then rebuild the list through FillChildList.
// m_children holds the children behind the list's lines, and the handlers look up symbols and ids
// in it. The constructor leaves the list empty, so FillChildList has to run before children show.
constexpr int ButtonHeight = 41;

} // namespace

TChildrenPage::TChildrenPage(TSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("SetupProgPage"));
    m_askBox = new QCheckBox(this);
    m_askBox->setObjectName(QStringLiteral("AskWhoIsPlaying"));
    m_askBox->setGeometry(26, 8, 570, 30);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("GroupChildren"));
    m_group->setGeometry(12, 44, 600, 279);
    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("ChildList"));
    m_list->setGeometry(14, 32, 356, 180);
    m_list->setIconSize(QSize(40, 40));
    // setCurrentItem during a refill raises this signal too, so UpdateButtons may run while the
    // list is still incomplete; the call at the end of FillChildList settles the state.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // A double click passes the same checks as the button, because ChangeButtonClick tests
    // m_change itself.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ChangeButtonClick(); });
    auto makeButton = [this](const char* name, int y) {
        auto* button = new QPushButton(m_group);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(382, y, 204, ButtonHeight);
        // In a dialog Qt makes push buttons auto-default, and Enter would then press one of these.
        button->setAutoDefault(false);
        return button;
    };
    m_add = makeButton("AddChildButton", 32);
    m_change = makeButton("ChangeChildButton", 82);
    m_remove = makeButton("RemoveChildButton", 132);
    connect(m_add, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(m_change, &QPushButton::clicked, this, [this] { ChangeButtonClick(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    m_hint = new QLabel(m_group);
    m_hint->setObjectName(QStringLiteral("ChildrenHint"));
    m_hint->setGeometry(14, 218, 572, 54);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Comes last because it sets texts on the widgets made above and ends in UpdateButtons, which
    // touches nearly all of them.
    Translate();
}

void TChildrenPage::SetChildEditor(TChildEditor editor) { m_editor = std::move(editor); }

void TChildrenPage::Translate()
{
    m_askBox->setText(TranslateText(QStringLiteral("Ask who is playing when Start is pressed")));
    m_group->setTitle(TranslateText(QStringLiteral("Children")));
    m_add->setText(TranslateText(QStringLiteral("Add a child…")));
    m_change->setText(TranslateText(QStringLiteral("Change…")));
    m_remove->setText(TranslateText(QStringLiteral("Remove")));
    // The hint's text depends on the state of the store and the list, so UpdateButtons picks and
    // translates it again.
    UpdateButtons();
}

void TChildrenPage::FillChildList(const QString& selected)
{
    // Replaced before the lines are made, since UpdateButtons takes its count from here. Without a
    // store the list is simply empty.
    m_children = m_session.RecordStore ? m_session.RecordStore->Children() : std::vector<TChild> {};
    const TChildSymbols symbols;
    m_list->clear();
    for (const TChild& child : m_children) {
        // The symbol keeps its colours on the selected line, where the child's name is looked for.
        QIcon icon;
        const QPixmap picture = symbols.Icon(child.Symbol);
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(picture, QIcon::Selected);
        auto* item = new QListWidgetItem(icon, child.Name);
        // The id travels with the line, so two children with the same name stay distinct.
        item->setData(Qt::UserRole, child.Id);
        m_list->addItem(item);
        if (child.Id == selected)
            m_list->setCurrentItem(item);
    }
    UpdateButtons();
}

QString TChildrenPage::SelectedId() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TChildrenPage::ShowAskOption(bool on)
{
    // The tick goes first: UpdateButtons reads it to decide whether the box stays enabled.
    m_askBox->setChecked(on);
    UpdateButtons();
}

void TChildrenPage::UpdateButtons()
{
    TRecordStore* store = m_session.RecordStore;
    const QString problem = store ? store->Problem() : QString();
    const bool usable = store && problem.isEmpty();
    const int count = int(m_children.size());
    const bool selected = m_list->currentItem() != nullptr;
    m_add->setEnabled(usable);
    m_change->setEnabled(usable && selected);
    m_remove->setEnabled(usable && selected);
    // With nobody to choose the question would have no answer; a teacher who
    // switched it on keeps the way to switch it off.
    m_askBox->setEnabled(count > 0 || m_askBox->isChecked());

    // The first reason that applies is shown: no store, then the store's own problem, then an
    // empty list.
    QString hint;
    if (!store)
        hint = TranslateText(QStringLiteral("The record of exercises is not open, so no children can be kept."));
    else if (!problem.isEmpty())
        hint = problem;
    else if (count == 0)
        hint = TranslateText(QStringLiteral("Add the children first; then Start can ask who is playing. Each "
                                            "child finds their own picture, so they need not read their name."));
    else
        hint = TranslateText(QStringLiteral("Each child finds their own picture, so they need not read their name."));
    m_hint->setText(hint);
}

void TChildrenPage::AddButtonClick()
{
    // The method is public and can be called without a click. An enabled button also stands for a
    // usable store, which the AddChild call below relies on.
    if (!m_add->isEnabled())
        return;
    TChild start;
    // A new child gets the first symbol nobody has yet, so symbols differ
    // while there are enough of them.
    for (int symbol = 0; symbol < TChildSymbols::Count; ++symbol) {
        // With symbols 0, 1 and 3 taken the loop stops at 2. When all 12 are taken, start keeps
        // the symbol a new TChild has.
        const bool taken
            = std::any_of(m_children.begin(), m_children.end(), [&](const TChild& c) { return c.Symbol == symbol; });
        if (!taken) {
            start.Symbol = symbol;
            break;
        }
    }
    const std::optional<TChild> child = m_editor ? m_editor(start) : TChildDialog::Edit(start, this);
    // A cancelled dialog and a name of nothing but blanks both leave the record unchanged.
    if (!child || child->Name.trimmed().isEmpty())
        return;
    // The store returns the child with its id, which FillChildList needs to select the new line.
    const TChild added = m_session.RecordStore->AddChild(child->Name.trimmed(), TChildSymbols::Valid(child->Symbol));
    FillChildList(added.Id);
}

void TChildrenPage::ChangeButtonClick()
{
    const QString id = SelectedId();
    if (!m_change->isEnabled() || id.isEmpty())
        return;
    const auto known = std::find_if(m_children.begin(), m_children.end(), [&](const TChild& c) { return c.Id == id; });
    if (known == m_children.end())
        return;
    const std::optional<TChild> child = m_editor ? m_editor(*known) : TChildDialog::Edit(*known, this);
    if (!child || child->Name.trimmed().isEmpty())
        return;
    // The id stays the same, so this changes the existing child instead of making another.
    m_session.RecordStore->ChangeChild({ id, child->Name.trimmed(), TChildSymbols::Valid(child->Symbol) });
    FillChildList(id);
}

void TChildrenPage::RemoveButtonClick()
{
    const QString id = SelectedId();
    if (!m_remove->isEnabled() || id.isEmpty())
        return;
    const QString name = m_list->currentItem()->text();
    // The name goes in after translating, so each language can put %s where its sentence needs it.
    const QString question
        = TranslateText(QStringLiteral("Do you want to remove %s from the list? Everything recorded for them is "
                                       "deleted too, and cannot be brought back."))
              .replace(QStringLiteral("%s"), name);
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    m_session.RecordStore->RemoveChild(id);
    // The session must not go on with a child whose record has just been deleted.
    if (m_session.Child.Id == id)
        m_session.Child = {};
    FillChildList();
}
