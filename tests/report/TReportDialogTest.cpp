// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportDialog.h"

#include "platform/TDialogs.h"
#include "platform/TPicturePrinter.h"
#include "settings/TProgramDictionaries.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TFakeRecordStore.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two children of a class: Ann played today and forty days ago, Bob today.
class TReportDialogTest : public testing::Test {
protected:
    // The later tests count on these figures. Ann has three exercises with 2, 0 and 3 wrong tries
    // and Bob has one with 1, so the class has 4 exercises and 6 wrong tries. The two grid puzzles
    // of 40 and 20 seconds have a median of 30. Forty days is longer than any month, so Ann's old
    // exercise lies outside this month and this week.
    void SetUp() override
    {
        ann = store.AddChild("Ann", 1);
        // The comma and the quotes in the name have to come through unchanged in the report's
        // title.
        bob = store.AddChild("Bob, \"the rocket\"", 2);
        const QDateTime now = QDateTime::currentDateTime();
        Add(ann, 5, now, 40'000, true, 2);
        Add(ann, 5, now, 20'000, true, 0);
        Add(ann, 1, now.addDays(-40), 90'000, false, 3);
        Add(bob, 7, now, 12'000, true, 1);
    }

    void Add(const TChild& child, int activity, const QDateTime& ended, int64_t ms, bool solved, int wrong)
    {
        TExerciseRecord row;
        // Counts up from 1, so no two rows of a test share an id.
        row.Id = QString::number(++rows);
        row.ChildId = child.Id;
        row.Activity = activity;
        row.Ended = ended;
        row.Milliseconds = ms;
        row.Solved = solved;
        row.WrongTries = wrong;
        store.Record(row);
    }

    // Finds the table by its object name, so renaming it in the dialog breaks these tests. A cell
    // without an item reads as empty text instead of crashing.
    static QString Cell(TReportDialog& dialog, int row, int column)
    {
        const QTableWidgetItem* item = dialog.findChild<QTableWidget*>("ReportTable")->item(row, column);
        return item ? item->text() : QString();
    }

    // GoogleTest makes a new fixture for each test, so what one test deletes is there again in the
    // next.
    TFakeRecordStore store;
    TChild ann;
    TChild bob;
    int rows = 0;
};

// Answers every message box and keeps what it said.
struct TMessages {
    // Installing the responder returns the one before it, which is kept for the destructor. The
    // lambda holds this object's address, so the object must stay where it is while message boxes
    // can appear.
    explicit TMessages(TModalResult answer)
        : previous(SetMessageDlgResponder([this, answer](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            said << text;
            return answer;
        }))
    {
    }
    // Puts the former responder back, also when a failed ASSERT leaves the test early.
    ~TMessages() { SetMessageDlgResponder(previous); }
    // Declared before the responder is installed through the next member, so the list exists by
    // the time a message can arrive.
    QStringList said;
    TMessageDlgResponder previous;
};

}

TEST_F(TReportDialogTest, ShowsTheChosenChildsFiguresForTheChosenPeriod)
{
    TReportDialog dialog(store);
    // Rows count from 0, so activity 5 is in row 4, and the total follows the eight activities in
    // row 8.
    const int gridPuzzle = 4;
    const int total = 8;
    const struct {
        const char* name;
        // No value stands for the whole class.
        std::optional<QString> child;
        TReportPeriod::TPreset period;
        QString gridExercises;
        QString gridMedian;
        QString totalExercises;
        QString totalWrong;
    } cases[] = {
        { "class, this month", {}, TReportPeriod::TPreset::rpThisMonth, "2", "0:30", "3", "3" },
        { "class, everything", {}, TReportPeriod::TPreset::rpEverything, "2", "0:30", "4", "6" },
        { "Ann, today", ann.Id, TReportPeriod::TPreset::rpToday, "2", "0:30", "2", "2" },
        { "Ann, everything", ann.Id, TReportPeriod::TPreset::rpEverything, "2", "0:30", "3", "5" },
        { "Bob, today", bob.Id, TReportPeriod::TPreset::rpToday, "0", "–", "1", "1" },
    };
    // One dialog goes through all the cases, so each choice must fully replace the figures of the
    // one before. Bob has no grid puzzle today, and his median is a dash rather than a time of
    // zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.SelectChild(c.child);
        dialog.SelectPeriod(c.period);
        EXPECT_EQ(dialog.ChildId(), c.child);
        EXPECT_EQ(Cell(dialog, gridPuzzle, 0), "Grid puzzle");
        EXPECT_EQ(Cell(dialog, gridPuzzle, 1), c.gridExercises);
        EXPECT_EQ(Cell(dialog, gridPuzzle, 3), c.gridMedian);
        EXPECT_EQ(Cell(dialog, total, 1), c.totalExercises);
        EXPECT_EQ(Cell(dialog, total, 4), c.totalWrong);
    }
    EXPECT_EQ(dialog.Title(), "Report: Bob, \"the rocket\"");

    // Chosen days: only the day forty days ago.
    const QDate longAgo = QDate::currentDate().addDays(-40);
    dialog.SelectChild(ann.Id);
    // First and last day are both included, so the same date twice chooses that one day.
    dialog.SelectDays(longAgo, longAgo);
    EXPECT_EQ(dialog.Period(), (TReportPeriod { longAgo, longAgo }));
    // Row 0 is activity 1, the one Ann played that day. She did not solve it, hence the 0 in the
    // next column.
    EXPECT_EQ(Cell(dialog, 0, 1), "1");
    EXPECT_EQ(Cell(dialog, 0, 2), "0");
    EXPECT_EQ(Cell(dialog, total, 1), "1");
    ASSERT_EQ(dialog.Figures().Days.size(), 1u);

    // The charts show the period's days.
    const auto charts = dialog.findChildren<QChartView*>();
    ASSERT_EQ(charts.size(), 2);
    for (QChartView* view : charts) {
        ASSERT_NE(view->chart(), nullptr);
        EXPECT_FALSE(view->chart()->title().isEmpty());
        EXPECT_EQ(view->chart()->series().size(), 1);
    }
}

TEST_F(TReportDialogTest, ARecordThatCannotBeReadIsSaidInsteadOfEmptyFigures)
{
    // Set before the dialog is made, so its very first read already fails.
    store.FailWith = "The record of exercises is damaged: file is not a database.";
    TReportDialog dialog(store);
    // Qt reports the children of a hidden window as not visible, so the checks below need the
    // dialog on screen.
    dialog.show();
    const auto* problem = dialog.findChild<QLabel*>("ReportProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), store.FailWith);
    EXPECT_FALSE(dialog.findChild<QTableWidget*>("ReportTable")->isVisible());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("PrintButton")->isEnabled());

    // Once it can be read again, the next choice shows figures.
    store.FailWith.clear();
    dialog.SelectPeriod(TReportPeriod::TPreset::rpEverything);
    EXPECT_FALSE(problem->isVisible());
    // No child was chosen, so these are Ann's three exercises and Bob's one.
    EXPECT_EQ(dialog.Figures().Total.Exercises, 4);
}

TEST_F(TReportDialogTest, DeletingAsksNamingWhatGoesAndDeletesOnlyOnYes)
{
    const struct {
        const char* name;
        std::optional<QString> child;
        TModalResult answer;
        QString named;
        // What is left after the case. The cases run in order on one store, so each begins with
        // what the one before left: Ann's rows are already gone when the class is asked about.
        size_t annLeft;
        size_t bobLeft;
    } cases[] = {
        { "Ann, refused", ann.Id, mrNo, "Ann", 3, 1 },
        { "Ann, accepted", ann.Id, mrYes, "Ann", 0, 1 },
        { "class, refused", {}, mrNo, "every child", 0, 1 },
        { "class, accepted", {}, mrYes, "every child", 0, 0 },
    };
    TReportDialog dialog(store);
    // With a shorter period Ann's exercise of forty days ago would survive the deletion, and the
    // count would not reach 0.
    dialog.SelectPeriod(TReportPeriod::TPreset::rpEverything);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.SelectChild(c.child);
        // A new collector for each case, so exactly one question is expected in each; it is taken
        // down again at the end of the round.
        TMessages messages(c.answer);
        dialog.DeleteButtonClick();
        ASSERT_EQ(messages.said.size(), 1);
        EXPECT_TRUE(messages.said[0].contains(c.named)) << messages.said[0].toStdString();
        EXPECT_EQ(store.Exercises({ ann.Id, {}, {} }).size(), c.annLeft);
        EXPECT_EQ(store.Exercises({ bob.Id, {}, {} }).size(), c.bobLeft);
        // The dialog has to read again after a deletion: its total must equal what the store now
        // returns for the same child and period.
        EXPECT_EQ(dialog.Figures().Total.Exercises, int(store.Exercises(dialog.Period().Query(c.child)).size()));
    }
    // Deleting exercises leaves the children on the list.
    EXPECT_EQ(store.Children().size(), 2u);
}

TEST_F(TReportDialogTest, SpreadsheetFileHoldsTheChosenRowsOrSaysWhyNot)
{
    QTemporaryDir folder;
    TReportDialog dialog(store);
    dialog.SelectChild(ann.Id);
    dialog.SelectPeriod(TReportPeriod::TPreset::rpEverything);
    QString proposed;
    QString chosen = QDir(folder.path()).filePath("ann.csv");
    // The lambda refers to the local variables, so giving chosen another path further down changes
    // where the next export goes.
    dialog.SetFileChooser([&](const QString& path) {
        proposed = path;
        return chosen;
    });
    {
        TMessages messages(mrOk);
        dialog.ExportButtonClick();
        // A successful export is silent; only a failure brings up a message.
        EXPECT_TRUE(messages.said.isEmpty());
    }
    EXPECT_TRUE(proposed.endsWith("/Report Ann.csv")) << proposed.toStdString();
    // In a folder that is there, even in a home without a documents folder.
    EXPECT_TRUE(QFileInfo(proposed).dir().exists()) << proposed.toStdString();
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    EXPECT_EQ(document.count("\r\n"), 4); // the header and Ann's three rows
    EXPECT_TRUE(document.contains(",Ann,5,Grid puzzle,"));
    // Part of Bob's name, so finding it would mean that the choice of child was ignored.
    EXPECT_FALSE(document.contains("rocket"));

    chosen = QDir(folder.path()).filePath("no such folder/ann.csv");
    TMessages messages(mrOk);
    dialog.ExportButtonClick();
    ASSERT_EQ(messages.said.size(), 1);
    EXPECT_TRUE(messages.said[0].contains(chosen)) << messages.said[0].toStdString();
}

// Printed to a PDF through the print dialog, the page is landscape and
// holds the title, the table and both charts inside the page.
TEST_F(TReportDialogTest, PrintsTitleTableAndChartsOnOnePage)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils from scripts/setup.sh";
    QTemporaryDir folder;
    const QString pdf = QDir(folder.path()).filePath("report.pdf");
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    // Takes the place of the print dialog. It gets the printer as the program set it up, so the
    // orientation is noted before anything is changed; then the output is turned into a PDF file
    // and true accepts the dialog.
    const auto previous = TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        offered = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    TReportDialog dialog(store);
    dialog.SelectPeriod(TReportPeriod::TPreset::rpThisWeek);
    dialog.PrintButtonClick();
    // Put back before the first check that can leave the test, as the responder refers to local
    // variables that are gone by then.
    TPicturePrinter::SetDialogResponder(previous);
    EXPECT_EQ(offered, QPageLayout::Landscape);

    QProcess text;
    text.start("pdftotext", { "-layout", pdf, "-" });
    ASSERT_TRUE(text.waitForFinished(30'000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so one of them means one page.
    EXPECT_EQ(page.count(u'\f'), 1) << "one page";
    for (const char* expected : { "Report: The whole class", "Jumping puzzle with the kangaroo", "All activities",
             "Median time", "Exercises per day", "Time per exercise (median)", "Seconds", "Day" })
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << " in\n" << page.toStdString();

    // Ink in the page's top, middle and bottom thirds, none on its edge.
    QProcess raster;
    // With -singlefile, pdftoppm adds no page number to the name, so the picture is page.png.
    // Forty dots per inch are enough to see where there is ink.
    raster.start("pdftoppm", { "-png", "-r", "40", "-singlefile", pdf, QDir(folder.path()).filePath("page") });
    ASSERT_TRUE(raster.waitForFinished(30'000));
    const QImage image(QDir(folder.path()).filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    // The paper itself has to be landscape, not just the orientation offered to the dialog.
    EXPECT_GT(image.width(), image.height());
    int inkThirds[3] = {};
    bool inkOnEdge = false;
    // Looks at every pixel; one darker than grey 200 counts as ink, so the white paper and very
    // light tints do not.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                // Multiplied before the integer division, which gives 0, 1 or 2. In a picture 330
                // high, row 109 falls in third 0, row 110 in third 1 and row 329 in third 2.
                ++inkThirds[3 * y / image.height()];
                // The edge is two pixels wide on each side, about 1.3 mm at this resolution. Ink
                // there would mean that something runs off the page.
                inkOnEdge |= x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
            }
    for (int third : inkThirds)
        EXPECT_GT(third, 20);
    EXPECT_FALSE(inkOnEdge);
}

TEST_F(TReportDialogTest, APrinterThatCannotBeOpenedIsSaid)
{
    QTemporaryDir folder;
    // The folder does not exist, so the printer cannot open its output although the dialog was
    // accepted.
    const QString pdf = QDir(folder.path()).filePath("no such folder/report.pdf");
    const auto previous = TPicturePrinter::SetDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    TReportDialog dialog(store);
    TMessages messages(mrOk);
    dialog.PrintButtonClick();
    TPicturePrinter::SetDialogResponder(previous);
    ASSERT_EQ(messages.said.size(), 1);
    // The one message must name the file that could not be written.
    EXPECT_TRUE(messages.said[0].contains(pdf));
}

// In every language the buttons and labels hold their texts, the texts are
// translated, and the dates read in the language chosen.
TEST_F(TReportDialogTest, EveryLanguageFitsAndIsTranslated)
{
    // One object shared by the whole test program, so the language chosen here would carry over
    // into later tests if it were not set back at the end.
    auto& dictionaries = TProgramDictionaries::Instance();
    if (!dictionaries.Load(QStringLiteral(QUILO_BUILD_DIR "/bin")))
        GTEST_SKIP() << "the program's dictionaries are not built (target data_files)";
    const QString shots = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    TReportDialog dialog(store);
    dialog.SelectPeriod(TReportPeriod::TPreset::rpThisWeek);
    dialog.show();
    // The widths measured below are final only once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const struct {
        const char* language;
        const char* file;
        const char* close;
        const char* wholeClass;
    } rows[] = {
        { "Nederlands", "report-nl", "Sluiten", "Overzicht: De hele klas" },
        { "français", "report-fr", "Fermer", "Bilan : Toute la classe" },
        { "English", "report-en", "Close", "Report: The whole class" },
        { "Deutsch", "report-de", "Schließen", "Bericht: Die ganze Klasse" },
        { "español", "report-es", "Cerrar", "Informe: Toda la clase" },
        { "italiano", "report-it", "Chiudi", "Resoconto: Tutta la classe" },
        { "português", "report-pt", "Fechar", "Relatório: A turma toda" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // The dialog stays open while the language changes, so it has to renew its own texts; it
        // is not made anew for each language.
        dictionaries.SelectLanguage(QString::fromUtf8(row.language));
        EXPECT_EQ(dialog.findChild<QPushButton*>("CloseButton")->text(), QString::fromUtf8(row.close));
        EXPECT_EQ(dialog.Title(), QString::fromUtf8(row.wholeClass));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 16, button->width())
                << button->text().toStdString();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // A label that wraps may grow taller instead of wider, and a hidden one takes no room,
            // so neither is measured.
            if (label->isVisible() && !label->wordWrap()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
        }
        // The children's names are the teacher's; the list's own texts must fit.
        for (QComboBox* box : dialog.findChildren<QComboBox*>())
            for (int item = 0; item < (box->objectName() == "ReportChild" ? 1 : box->count()); ++item)
                EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->itemText(item)) + 30, box->width())
                    << box->itemText(item).toStdString();
        auto* table = dialog.findChild<QTableWidget*>("ReportTable");
        const QFontMetrics header(table->horizontalHeader()->font());
        // Starts at 1, leaving out the column with the activities' names.
        for (int column = 1; column < table->columnCount(); ++column) {
            const QString text = table->horizontalHeaderItem(column)->text();
            // A heading may break once, so it takes two lines at most. Each line is then measured
            // alone, because the longer one decides whether the column is wide enough.
            EXPECT_LE(text.count(u'\n'), 1) << text.toStdString();
            for (const QString& line : text.split(u'\n'))
                EXPECT_LE(header.horizontalAdvance(line), table->columnWidth(column)) << text.toStdString();
        }
        // Lets the event loop handle the pending layout and painting first, so the picture shows
        // the new language.
        RunLoopFor(20);
        EXPECT_TRUE(dialog.grab().save(QStringLiteral("%1/%2.png").arg(shots, QString::fromLatin1(row.file))));
    }
    // The loop uses only EXPECT, so this is reached after a failure too. An ASSERT in there would
    // leave the test early and the later ones in another language.
    dictionaries.SelectLanguage(QStringLiteral("English"));
}
