// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TSingleInstance.h"

#include "../common/EventLoopWait.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Title = QStringLiteral("quilo");

// A host stand-in that keeps the command lines it is sent.
class TCopyDataForm : public TForm {
public:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_COPYDATA) {
            // LParam carries the address of the record as an integer. The form stores the tag and
            // the bytes themselves rather than this pointer.
            const auto* record = reinterpret_cast<const TCopyDataStruct*>(message.LParam);
            Tags.push_back(record->dwData);
            Received.push_back(record->Data);
            // The message ends here and does not reach the handling of the base class.
            return;
        }
        TForm::WndProc(message);
    }
    std::vector<uintptr_t> Tags;
    std::vector<QByteArray> Received;
};

// Gives each test its own temporary folder. The lock file and the server name are derived from
// title and folder, so tests do not meet each other's locks or those of a running program.
class TSingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Folder() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

}

TEST(TSingleInstanceMessageTest, ArgumentsAreJoinedCutAndZeroTerminated)
{
    struct Case {
        QStringList Arguments;
        QByteArray Expected;
    };
    const QString longWord(3000, u'a');
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    // The text is limited to 1024 units and a zero byte follows. "q " with 1022 letters fills the
    // limit exactly. After 1023 letters the pair would be split by the cut, so the whole character
    // is dropped and 1023 remain. The lengths given count the zero: 14 letters make 15 bytes.
    // Words are joined by a space without quotes, and no arguments give an empty message with no
    // zero.
    const Case cases[] = {
        { { "/usr/bin/quilo" }, QByteArray("/usr/bin/quilo\0", 15) },
        { { "/usr/bin/quilo", "/LF", "two words" }, QByteArray("/usr/bin/quilo /LF two words\0", 29) },
        { { QString::fromUtf8("/home/zo\xC3\xAB/quilo") }, QByteArray("/home/zo\xC3\xAB/quilo\0", 17) },
        { { "q", longWord }, "q " + QByteArray(1022, 'a') + '\0' },
        { { QString(1023, u'b') + pair }, QByteArray(1023, 'b') + '\0' },
        { {}, QByteArray() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSingleInstance::ForwardedMessage(c.Arguments), c.Expected)
            << c.Arguments.join(u' ').left(40).toStdString();
}

TEST_F(TSingleInstanceTest, ASecondInstanceHandsItsCommandLineToTheFirst)
{
    TSingleInstance first(Title, Folder());
    ASSERT_TRUE(first.IsFirstInstance());
    ASSERT_TRUE(first.Listening());
    // The optional tells "nothing has arrived" apart from an empty message.
    std::optional<QByteArray> received;
    first.SetReceiver([&](const QByteArray& message) { received = message; });

    TSingleInstance second(Title, Folder());
    EXPECT_FALSE(second.IsFirstInstance());
    EXPECT_FALSE(second.Listening());
    ASSERT_TRUE(second.ForwardCommandLine({ "/opt/quilo/quilo", "/LE" }));
    // A successful forward does not mean that the receiver has run yet, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return received.has_value(); }));
    EXPECT_EQ(*received, QByteArray("/opt/quilo/quilo /LE\0", 21));
}

TEST_F(TSingleInstanceTest, OtherTitlesAndOtherFoldersAreOtherPrograms)
{
    TSingleInstance first(Title, Folder());
    QTemporaryDir otherFolder;
    // The first instance is alive and holds its lock meanwhile. A change of title alone, or of
    // folder alone, must be enough to get another lock.
    EXPECT_TRUE(TSingleInstance(QStringLiteral("quilo2"), Folder()).IsFirstInstance());
    EXPECT_TRUE(TSingleInstance(Title, otherFolder.path()).IsFirstInstance());
}

TEST_F(TSingleInstanceTest, TheLockIsFreeAgainWhenTheFirstEnds)
{
    // An optional, so that the first instance can be destroyed in the middle of the test.
    std::optional<TSingleInstance> first;
    first.emplace(Title, Folder());
    ASSERT_TRUE(first->IsFirstInstance());
    first.reset();
    TSingleInstance next(Title, Folder());
    EXPECT_TRUE(next.IsFirstInstance());
    EXPECT_TRUE(next.Listening());
}

TEST_F(TSingleInstanceTest, ALockLeftByAProcessThatDiedDoesNotBlock)
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    // Read before waiting for the end, because QProcess reports 0 once the process is no longer
    // running.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile lock(TSingleInstance::LockFileName(Title, Folder()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The layout that QLockFile writes: process id, program name, host name. The host must be this
    // one, since a process id can be checked only on its own machine.
    lock.write(QByteArray::number(pid) + "\nquilo\n" + QHostInfo::localHostName().toUtf8() + "\n");
    lock.close();
    // A file left at the socket's path is in the way of a new server, so Listening is true only if
    // the instance clears it first.
    QFile staleSocket(TSingleInstance::ServerName(Title, Folder()));
    ASSERT_TRUE(staleSocket.open(QIODevice::WriteOnly));
    staleSocket.close();

    TSingleInstance first(Title, Folder());
    EXPECT_TRUE(first.IsFirstInstance());
    EXPECT_TRUE(first.Listening());
}

TEST_F(TSingleInstanceTest, ForwardingGivesUpWhenTheFirstDoesNotListen)
{
    // A copy that holds the lock but has not begun to listen.
    QLockFile held(TSingleInstance::LockFileName(Title, Folder()));
    ASSERT_TRUE(held.tryLock(0));
    TSingleInstance second(Title, Folder());
    ASSERT_FALSE(second.IsFirstInstance());
    // The lock shows that another copy exists, but nothing answers at the server name. The call
    // must end with false instead of waiting on.
    EXPECT_FALSE(second.ForwardCommandLine({ "quilo" }, 300));
}

TEST_F(TSingleInstanceTest, AnOversizedMessageIsDropped)
{
    TSingleInstance first(Title, Folder());
    int calls = 0;
    first.SetReceiver([&](const QByteArray&) { ++calls; });
    // A plain socket is used because ForwardCommandLine shortens its text before sending and could
    // not exceed the limit.
    QLocalSocket rogue;
    rogue.connectToServer(TSingleInstance::ServerName(Title, Folder()));
    ASSERT_TRUE(rogue.waitForConnected(2000));
    rogue.write(QByteArray(TSingleInstance::MaxMessageBytes + 100, 'x'));
    rogue.waitForBytesWritten(2000);
    rogue.disconnectFromServer();
    // The loop has to run for a while before the count is checked; checked at once, it would be 0
    // even if the message were still on its way.
    RunLoopFor(300);
    EXPECT_EQ(calls, 0);

    // The first copy still takes well-formed messages afterwards.
    TSingleInstance second(Title, Folder());
    ASSERT_TRUE(second.ForwardCommandLine({ "quilo" }));
    // Exactly 1 also shows that the oversized message was not delivered late.
    EXPECT_TRUE(WaitUntil([&] { return calls == 1; }));
}

TEST_F(TSingleInstanceTest, TheHostIsBroughtBackAndReceivesTheTextAsCopyData)
{
    TCopyDataForm host;
    host.Show();
    // Minimized first, so that the wsNormal checked at the end proves the window was restored.
    host.SetWindowState(TWindowState::wsMinimized);
    TForm* previousMainForm = Application().MainForm();
    Application().SetMainForm(&host);
    {
        // No receiver is set here, so the text goes to the main form as WM_COPYDATA.
        TSingleInstance first(Title, Folder());
        TSingleInstance second(Title, Folder());
        ASSERT_TRUE(second.ForwardCommandLine({ "quilo", "/LN" }));
        EXPECT_TRUE(WaitUntil([&] { return !host.Received.empty(); }));
    }
    // Put back before the local host is destroyed, so that the application does not keep a pointer
    // to it.
    Application().SetMainForm(previousMainForm);
    ASSERT_EQ(host.Received.size(), 1u);
    EXPECT_EQ(host.Tags.front(), TSingleInstance::CopyDataTag);
    EXPECT_EQ(host.Received.front(), QByteArray("quilo /LN\0", 10));
    EXPECT_EQ(host.WindowState(), TWindowState::wsNormal);
}
