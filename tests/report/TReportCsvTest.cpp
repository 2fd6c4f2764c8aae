// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

// Checks the spreadsheet export from the inside out: the quoting of one field, a whole document
// made of exercises and children, and saving to disk. Saving returns an error text that is empty
// on success, and a failed save must leave no file behind.
TEST(TReportCsvTest, QuotesOnlyFieldsThatNeedIt)
{
    // A comma, a quote, a line feed or a carriage return calls for quotes; spaces and accents do
    // not. Quotes inside are doubled, so a single quote becomes four: two for itself and two
    // around it.
    const struct {
        QString field;
        QString written;
    } cases[] = {
        { "Ann", "Ann" },
        { "", "" },
        { "Zoë Çelik", "Zoë Çelik" },
        { "Smith, Jo", "\"Smith, Jo\"" },
        { "Jo \"the rocket\"", "\"Jo \"\"the rocket\"\"\"" },
        { "two\nlines", "\"two\nlines\"" },
        { "carriage\rreturn", "\"carriage\rreturn\"" },
        { "\"", "\"\"\"\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TReportCsv::Field(c.field), c.written) << c.field.toStdString();
}

TEST(TReportCsvTest, DocumentHasAHeaderAndOneLinePerRowInUtf8)
{
    TExerciseRecord row;
    row.Id = "r1";
    row.ChildId = "c1";
    row.Ended = QDateTime(QDate(2027, 1, 2), QTime(9, 15, 3, 250), Qt::UTC);
    row.Activity = 5;
    row.Picture = "boat";
    row.PuzzleSize = "4x5";
    row.Milliseconds = 61'500;
    row.WrongTries = 2;
    row.HelpUsed = 1;
    row.Zoom = true;
    row.Solved = true;
    TExerciseRecord unknownChild = row;
    unknownChild.ChildId = "gone";
    // 11:00 in a zone 3600 seconds ahead of UTC, which has to be written as 10:00 UTC.
    unknownChild.Ended = QDateTime(QDate(2027, 1, 2), QTime(11, 0), QTimeZone(3600));

    const QByteArray document = TReportCsv::Document({ row, unknownChild }, { { "c1", "Zoë \"Zo\", de\nKat", 3 } });
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. It is three
    // bytes long, so the text starts at byte 3.
    ASSERT_TRUE(document.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(document.mid(3));
    // Rows end in CR LF, while the break inside the child's name is a bare LF, so the quoted name
    // stays in one piece. The header, two rows and the empty rest after the last ending make four.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << text.toStdString(); // the last line ends too
    // Eleven commas separate twelve columns, as many as the row below has.
    EXPECT_EQ(lines[0].count(u','), 11);
    EXPECT_EQ(lines[1], "2027-01-02T09:15:03.250Z,\"Zoë \"\"Zo\"\", de\nKat\",5,Grid puzzle,boat,4x5,61500,2,1,0,1,1");
    // Every time in UTC, and a child the record no longer names shows its id.
    EXPECT_TRUE(lines[2].startsWith("2027-01-02T10:00:00.000Z,gone,5,"));
    EXPECT_EQ(lines[3], "");
}

TEST(TReportCsvTest, SavingIntoAnUnwritableFolderSaysSoAndLeavesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = QDir(folder.path()).filePath("report.csv");
    EXPECT_EQ(TReportCsv::Save(good, "a,b\r\n"), "");
    QFile written(good);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "a,b\r\n");

    // A folder that is not there, and a file where the folder should be:
    // refused even with rights that write anywhere.
    QFile(QDir(folder.path()).filePath("plain file")).open(QIODevice::WriteOnly);
    for (const QString& path : { QDir(folder.path()).filePath("no such folder/report.csv"),
             QDir(folder.path()).filePath("plain file/report.csv") }) {
        const QString error = TReportCsv::Save(path, "a,b\r\n");
        // The message has to name the path that failed, so the user can tell which choice to
        // change.
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}
