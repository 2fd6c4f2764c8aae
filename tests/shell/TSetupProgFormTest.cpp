// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSetupProgForm.h"

#include "data/TDataSecrets.h"
#include "data/TDataSettings.h"
#include "data/TKVPersistent.h"
#include "data/TKVStringList.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "data/TUserPictures.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "report/TReportDialog.h"
#include "settings/TProgramDictionaries.h"
#include "settings/TProgramLanguages.h"
#include "shell/TChildrenPage.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TFakeRecordStore.h"
#include "tests/shell/TestSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct TShownMessage {
    QString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};

// Gives an empty array both for a file that cannot be opened and for an empty one, so a test that
// compares contents must first make sure that the file was really there.
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes are on disk when this returns, because the file object closes as it leaves scope. A
// failed assertion ends this helper but not the test that called it.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Host as the program's main form, borderless over a 1280 x 1024 screen: the
// surface is then shown at twice its size, and so are the dialogs over it.
void ShowFullScreenHost(TForm& host)
{
    host.SetBorderStyle(TBorderStyle::bsNone);
    host.Show();
    host.SetBounds(0, 0, 1280, 1024);
    // Lets the pending show and resize events through before the form becomes the main form that
    // later dialogs are laid over.
    QCoreApplication::processEvents();
    // The application now refers to a host that lives on the test's stack, so a test that calls
    // this must set the main form back to nullptr before the host goes out of scope.
    Application().SetMainForm(&host);
}

class TSetupProgFormTest : public ::testing::Test {
protected:
    // The order matters: the session and its parameters must exist before the form is built on
    // them, and the message responder is in place before the form so that no message of the form
    // opens a real, blocking box.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_session = NewTestSession();
        // The trailing slash is part of the value, since paths are made by joining this folder and
        // the file name with nothing between them.
        m_session->OptionsDir = m_folder.path() + QStringLiteral("/");
        m_session->SessionParams = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
        m_session->SessionParams->SetDefaults();
        // Three pictures, so that the picture selection travels with the options.
        for (const char* name : { "boat", "cat", "house" })
            m_session->QuiloFiles().AddItem(
                QString::fromLatin1(name), TKVPersistent::Create<TQuiloFile>(QString::fromLatin1(name)));
        // The responder is global to the process, so the earlier one is kept here and put back in
        // TearDown. The new one captures this fixture and must not outlive it.
        m_previousResponder
            = SetMessageDlgResponder([this](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
                  m_messages.push_back({ text, type, buttons });
                  // Answers are used up from the front, and an empty queue answers mrOk. With {
                  // mrNo } queued, the first message gets mrNo and the second gets mrOk.
                  const TModalResult answer = m_answers.empty() ? mrOk : m_answers.front();
                  if (!m_answers.empty())
                      m_answers.erase(m_answers.begin());
                  return answer;
              });
        m_form = std::make_unique<TSetupProgForm>(*m_session);
        m_form->SetFileChooser(
            [this](TSetupProgForm::TFileDialogKind kind, const QString& folder, const QString& name) {
                // The call is recorded before a pick is looked for, so cancelled dialogs count
                // too. When the picks run out the empty string returned stands for a cancelled
                // dialog.
                m_chooserCalls.push_back({ kind, folder, name });
                if (m_choices.empty())
                    return QString();
                QString choice = m_choices.front();
                m_choices.erase(m_choices.begin());
                return choice;
            });
    }

    void TearDown() override
    {
        // The form goes before the session it was built on, and the responder that captures this
        // fixture is replaced while the fixture is still whole.
        m_form.reset();
        SetMessageDlgResponder(m_previousResponder);
        m_session.reset();
    }

    // Finds a control by object name at any depth below the form. A wrong name or type is reported
    // with the name, but the null pointer is still returned, because a fatal assertion cannot be
    // used in a function that returns a value.
    template <class T> T* Control(const char* name) const
    {
        T* control = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }
    // Colour boxes are numbered from 1 and their number is part of the object name, so
    // ColourBox(7) is RzCheckBox7. The numbers after the ten colours go on with other options: 11
    // is the mirror and 12 the zoom. The temporary byte array lives until the end of the full
    // expression, so the pointer stays good during the lookup.
    QCheckBox* ColourBox(int n) const { return Box(QStringLiteral("RzCheckBox%1").arg(n).toLatin1().constData()); }

    // Waits until the window is really on screen, as clicks and grabs need a laid out form. The
    // working options exist from showing on, and tests use them without a further check after
    // this. A failed assertion here leaves this helper only.
    void ShowForm()
    {
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        ASSERT_NE(m_form->WorkingOptions(), nullptr);
    }
    // Presses near the left edge, halfway down, where a check box or radio button has its
    // indicator. The middle of a wide control could lie beyond its text, where a click does not
    // count.
    void Click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Lets the application become idle, which brings the options in step with the controls.
    void Settle() { RunLoopFor(30); }
    QString Path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    struct TChooserCall {
        TSetupProgForm::TFileDialogKind kind;
        QString folder;
        QString name;
    };

    // Declared first and therefore destroyed last, after the objects that hold paths into it. Its
    // destructor removes the folder with everything the test wrote.
    QTemporaryDir m_folder;
    std::unique_ptr<TSession> m_session;
    std::unique_ptr<TSetupProgForm> m_form;
    TMessageDlgResponder m_previousResponder;
    // Grows over the whole test. A test that counts the messages of one step must clear it before
    // that step or count the earlier ones too.
    std::vector<TShownMessage> m_messages;
    std::vector<TModalResult> m_answers;
    std::vector<QString> m_choices;
    std::vector<TChooserCall> m_chooserCalls;
};

}

// Whether Start asks who is playing is a teacher's option like the others:
// it is kept when the teacher saves, and it needs a child to ask about.
TEST_F(TSetupProgFormTest, AskingWhoIsPlayingNeedsChildrenAndIsSavedWithTheOptions)
{
    // The store lives on this test's stack while the session holds its address, so the session's
    // pointer is set back to nullptr at the end, before the form and session are torn down.
    TFakeRecordStore store;
    m_session->RecordStore = &store;
    ShowForm();
    QCheckBox* ask = Box("AskWhoIsPlaying");
    EXPECT_FALSE(ask->isEnabled());
    // The list of children is read when the form shows, so the child is added while it is hidden
    // and the form is then shown again.
    m_form->hide();

    store.AddChild(QStringLiteral("Noor"), 1);
    ShowForm();
    EXPECT_EQ(m_form->ChildrenPage()->ChildList()->count(), 1) << "the list is read each time the form shows";
    ASSERT_TRUE(ask->isEnabled());
    Click(ask);
    // Without this pause the working options would still hold the value from before the click.
    Settle();
    EXPECT_TRUE(m_form->WorkingOptions()->opt_askchild);
    EXPECT_FALSE(m_session->SessionParams->opt_askchild) << "not before the teacher saves";
    m_form->SaveButtonClick();
    EXPECT_TRUE(m_session->SessionParams->opt_askchild);
    // Reads the file into a fresh object, so the value can come only from what was written and not
    // from the session in memory.
    auto saved = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    saved->LoadFromFile(m_session->OptionsDir + m_session->OptionsFileName);
    EXPECT_TRUE(saved->opt_askchild);
    m_form->hide();
    m_session->RecordStore = nullptr;
}

TEST_F(TSetupProgFormTest, ShowingEditsACopyAndOkOrCancelKeepTheSessionOptions)
{
    // Both ways of closing must leave the session alone, OK included, because saving is a separate
    // step. The second round starts from the same values as the first, so the same clicks lead to
    // the same working options again.
    for (const TModalResult closing : { mrOk, mrCancel }) {
        // ShowModal does not return until the form closes, so the clicks are queued beforehand and
        // run inside its event loop. Capturing by reference is sound because the lambda runs
        // before the loop's variables go out of scope.
        QTimer::singleShot(0, m_form.get(), [&] {
            ASSERT_NE(m_form->WorkingOptions(), nullptr);
            EXPECT_NE(m_form->WorkingOptions(), m_session->SessionParams.get());
            EXPECT_EQ(m_form->windowTitle(), TSetupProgForm::CaptionText());
            Click(Box("RzCheckBox11"));
            Click(Control<QRadioButton>("rb_tolerant"));
            Settle();
            EXPECT_TRUE(m_form->WorkingOptions()->opt_mirror);
            EXPECT_FALSE(m_form->WorkingOptions()->opt3_strict);
            Click(Control<QPushButton>(closing == mrOk ? "OKButton" : "CancelButton"));
        });
        EXPECT_EQ(m_form->ShowModal(), closing);
        // The working copy lasts only as long as the form is open, so a pointer to it must not be
        // kept past this point.
        EXPECT_EQ(m_form->WorkingOptions(), nullptr);
        EXPECT_FALSE(m_session->SessionParams->opt_mirror);
        EXPECT_TRUE(m_session->SessionParams->opt3_strict);
    }
}

// The report button on the children's page opens the report on the
// session's record; without a record it says there is none.
TEST_F(TSetupProgFormTest, ReportButtonOpensTheReportOfTheSessionsRecord)
{
    ShowForm();
    auto* button = Control<QPushButton>("ReportButton");
    auto* pages = Control<QTabWidget>("PageControl1");
    // Looks up the page by what it contains instead of by a fixed index, so the test holds when
    // pages are reordered. The button must be on the current page to be visible and clickable.
    for (int page = 0; page < pages->count(); ++page)
        if (pages->widget(page)->isAncestorOf(button))
            pages->setCurrentIndex(page);
    ASSERT_TRUE(button->isVisible());
    Click(button);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtInformation);

    TFakeRecordStore store;
    TExerciseRecord row;
    row.Id = "1";
    row.ChildId = store.AddChild("Ann", 0).Id;
    row.Activity = 3;
    row.Ended = QDateTime::currentDateTime();
    store.Record(row);
    m_session->RecordStore = &store;
    // Starts at a value no count can have, so a report that never opened is told apart from one
    // that shows no exercises.
    int shownExercises = -1;
    // The second click blocks in the report's own modal loop, so the code that inspects and closes
    // it is queued first. The wait is needed because the timer may fire before the report has
    // become the active modal window.
    QTimer::singleShot(0, m_form.get(), [&] {
        TReportDialog* report = nullptr;
        WaitUntil([&] { return (report = dynamic_cast<TReportDialog*>(QApplication::activeModalWidget())); });
        ASSERT_NE(report, nullptr);
        // Activities are numbered from 1 in the records and from 0 in the figures, so the row
        // stored with Activity 3 is counted at index 2.
        shownExercises = report->Figures().Activities[2].Exercises;
        report->accept();
    });
    Click(button);
    EXPECT_EQ(shownExercises, 1);
    // Still the one message from the click without a record: opening the report adds none.
    EXPECT_EQ(m_messages.size(), 1u);
    m_session->RecordStore = nullptr;
}

// Clicks reach the working options at the next idle moment, and each radio
// pair keeps exactly one choice.
TEST_F(TSetupProgFormTest, IdleBringsClicksIntoTheOptions)
{
    ShowForm();
    auto* pictureColours = Control<QRadioButton>("RzRadioButton7");
    auto* selectedColours = Control<QRadioButton>("RzRadioButton6");
    EXPECT_TRUE(pictureColours->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("rb_strict")->isChecked());
    Click(selectedColours);
    Click(Box("cb5x5"));
    Click(Box("RzCheckBox12"));
    Click(Control<QRadioButton>("rb_tolerant"));
    // Waits for the first of the four clicks to arrive. The others were made before the event loop
    // ran, so they are expected in the options by the same moment.
    ASSERT_TRUE(WaitUntil([&] { return !m_form->WorkingOptions()->opt_picturecolors; }));
    const TSessionParams& options = *m_form->WorkingOptions();
    EXPECT_TRUE(options.optpuzz_5x5);
    EXPECT_FALSE(options.opt_zoom);
    EXPECT_FALSE(options.opt3_strict);
    EXPECT_FALSE(pictureColours->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("rb_strict")->isChecked());
    // The session keeps its own values until the teacher saves.
    EXPECT_TRUE(m_session->SessionParams->opt_picturecolors);
}

TEST_F(TSetupProgFormTest, AtLeastTwoColoursStaySelected)
{
    // The defaults offer colours 1 to 5; take three away, then try a fourth.
    ShowForm();
    // Takes 1 to 5 down to 4 and 5, the smallest selection allowed. The click on 4 must then leave
    // it ticked, and this is checked before Settle, so the refusal has to come with the click
    // itself and not at the next idle moment.
    Click(ColourBox(1));
    Click(ColourBox(2));
    Click(ColourBox(3));
    EXPECT_FALSE(ColourBox(3)->isChecked());
    Click(ColourBox(4));
    EXPECT_TRUE(ColourBox(4)->isChecked());
    EXPECT_TRUE(ColourBox(5)->isChecked());
    Settle();
    const TSessionParams& options = *m_form->WorkingOptions();
    EXPECT_FALSE(options.color1 || options.color2 || options.color3);
    EXPECT_TRUE(options.color4 && options.color5);

    // Another colour on makes room to take one more off.
    Click(ColourBox(10));
    // The selection is now 4, 5 and 10, so taking 4 off still leaves two and is allowed.
    Click(ColourBox(4));
    EXPECT_FALSE(ColourBox(4)->isChecked());
}

TEST_F(TSetupProgFormTest, AtLeastOnePuzzleSizeStaysSelected)
{
    ShowForm();
    // The one size ticked by default. Clicking it alone is refused; once 4x5 is on as well it can
    // go, and then 4x5 is the last one and cannot be taken off in its turn.
    auto* only = Box("cb3x4");
    ASSERT_TRUE(only->isChecked());
    Click(only);
    EXPECT_TRUE(only->isChecked());
    Click(Box("cb4x5"));
    Click(only);
    EXPECT_FALSE(only->isChecked());
    Click(Box("cb4x5"));
    EXPECT_TRUE(Box("cb4x5")->isChecked());
}

TEST_F(TSetupProgFormTest, SaveAndOpenCarryOptionsAndPictureSelection)
{
    ShowForm();
    Click(Box("RzCheckBox11"));
    Click(ColourBox(7));
    Click(Box("cb4x4"));
    // The picture selection is held by the session's picture list and not by the working options,
    // so this change takes effect without a click on the form. It still has to end up in the saved
    // file.
    m_session->QuiloFiles().SetExcluded(m_session->QuiloFiles().IndexOfName("cat"), true);
    Click(Control<QPushButton>("SaveButton"));
    EXPECT_TRUE(m_messages.empty());

    // Save hands the options to the session and writes them where the session's file is.
    EXPECT_TRUE(m_session->SessionParams->opt_mirror && m_session->SessionParams->color7
        && m_session->SessionParams->optpuzz_4x4);
    // The test has set no file name, so this is the name the session starts with.
    const QString saved = Path("default.ksf");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(ReadAll(saved).contains("opt_mirror=\"True\""));
    EXPECT_TRUE(ReadAll(saved).contains("<![CDATA[cat]]>"));

    // Undo everything on screen and in the pictures, then open the file again.
    Click(Box("RzCheckBox11"));
    Click(ColourBox(7));
    Click(Box("cb4x4"));
    m_session->QuiloFiles().ExcludeNone();
    Settle();
    EXPECT_FALSE(m_form->WorkingOptions()->opt_mirror);
    // Must be queued before the click on Open, which would otherwise find no pick and take the
    // dialog as cancelled.
    m_choices = { saved };
    Click(Control<QPushButton>("LoadButton"));
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(m_chooserCalls.size(), 1u);
    EXPECT_EQ(m_chooserCalls[0].kind, TSetupProgForm::TFileDialogKind::fdOpen);
    EXPECT_EQ(m_chooserCalls[0].folder, m_session->OptionsDir);
    EXPECT_EQ(m_chooserCalls[0].name, "default.ksf");
    EXPECT_TRUE(Box("RzCheckBox11")->isChecked());
    EXPECT_TRUE(ColourBox(7)->isChecked());
    EXPECT_TRUE(Box("cb4x4")->isChecked());
    EXPECT_TRUE(m_form->WorkingOptions()->opt_mirror);
    EXPECT_TRUE(m_session->QuiloFiles().IsItemExcluded(m_session->QuiloFiles().IndexOfName("cat")));
    // A picture that was not excluded must stay in, which shows that opening restores the
    // selection by name and does not shut out every picture.
    EXPECT_FALSE(m_session->QuiloFiles().IsItemExcluded(m_session->QuiloFiles().IndexOfName("boat")));
    EXPECT_TRUE(m_session->QuiloFiles().ApplyExcludes);
}

// The drawings page works on the program's own pictures and a user folder
// of the test's own; the drawing import answers with a result the test sets.
class TSetupProgFormDrawingsTest : public TSetupProgFormTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since everything below uses the session and the form it
        // makes.
        TSetupProgFormTest::SetUp();
        TQuiloFiles& files = m_session->QuiloFiles();
        files.LoadFromArchive(TQuiloFiles::lfPictures, QStringLiteral(QUILO_BUILD_DIR "/bin/Data/Pictures.zip"),
            TDataSecrets::Current().PicturePassword());
        ASSERT_GT(files.ItemCount(), 0) << "the data files must be built (target data_files)";
        // Comes after the archive, so the program's pictures are in the list before the user's. It
        // also sets the folder that imported drawings are written to.
        files.LoadUserPictures(UserFolder());
        // A drawing as the import makes it: here one of the program's pictures.
        m_model = files.ItemName(0);
        int count = 0;
        TQuiloFile::TPoints points {};
        files.GetPicturePoints(m_model, count, points);
        m_result.Bitmap = files.FileByName(m_model)->BitmapBytes();
        // The points array has a fixed size and just the first count entries hold points, so no
        // more than those are copied.
        m_result.Points.assign(points.begin(), points.begin() + count);
        // The result is copied out at each call, so a test chooses the outcome of an import by
        // changing m_result before it adds a drawing. The path is recorded but never opened, which
        // is why the tests can name files that do not exist.
        m_form->SetDrawingImporter([this](const QString& path) {
            m_imported.push_back(path);
            return m_result;
        });
        ShowForm();
        // The controls for drawings are on the third page, which must be current for the clicks of
        // the tests to land on visible buttons.
        Control<QTabWidget>("PageControl1")->setCurrentIndex(2);
    }

    QString UserFolder() const { return Path(QStringLiteral("Pictures")); }
    // The names come sorted, so they can be compared with a literal list. A folder that does not
    // exist gives an empty list, the same as an empty folder.
    QStringList UserFiles() const { return QDir(UserFolder()).entryList(QDir::Files); }
    QStringList Listed() const
    {
        QStringList names;
        for (int i = 0; i < Control<QListWidget>("DrawingList")->count(); ++i)
            names << Control<QListWidget>("DrawingList")->item(i)->text();
        return names;
    }
    // The teacher picks File in the drawing dialog and the import runs.
    void AddDrawing(const QString& file)
    {
        // Replaces whatever was still queued. An empty file name acts like a cancelled dialog.
        m_choices = { file };
        Click(Control<QPushButton>("AddDrawingButton"));
    }

    QString m_model;
    TDrawingImport::TResult m_result;
    std::vector<QString> m_imported;
};

// An imported drawing becomes a picture of the user's own under its file's
// name (made unique), with the import's bitmap and points, listed at once.
TEST_F(TSetupProgFormDrawingsTest, AddedDrawingBecomesAPictureOfTheUsersOwn)
{
    // The name of the picture is the file's name without folder and extension, here castle.
    AddDrawing(QStringLiteral("/home/teacher/castle.png"));
    ASSERT_EQ(m_chooserCalls.size(), 1u);
    EXPECT_EQ(m_chooserCalls[0].kind, TSetupProgForm::TFileDialogKind::fdDrawing);
    EXPECT_EQ(m_imported, std::vector<QString> { "/home/teacher/castle.png" });
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("\"castle\""))) << m_messages[0].text.toStdString();

    TQuiloFiles& files = m_session->QuiloFiles();
    // IndexOfName gives a negative number for an unknown name. This is asserted first because the
    // lines below dereference what FileByName returns.
    ASSERT_GE(files.IndexOfName(QStringLiteral("castle")), 0);
    EXPECT_EQ(files.FileByName(QStringLiteral("castle"))->Tag, TUserPictures::Source);
    EXPECT_EQ(files.FileByName(QStringLiteral("castle"))->BitmapBytes(), m_result.Bitmap);
    EXPECT_EQ(files.FileByName(QStringLiteral("castle"))->ItemCount(), int(m_result.Points.size()));
    // A drawing is stored as a pair of files, the bitmap and its points, and both must be there.
    EXPECT_EQ(UserFiles(), (QStringList { "castle.bmp", "castle.pci.xml" }));
    EXPECT_EQ(Listed(), QStringList { "castle" });
    EXPECT_EQ(Control<QListWidget>("DrawingList")->currentItem()->text(), QStringLiteral("castle"));

    // The same file again, and one named after a picture of the program.
    AddDrawing(QStringLiteral("/home/teacher/castle.png"));
    // This name is taken by a picture of the program and not by a user's drawing, so it shows that
    // names are made unique over both kinds: the new one gets the suffix 2.
    AddDrawing(QStringLiteral("/tmp/") + m_model + QStringLiteral(".svg"));
    EXPECT_EQ(Listed(), (QStringList { "castle", "castle 2", m_model + QStringLiteral(" 2") }));
    // The last call is the one that picked from /tmp. Its starting folder was recorded before that
    // pick was returned, so it is still the folder of the castle drawing.
    EXPECT_EQ(m_chooserCalls.back().folder, QStringLiteral("/home/teacher"))
        << "the dialog starts where the last drawing was";
    EXPECT_EQ(files.FileByName(m_model)->Tag, TQuiloFiles::ArchiveSource) << "the program's picture stays";

    // The page as the teacher sees it, for a look by eye.
    const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    RunLoopFor(20);
    EXPECT_TRUE(m_form->grab().toImage().save(shots + QStringLiteral("/setupprog-drawings.png")));
}

// Each way a drawing can fail gives its own message naming the file, and
// nothing is stored; a cancelled dialog imports nothing.
TEST_F(TSetupProgFormDrawingsTest, ImportFaultsShowTheirMessageAndStoreNothing)
{
    // The count before any import, against which the test later proves that no picture was added.
    const int pictures = m_session->QuiloFiles().ItemCount();
    AddDrawing(QString());
    EXPECT_TRUE(m_imported.empty());
    EXPECT_TRUE(m_messages.empty());

    // Each fault with words the message must hold, and advice it must not give.
    const struct {
        TDrawingImport::TError Error;
        const char* Says;
        const char* NotSays;
    } faults[] = {
        { TDrawingImport::TError::NotAnImage, "PNG", "photo" },
        { TDrawingImport::TError::TooLarge, "megapixels", "closed" },
        { TDrawingImport::TError::NoRegion, "lines closed", "photo" },
        { TDrawingImport::TError::LooksLikePhoto, "looks like a photo", "closed" },
        { TDrawingImport::TError::TooManyRegions, "256", "photo" },
    };
    QStringList texts;
    for (const auto& fault : faults) {
        // Cleared in every round so that a size of one means exactly one message for this fault.
        m_messages.clear();
        // The bitmap and points from SetUp stay in the result, so it would be a usable drawing but
        // for the error. That nothing is stored therefore depends on the error alone.
        m_result.Error = fault.Error;
        AddDrawing(QStringLiteral("/home/teacher/scan.jpg"));
        ASSERT_EQ(m_messages.size(), 1u) << int(fault.Error);
        const QString& text = m_messages[0].text;
        EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtError);
        EXPECT_TRUE(text.contains(QStringLiteral("scan.jpg"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(fault.Says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(fault.NotSays))) << text.toStdString();
        texts << text;
    }
    // Every fault was given the same file name, so the texts can differ only in their wording. If
    // two faults shared a message, fewer than five texts would be left here.
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), int(std::size(faults))) << "each fault is told in its own words";
    EXPECT_EQ(m_session->QuiloFiles().ItemCount(), pictures);
    EXPECT_TRUE(UserFiles().isEmpty());
    EXPECT_TRUE(Listed().isEmpty());

    // A user folder that cannot be made: the message, and no picture.
    m_result.Error = TDrawingImport::TError::None;
    m_messages.clear();
    // An ordinary file stands where the folder's parent should be. Creating a folder below a file
    // fails for every user, also for one whom access rights do not stop.
    WriteFile(Path(QStringLiteral("blocker")), "x");
    m_session->QuiloFiles().LoadUserPictures(Path(QStringLiteral("blocker/Pictures")));
    AddDrawing(QStringLiteral("/home/teacher/castle.png"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("blocker"))) << m_messages[0].text.toStdString();
    EXPECT_EQ(m_session->QuiloFiles().ItemCount(), pictures);
    EXPECT_TRUE(Listed().isEmpty());
}

// Remove asks first: No keeps the drawing, Yes removes its files and its
// picture. Without a selection there is nothing to remove.
TEST_F(TSetupProgFormDrawingsTest, RemoveAsksFirst)
{
    auto* remove = Control<QPushButton>("RemoveDrawingButton");
    EXPECT_FALSE(remove->isEnabled());
    AddDrawing(QStringLiteral("castle.png"));
    AddDrawing(QStringLiteral("robot.png"));
    // Adding moves the selection to the new drawing, so the first row is chosen on purpose: the
    // list holds castle, then robot, and the question must name castle.
    Control<QListWidget>("DrawingList")->setCurrentRow(0);
    ASSERT_TRUE(remove->isEnabled());
    // Drops the notices from the two imports, so that the first message from here on is the
    // question.
    m_messages.clear();

    // The answer must be queued before the click, since the question is answered inside it and an
    // empty queue would give mrOk.
    m_answers = { mrNo };
    Click(remove);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(m_messages[0].buttons, mbYesNo);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("\"castle\"")));
    EXPECT_EQ(Listed(), (QStringList { "castle", "robot" }));
    EXPECT_GE(m_session->QuiloFiles().IndexOfName(QStringLiteral("castle")), 0);

    m_answers = { mrYes };
    Click(remove);
    // One question for No and one for Yes. The removal itself is not announced.
    EXPECT_EQ(m_messages.size(), 2u) << "only the question";
    EXPECT_EQ(Listed(), QStringList { "robot" });
    EXPECT_LT(m_session->QuiloFiles().IndexOfName(QStringLiteral("castle")), 0);
    EXPECT_EQ(UserFiles(), (QStringList { "robot.bmp", "robot.pci.xml" }));
    // After the removal no drawing is selected although robot is still listed, so the button must
    // be off.
    EXPECT_FALSE(remove->isEnabled());
}

// A message of the form stands over it, centred, at the scale the form is
// shown at over a full-screen surface.
TEST_F(TSetupProgFormDrawingsTest, MessagesStandOverTheFormAtItsScale)
{
    // SetUp has already shown the form without a host. It is hidden and shown again because the
    // scale follows the main form present when it shows.
    m_form->hide();
    TForm host;
    ShowFullScreenHost(host);
    ShowForm();
    ASSERT_EQ(m_form->ScaleFactor(), 2);
    m_result.Error = TDrawingImport::TError::NoRegion;
    // A real message box this time, closed once it has been looked at.
    const TMessageDlgResponder responder = SetMessageDlgResponder({});
    QWidget* seenParent = nullptr;
    QRect seenGeometry;
    int seenFontPixels = 0;
    // The call that raises the message blocks until the box closes, so the inspection is queued
    // first and runs in the box's own event loop. It closes the box at its end, which lets the
    // test go on. The results are kept in variables outside because the box is gone by the time
    // they are checked.
    QTimer::singleShot(0, m_form.get(), [&] {
        QWidget* box = nullptr;
        // The form itself may be the active modal window, so the wait goes on until some other
        // window is. The assignment sits inside the condition, which leaves the box found in the
        // variable.
        WaitUntil([&] { return (box = QApplication::activeModalWidget()) != m_form.get() && box; });
        if (!box)
            return;
        RunLoopFor(20);
        seenParent = box->parentWidget();
        seenGeometry = box->geometry();
        // This is the object name Qt gives the text label inside a QMessageBox.
        seenFontPixels = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().pixelSize();
        const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
        QDir().mkpath(shots);
        box->grab().save(shots + QStringLiteral("/setupprog-message-fullscreen.png"));
        box->close();
    });
    m_choices = { QStringLiteral("/home/teacher/open lines.png") };
    m_form->AddDrawingButtonClick();
    SetMessageDlgResponder(responder);
    EXPECT_EQ(seenParent, m_form.get());
    EXPECT_EQ(seenFontPixels, 30) << "the message's 15 pixels, twice";
    const QPoint formCentre = m_form->geometry().center();
    // Both are top-level windows, so their geometries share the screen's coordinates. The few
    // pixels allowed, horizontal and vertical added together, take up rounding when sizes are
    // halved.
    EXPECT_LE((seenGeometry.center() - formCentre).manhattanLength(), 4)
        << seenGeometry.x() << "," << seenGeometry.y() << " " << seenGeometry.width() << "x" << seenGeometry.height()
        << " form " << m_form->geometry().x() << "," << m_form->geometry().y() << " " << m_form->width() << "x"
        << m_form->height();
    m_form->hide();
    // The host is about to leave scope, and the application must not keep a pointer to it.
    Application().SetMainForm(nullptr);
}

// Each row: what the teacher picks in the save dialog, one after the other,
// the answers to the overwrite question, and what comes of it.
struct TSaveAsCase {
    const char* name;
    // Names within the test folder, handed out one per dialog. When they run out, the next dialog
    // counts as cancelled.
    std::vector<QString> picks;
    std::vector<TModalResult> answers;
    // Includes a dialog that was cancelled, so a row without picks still expects one.
    int dialogs;
    int questions;
    const char* written; // the file written, or nullptr
};

// Joins the common fixture with the table, so each row runs as a test of its own with a fresh
// folder, session and form.
class TSetupProgFormSaveAsTest : public TSetupProgFormTest, public ::testing::WithParamInterface<TSaveAsCase> { };

TEST_P(TSetupProgFormSaveAsTest, ExtensionAndOverwriteQuestion)
{
    const TSaveAsCase& row = GetParam();
    const QByteArray before = "<?xml version=\"1.0\"?><Settings/>";
    // Present in every row, so a pick that ends up as lesson1.ksf meets an existing file and
    // lesson2.ksf does not.
    WriteFile(Path("lesson1.ksf"), before);
    ShowForm();
    // The tick marks the new options: the mirror is on in whatever this save writes and absent
    // from the old file, so the two can be told apart.
    Click(Box("RzCheckBox11"));
    Settle();
    for (const QString& pick : row.picks)
        m_choices.push_back(Path(pick));
    m_answers = row.answers;

    m_form->SaveAsButtonClick();

    EXPECT_EQ(int(m_chooserCalls.size()), row.dialogs);
    // Fatal because the checks below read the first message.
    ASSERT_EQ(int(m_messages.size()), row.questions);
    if (row.questions > 0) {
        EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtWarning);
        EXPECT_EQ(m_messages[0].buttons, mbYesNo);
        // The question names the file with its final extension. For the pick lesson1.txt it speaks
        // of lesson1.ksf, so the extension must be settled before the form looks whether the file
        // exists.
        EXPECT_TRUE(m_messages[0].text.contains(QDir::toNativeSeparators(Path("lesson1.ksf"))))
            << m_messages[0].text.toStdString();
    }
    // Nothing was saved: the old file keeps its bytes, and the session keeps both its file name
    // and its options although the box on the form is ticked.
    if (row.written == nullptr) {
        EXPECT_EQ(ReadAll(Path("lesson1.ksf")), before);
        EXPECT_EQ(m_session->OptionsFileName, "default.ksf");
        EXPECT_FALSE(m_session->SessionParams->opt_mirror);
        return;
    }
    EXPECT_EQ(m_session->OptionsFileName, QString::fromLatin1(row.written));
    EXPECT_EQ(m_session->OptionsDir, m_folder.path() + "/");
    EXPECT_TRUE(ReadAll(Path(m_session->OptionsFileName)).contains("opt_mirror=\"True\""));
    EXPECT_TRUE(m_session->SessionParams->opt_mirror);
    EXPECT_FALSE(QFile::exists(Path("lesson1.txt")));
}

// In NoAsksAgain the pick lesson1.txt becomes lesson1.ksf, which exists; No opens the dialog a
// second time, and lesson2 becomes lesson2.ksf, which is new. That makes two dialogs and one
// question. In OtherAnswerStops the answer is neither Yes nor No, so the saving ends there without
// another dialog.
INSTANTIATE_TEST_SUITE_P(Rows, TSetupProgFormSaveAsTest,
    ::testing::Values(TSaveAsCase { "TxtBecomesKsf", { "lesson2.txt" }, {}, 1, 0, "lesson2.ksf" },
        TSaveAsCase { "NoExtensionGetsKsf", { "lesson2" }, {}, 1, 0, "lesson2.ksf" },
        TSaveAsCase { "YesReplaces", { "lesson1.txt" }, { mrYes }, 1, 1, "lesson1.ksf" },
        TSaveAsCase { "NoAsksAgain", { "lesson1.txt", "lesson2" }, { mrNo }, 2, 1, "lesson2.ksf" },
        TSaveAsCase { "NoThenCancelledDialog", { "lesson1" }, { mrNo }, 2, 1, nullptr },
        TSaveAsCase { "OtherAnswerStops", { "lesson1.ksf" }, { mrCancel }, 1, 1, nullptr },
        TSaveAsCase { "CancelledDialog", {}, {}, 1, 0, nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TSetupProgFormTest, SaveAsIntoAnotherFolderMovesTheOptionsFolder)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("class2"));
    const QString other = Path("class2") + "/";
    ShowForm();
    // The pick lies outside the session's current folder, so both the folder and the file name
    // have to change.
    m_choices = { other + "week1.ksf" };
    m_form->SaveAsButtonClick();
    EXPECT_EQ(m_session->OptionsDir, other);
    EXPECT_EQ(m_session->OptionsFileName, "week1.ksf");

    m_form->LoadButtonClick(); // cancelled: nothing changes
    m_form->SaveAsButtonClick();
    // The saving, the cancelled opening and the cancelled saving. The last two must both start in
    // the folder the first one moved to.
    ASSERT_EQ(m_chooserCalls.size(), 3u);
    EXPECT_EQ(m_chooserCalls[1].folder, other);
    EXPECT_EQ(m_chooserCalls[2].folder, other);
    EXPECT_EQ(m_chooserCalls[2].name, "week1.ksf");
    EXPECT_EQ(m_session->OptionsDir, other);

    // With the file gone, its return can come only from the plain Save, which must follow the
    // moved folder. Nothing may appear under the old folder and name.
    QFile::remove(other + "week1.ksf");
    Click(Control<QPushButton>("SaveButton"));
    EXPECT_TRUE(QFile::exists(other + "week1.ksf"));
    EXPECT_FALSE(QFile::exists(Path("default.ksf")));
}

// Files that are no options file, or damaged ones, are refused with a message
// and change neither the options nor the current file.
TEST_F(TSetupProgFormTest, OpeningABadFileChangesNothing)
{
    // Each entry fails at another point: no content, no XML, a different root element, a file cut
    // off within a value, a value that is neither true nor false, and too many bytes. The last is
    // well formed with the right root, so that its size is the one reason to refuse it.
    const std::pair<const char*, QByteArray> files[] = {
        { "empty.ksf", QByteArray() },
        { "notes.txt", "Shopping list: paint, brushes, paper\n" },
        { "other.ksf", "<?xml version=\"1.0\"?><Collection Name=\"x\"/>" },
        { "cut.ksf", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Settings Scenarios=\"[1,2]\" color1=\"Tr" },
        { "badvalue.ksf", "<?xml version=\"1.0\"?><Settings color1=\"Perhaps\"/>" },
        { "huge.ksf",
            "<?xml version=\"1.0\"?><Settings>" + QByteArray(TSessionParams::MaxFileSize + 10, ' ') + "</Settings>" },
    };
    ShowForm();
    // An unsaved change that the session does not have. If a refused file reset the form or loaded
    // part of itself, this tick would be lost.
    Click(Box("RzCheckBox11"));
    Settle();
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteFile(Path(QString::fromLatin1(name)), bytes);
        m_messages.clear();
        m_choices = { Path(QString::fromLatin1(name)) };
        m_form->LoadButtonClick();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtError);
        EXPECT_TRUE(m_messages[0].text.contains(QString::fromLatin1(name)));
        EXPECT_EQ(m_session->OptionsFileName, "default.ksf");
        EXPECT_TRUE(m_form->WorkingOptions()->opt_mirror);
        // Two of the files break off or go wrong at color1, so a reader that applied values while
        // still reading would show it here.
        EXPECT_TRUE(m_form->WorkingOptions()->color1);
        EXPECT_TRUE(Box("RzCheckBox11")->isChecked());
    }
    m_messages.clear();
    // This file was never written, so opening it fails before there is anything to read.
    m_choices = { Path("missing.ksf") };
    m_form->LoadButtonClick();
    EXPECT_EQ(m_messages.size(), 1u);
}

// A save that fails tells the teacher and leaves any earlier file whole.
TEST_F(TSetupProgFormTest, FailedSaveKeepsThePreviousFile)
{
    ShowForm();
    Click(Control<QPushButton>("SaveButton"));
    const QByteArray first = ReadAll(Path("default.ksf"));
    // An empty result would also mean that no file was written, and the comparison at the end
    // would then prove nothing.
    ASSERT_FALSE(first.isEmpty());

    // Changes the options, so the second save has other contents than the first and an overwritten
    // file would be noticed.
    Click(Box("RzCheckBox11"));
    Settle();
    {
        // The disk refuses to take the new file: a file size limit below the
        // options file's size makes every write of it fail.
        std::signal(SIGXFSZ, SIG_IGN);
        // Keeps both limits as they were. Just the soft limit is lowered below, because a process
        // without privileges may raise it again up to the hard limit but cannot raise the hard
        // limit.
        rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        Click(Control<QPushButton>("SaveButton"));
        // Restored before any check runs, since the limit holds for the whole process and would
        // also cut short other files it writes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(m_messages[0].text.contains("default.ksf"));
    EXPECT_EQ(ReadAll(Path("default.ksf")), first);
    // The folder holds the one old file and nothing else, so a failed save must not leave a partly
    // written file beside it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { "default.ksf" });
    EXPECT_TRUE(m_form->WorkingOptions()->opt_mirror);

    // A folder that is gone, or (for an ordinary user) one without write access.
    m_messages.clear();
    // No such folder was created, so the save has nowhere to write to.
    m_session->OptionsDir = Path("gone") + "/";
    m_form->SaveButtonClick();
    EXPECT_EQ(m_messages.size(), 1u);
    // The superuser may write regardless of permission bits, so for that user the save would
    // succeed and the check would not hold.
    if (geteuid() != 0) {
        m_messages.clear();
        m_session->OptionsDir = m_folder.path() + "/";
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        m_form->SaveButtonClick();
        // Write access comes back before the checks, as the temporary folder cannot be emptied and
        // removed without it.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(ReadAll(Path("default.ksf")), first);
    }
}

// Only what follows the last dot of the file name itself is replaced, so a.b.c becomes a.b.ksf.
// The dot in the folder class.2 is left alone and week merely gains the extension. An upper-case
// KSF is rewritten in lower case.
TEST(TSetupProgFormNames, ForceOptionsExtension)
{
    const std::pair<const char*, const char*> rows[] = {
        { "lesson1.txt", "lesson1.ksf" },
        { "lesson2", "lesson2.ksf" },
        { "/home/class.2/week", "/home/class.2/week.ksf" },
        { "/home/class/WEEK.KSF", "/home/class/WEEK.ksf" },
        { "a.b.c", "a.b.ksf" },
    };
    for (const auto& [given, expected] : rows)
        EXPECT_EQ(TSetupProgForm::ForceOptionsExtension(QString::fromLatin1(given)), QString::fromLatin1(expected))
            << given;
}

namespace {

// Every group of a page stands whole inside it: its bottom border is drawn
// (the picture shows the border's colour along its bottom edge), and the
// controls in it stand clear of that border.
void ExpectGroupsWhole(const QImage& shot, QWidget* page)
{
    // Compared exactly, so a border drawn blended or in another shade counts as missing.
    const QColor border(0x64, 0xB5, 0xF6);
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        SCOPED_TRACE(group->objectName().toStdString());
        EXPECT_LE(group->geometry().bottom(), page->height() - 1);
        // The picture shows the whole window, so the point is taken from the group's coordinates
        // to those of the window. The picture must therefore be a grab of that window with this
        // page in front.
        const QPoint bottomMiddle = group->mapTo(page->window(), QPoint(group->width() / 2, group->height() - 1));
        int borderPixels = 0;
        // Looks at 41 columns around the middle in the last three rows of the group. A line one
        // pixel high gives 41 matches in whichever of the three rows it lies, and that is the
        // least accepted below.
        for (int dy = -2; dy <= 0; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                if (shot.rect().contains(bottomMiddle + QPoint(dx, dy))
                    && QColor(shot.pixel(bottomMiddle + QPoint(dx, dy))) == border)
                    ++borderPixels;
        EXPECT_GE(borderPixels, 41) << "bottom border not drawn";
        for (QWidget* control : group->findChildren<QWidget*>()) {
            if (control->isVisibleTo(group)) {
                // For a group 100 pixels high the lowest row a control may use is 94, which leaves
                // rows 95 to 99 clear for the border.
                EXPECT_LE(control->geometry().bottom(), group->height() - 6) << control->objectName().toStdString();
            }
        }
    }
}

} // namespace

// In every language the form shows translated texts that fit their controls;
// the pictures it leaves in <build>/screenshots are for a look by eye.
TEST_F(TSetupProgFormTest, EveryLanguageFitsAndIsTranslated)
{
    // One instance serves the whole process, so the language chosen here outlasts the test and is
    // set to English again at the end.
    auto& dictionaries = TProgramDictionaries::Instance();
    if (!dictionaries.Load(QStringLiteral(QUILO_BUILD_DIR "/bin")))
        GTEST_SKIP() << "the program's dictionaries are not built (target data_files)";
    const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    ShowForm();
    auto* pages = Control<QTabWidget>("PageControl1");
    const struct {
        const char* language;
        const char* file;
        const char* saveAs;
        const char* spotTheDifferences;
        // Dutch shares no word with the source texts, so any of them showing is untranslated.
        bool checkUntranslated;
    } rows[] = {
        { "Nederlands", "setupprog-nl", "Bewaren als", "Zoek de verschillen", true },
        { "français", "setupprog-fr", "Enregistrer sous", "Trouve les différences", false },
        { "English", "setupprog-en", "Save as", "Spot the differences", false },
        { "Deutsch", "setupprog-de", "Speichern unter", "Finde die Unterschiede", false },
        { "español", "setupprog-es", "Guardar como", "Busca las diferencias", false },
        { "italiano", "setupprog-it", "Salva come", "Trova le differenze", false },
        { "português", "setupprog-pt", "Salvar como", "Encontre as diferenças", false },
    };
    // The texts are compared whole, so a translation that merely contains one of these words is
    // not taken for untranslated.
    const QStringList sources
        = { "Global settings", "Scenarios", "Color selection", "Use colors", "Mirror", "Tools", "Puzzle",
              "Spot the differences", "following color selection", "following picture colors", "use mirror", "use zoom",
              "score", "puzzle 3x4", "puzzle 4x4", "puzzle 4x5", "puzzle 5x5", "tolerant", "strict", "Save", "Save as",
              "Open", "Cancel", "Children", "Ask who is playing when Start is pressed", "Add a child…", "Change…" };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // The form is already open, so its texts must change in place and not just at the next
        // showing.
        dictionaries.SelectLanguage(QString::fromUtf8(row.language));
        // Every button's text stands on one line.
        EXPECT_EQ(Control<QPushButton>("SaveAsButton")->text(), QString::fromUtf8(row.saveAs));
        // The second page's group names the activity whose options it holds.
        EXPECT_EQ(Control<QGroupBox>("GroupScenario3")->title(), QString::fromUtf8(row.spotTheDifferences));
        EXPECT_EQ(m_form->windowTitle(), TranslateText("Options"));
        // Checks something only in rows with checkUntranslated set. In the other languages a
        // correct translation may be spelled like the source text, so a match proves nothing
        // there.
        auto expectTranslated = [&](const QString& text) {
            EXPECT_TRUE(!row.checkUntranslated || !sources.contains(text)) << text.toStdString();
        };
        for (int tab = 0; tab < pages->count(); ++tab)
            expectTranslated(pages->tabText(tab));
        // Every page's tab shows whole, without the arrows that scroll the others away.
        EXPECT_LE(pages->tabBar()->sizeHint().width(), pages->width());
        // Controls on a page that is not in front are not visible and are skipped below, so every
        // page has to be brought forward in turn.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            RunLoopFor(20);
            for (QAbstractButton* button : m_form->findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                expectTranslated(button->text().simplified());
                // A push button's text may take two lines; each must fit.
                int needed = button->sizeHint().width();
                // The size hint serves for check boxes and radio buttons. A push button is
                // measured line by line instead: the widest line plus 8 pixels must fit the width,
                // and for a text of two lines one line spacing plus one font height must fit the
                // height.
                if (qobject_cast<QPushButton*>(button)) {
                    needed = 0;
                    for (const QString& line : button->text().split('\n'))
                        needed = std::max(needed, QFontMetrics(button->font()).horizontalAdvance(line) + 8);
                    EXPECT_LE(QFontMetrics(button->font()).lineSpacing() * button->text().count('\n')
                            + QFontMetrics(button->font()).height(),
                        button->height());
                }
                EXPECT_LE(needed, button->width())
                    << button->objectName().toStdString() << ": " << button->text().toStdString();
            }
            for (QGroupBox* group : m_form->findChildren<QGroupBox*>()) {
                if (!group->isVisible())
                    continue;
                expectTranslated(group->title());
                // The extra 40 pixels leave room for the border on both sides of the title.
                EXPECT_LE(QFontMetrics(group->font()).horizontalAdvance(group->title()) + 40, group->width())
                    << group->title().toStdString();
            }
            const QImage shot = m_form->grab().toImage();
            EXPECT_TRUE(
                shot.save(QStringLiteral("%1/%2-page%3.png").arg(shots, QString::fromLatin1(row.file)).arg(page + 1)));
            ExpectGroupsWhole(shot, pages->currentWidget());
        }
        // Returns to the first page so that every language starts from the same state.
        pages->setCurrentIndex(0);
    }
    dictionaries.SelectLanguage(QStringLiteral("English"));
}

// Over a surface shown full screen at twice its size the form is twice as
// large as designed, centred on the host, with every group still whole.
TEST_F(TSetupProgFormTest, FullScreenShowsTheFormTwiceAsLargeAndWhole)
{
    TForm host;
    ShowFullScreenHost(host);
    ShowForm();
    EXPECT_EQ(m_form->ScaleFactor(), 2);
    EXPECT_EQ(m_form->size(), QSize(TSetupProgForm::FormClientWidth, TSetupProgForm::FormClientHeight) * 2);
    // Half of the 1280 by 1024 that the host was given.
    const QPoint hostCentre = host.Widget()->mapToGlobal(QPoint(640, 512));
    // Adds half the size to the corner instead of using center(), which for an even size lies one
    // pixel short: a width of 10 starting at 0 gives 4 there and 5 here.
    EXPECT_EQ(m_form->geometry().topLeft() + QPoint(m_form->width() / 2, m_form->height() / 2), hostCentre);
    // Place and size are both doubled from the design, giving 28, 136, 264 and 56.
    EXPECT_EQ(Box("cb4x5")->geometry(), QRect(14 * 2, 68 * 2, 132 * 2, 28 * 2));
    // The large tick boxes grow with the form.
    EXPECT_GE(Box("cb4x5")->sizeHint().height(), 44);
    auto* pages = Control<QTabWidget>("PageControl1");
    // Lets the form lay out and paint before it is grabbed, as the border check reads the
    // picture's pixels.
    RunLoopFor(20);
    const QImage shot = m_form->grab().toImage();
    const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/setupprog-fullscreen.png")));
    ExpectGroupsWhole(shot, pages->currentWidget());
    m_form->hide();
    // Cleared while the host still exists, because it is destroyed at the end of this test, before
    // TearDown runs.
    Application().SetMainForm(nullptr);
}
