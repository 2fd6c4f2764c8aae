// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildrenPage.h"

#include "data/TKVProjectId.h"
#include "platform/TDialogs.h"
#include "tests/common/TFakeRecordStore.h"
#include "tests/shell/TestSession.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the teacher's page of children against a fake record store, with both of its dialogs
// replaced so that no window waits for input. The message responder logs each question and returns
// the preset answer; the child editor logs the child it was opened with and hands out the next
// queued edit. A test sets the answer or the edits first, calls the button handlers directly, and
// then compares the shown list, the store and the session.
class TChildrenPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKVProjectId::SetStartFolder(QDir(QStringLiteral(QUILO_BUILD_DIR "/bin")).absolutePath() + u'/');
        session = NewTestSession();
        session->RecordStore = &store;
        previousResponder = SetMessageDlgResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            questions.push_back(text);
            return answer;
        });
        page = std::make_unique<TChildrenPage>(*session);
        page->SetChildEditor([this](const TChild& start) -> std::optional<TChild> {
            editorStarts.push_back(start);
            // An empty queue stands for a cancelled editor, so a test that expects an edit must
            // queue one for each click.
            if (edits.empty())
                return std::nullopt;
            TChild edit = edits.front();
            edits.erase(edits.begin());
            return edit;
        });
        page->FillChildList();
    }
    void TearDown() override
    {
        // The page was built on a reference to the session, so it goes first. The responder
        // captures this fixture and must be replaced before the fixture is destroyed.
        page.reset();
        SetMessageDlgResponder(previousResponder);
    }

    QStringList ListedNames() const
    {
        QStringList names;
        for (int row = 0; row < page->ChildList()->count(); ++row)
            names << page->ChildList()->item(row)->text();
        return names;
    }
    // The row's Id is derived from the child's, so one row for each child gives distinct Ids.
    static TExerciseRecord RowFor(const QString& childId)
    {
        TExerciseRecord row;
        row.Id = childId + QStringLiteral("-row");
        row.ChildId = childId;
        row.Ended = QDateTime::currentDateTimeUtc();
        row.Activity = 1;
        return row;
    }

    // Declared before the session, which holds a plain pointer to it, so it is destroyed after the
    // session.
    TFakeRecordStore store;
    std::unique_ptr<TSession> session;
    std::unique_ptr<TChildrenPage> page;
    TMessageDlgResponder previousResponder;
    QStringList questions;
    // No is the default: a removal goes through only once a test sets mrYes.
    TModalResult answer = mrNo;
    std::vector<TChild> edits;
    std::vector<TChild> editorStarts;
};

TEST_F(TChildrenPageTest, TheTeacherAddsChangesAndRemovesChildren)
{
    EXPECT_FALSE(page->AskBox()->isEnabled()) << "nobody to ask about yet";
    EXPECT_FALSE(page->ChangeButton()->isEnabled());

    // The edits carry no Id, and the spaces around Noor must be gone in both the list and the
    // store.
    edits = { { {}, QStringLiteral("  Noor "), 4 }, { {}, QStringLiteral("Lucas"), 0 } };
    page->AddButtonClick();
    page->AddButtonClick();
    EXPECT_EQ(ListedNames(), (QStringList { "Noor", "Lucas" }));
    ASSERT_EQ(editorStarts.size(), 2u);
    EXPECT_EQ(editorStarts[0].Symbol, 0);
    EXPECT_EQ(editorStarts[1].Symbol, 0) << "symbol 4 was taken, 0 is still free";
    const auto children = store.Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Name, QStringLiteral("Noor"));
    EXPECT_EQ(children[0].Symbol, 4);
    EXPECT_EQ(page->ChildList()->currentItem()->text(), QStringLiteral("Lucas")) << "the child just added";
    EXPECT_TRUE(page->AskBox()->isEnabled());

    // Lucas becomes Luuk with the boat.
    edits = { { {}, QStringLiteral("Luuk"), 8 } };
    // No line is selected here first: Lucas is still current from being added last.
    page->ChangeButtonClick();
    EXPECT_EQ(editorStarts.back(), children[1]);
    // The queued edit had an empty Id, yet the child keeps its own, which ties it to its recorded
    // exercises.
    EXPECT_EQ(store.Children()[1], (TChild { children[1].Id, QStringLiteral("Luuk"), 8 }));
    EXPECT_EQ(ListedNames(), (QStringList { "Noor", "Luuk" }));

    // Cancelled or nameless edits change nothing.
    edits = { { {}, QStringLiteral("   "), 2 } };
    // This click uses up the nameless edit; the Add click after it finds the queue empty and so
    // counts as cancelled.
    page->ChangeButtonClick();
    page->AddButtonClick();
    EXPECT_EQ(store.Children().size(), 2u);
    EXPECT_EQ(store.Children()[1].Name, QStringLiteral("Luuk"));

    // Removing asks first, names the child and warns that the record goes.
    store.Record(RowFor(children[0].Id));
    store.Record(RowFor(children[1].Id));
    // The session plays as the very child about to be removed, so that the last check has
    // something to clear.
    session->Child = store.Children()[1];
    page->RemoveButtonClick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Luuk")));
    EXPECT_TRUE(questions[0].contains(QStringLiteral("recorded")));
    EXPECT_EQ(store.Children().size(), 2u) << "the teacher said no";
    answer = mrYes;
    page->RemoveButtonClick();
    EXPECT_EQ(ListedNames(), QStringList { "Noor" });
    EXPECT_TRUE(store.Exercises({ children[1].Id, {}, {} }).empty());
    // An empty filter returns the rows of all children: two were recorded and one is left.
    EXPECT_EQ(store.Exercises({}).size(), 1u) << "the other child's record stays";
    EXPECT_TRUE(session->Child.Id.isEmpty()) << "nobody plays as a removed child";
}

TEST_F(TChildrenPageTest, ARecordThatCannotKeepChildrenIsExplained)
{
    // SetUp already filled the list from a working store, so it has to be filled again for the
    // failure to show.
    store.FailWith = QStringLiteral("The record of exercises is damaged.");
    page->FillChildList();
    EXPECT_FALSE(page->AddButton()->isEnabled());
    EXPECT_EQ(page->Hint()->text(), store.FailWith);

    session->RecordStore = nullptr;
    page->FillChildList();
    EXPECT_EQ(page->ChildList()->count(), 0);
    EXPECT_FALSE(page->AddButton()->isEnabled());
    // A teacher who switched the question on can still switch it off.
    page->ShowAskOption(true);
    EXPECT_TRUE(page->AskBox()->isEnabled());
}

} // namespace
