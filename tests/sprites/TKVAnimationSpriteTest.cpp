// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVAnimationSprite.h"

#include "../common/EventLoopWait.h"
#include "AnimationArchive.h"
#include "data/DataErrors.h"
#include "data/TKVXmlDom.h"
#include "platform/TDialogs.h"
#include "platform/TTimer.h"
#include "sprites/TKVAnimationData.h"
#include "sprites/TKVFrameBitmap.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using AnimationArchive::TFrame;

// These are plain 0xRRGGBB values for building the test bitmaps. The pixel checks use TColor names
// instead, and Green (0x00FF00) reads back as clLime, not clGreen.
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Blue = 0x0000FF;

// The numbers start at 10 so that a frame's number (10 to 12) can't be mistaken for its position
// in the list (0 to 2). The third value is the frame's time before the speed factor is applied.
const std::vector<TFrame> ThreeFrames = {
    { 10, QStringLiteral("red.bmp"), 100 },
    { 11, QStringLiteral("frames\\green.bmp"), 200 },
    { 12, QStringLiteral("blue.bmp"), 300 },
};

// Entry names carry no directory, while the second frame is listed as frames\green.bmp. Every test
// that reads all three pictures therefore also relies on the directory part being dropped in the
// lookup.
const AnimationArchive::TEntries ThreeBitmaps = {
    { QStringLiteral("red.bmp"), AnimationArchive::FrameBmp(Red) },
    { QStringLiteral("green.bmp"), AnimationArchive::FrameBmp(Green) },
    { QStringLiteral("blue.bmp"), AnimationArchive::FrameBmp(Blue) },
};

// The indexes of the sprite's visible elements.
std::vector<int> VisibleElements(const TKVSprite& sprite)
{
    // Indexes come out in ascending order, so comparing with { 0 } checks both that element 0 is
    // visible and that no other element is.
    std::vector<int> visible;
    for (int i = 0; i < sprite.ElementCount(); ++i)
        if (sprite.Element(i)->Visible())
            visible.push_back(i);
    return visible;
}

// The members are public because the Prepare functions of the faulty-input table work on a fixture
// passed by reference. GoogleTest builds a new fixture for each test, so no animation or archive
// carries over between tests.
class TKVAnimationSpriteTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Stands in for the user: a message box would be recorded and answered with mrOk at once.
        // The previous responder is kept because the setting reaches beyond this fixture.
        m_previousResponder = SetMessageDlgResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            MessageBoxes.push_back(text);
            return mrOk;
        });
        // Made with Form as its argument and not deleted by the fixture.
        Animation = new TKVAnimationSprite(&Form);
        Animation->SetErrorReporter([this](const QString& text) { Messages.push_back(text); });
        // Single-colour frames would otherwise be keyed away entirely.
        Animation->SetAutoTransparent(false);
        // The archive lies in this temporary directory as anim.kaf, although the name set below
        // has another directory and other letter case. A read succeeds only if the directory of
        // that name is replaced by this one.
        Animation->AnimationDirectory = m_dir.path();
        // Names match without regard to letter case, as the program spells
        // its data files in more than one way.
        Animation->AnimationZipFile = QStringLiteral("C:\\data\\Anim.KAF");
        // WriteArchive stores the sequence under this same entry name; the two must agree.
        Animation->AnimationSequenceFile = QStringLiteral("anim.kas");
    }

    void TearDown() override
    {
        // The responder set in SetUp captures this fixture, so the old one has to be back in place
        // before the fixture is destroyed.
        SetMessageDlgResponder(std::move(m_previousResponder));
        // Errors go to the reporter only: the user interface decides how to show them.
        EXPECT_TRUE(MessageBoxes.empty());
    }

    QString ArchiveFile() const { return m_dir.filePath(QStringLiteral("anim.kaf")); }

    // An archive with the sequence entry and the frame entries given.
    void WriteArchive(const QByteArray& sequence, AnimationArchive::TEntries frames = ThreeBitmaps)
    {
        // The list was taken by value, so adding the sequence entry here leaves the shared
        // ThreeBitmaps as it was for the next call.
        frames.insert(frames.begin(), { QStringLiteral("anim.kas"), sequence });
        AnimationArchive::Write(ArchiveFile(), frames);
    }

    // Reads a three-frame animation at the given speed and checks it read.
    void ReadThreeFrames(int speedFactor = 100)
    {
        // ASSERT macros return from the function they stand in. This helper must therefore return
        // void, and a failure here ends the helper but not the test that called it.
        WriteArchive(AnimationArchive::SequenceXml(ThreeFrames, speedFactor));
        ASSERT_TRUE(Animation->ReadAnimationdata());
        ASSERT_EQ(Sprite().ElementCount(), 3);
    }

    // Dereferences whatever the animation holds, so the tests call it only after a read.
    TKVSprite& Sprite() const { return *Animation->Sprite(); }

    // Declared first and so destroyed last: the directory and the archive in it go away after the
    // form.
    QTemporaryDir m_dir;
    TKVSpriteForm Form;
    TKVAnimationSprite* Animation = nullptr;
    // What the error reporter received, and the message boxes shown.
    std::vector<QString> Messages;
    std::vector<QString> MessageBoxes;

private:
    // Holds the responder found in SetUp until TearDown moves it back.
    TMessageDlgResponder m_previousResponder;
};

// What a played animation reported, in milliseconds since its start.
struct TPlayRecord {
    // Must be started before the animation, since both callbacks read the elapsed time from it.
    QElapsedTimer Clock;
    std::vector<std::pair<int, qint64>> Frames;
    // Stays at -1 until the end event arrives, which lets tests wait for End >= 0 even if the end
    // came at time 0.
    qint64 End = -1;
};

// Both callbacks keep a reference to the record, so it must stay alive for as long as the event
// loop may still run the animation. Handlers set earlier for these two events are replaced.
void Record(TKVAnimationSprite& animation, TPlayRecord& record)
{
    animation.OnAnimationTimer = [&record](TKVAnimationSprite*, int number, const QString&) {
        record.Frames.push_back({ number, record.Clock.elapsed() });
    };
    animation.OnEndAnimation = [&record](TKVAnimationSprite*) { record.End = record.Clock.elapsed(); };
}

TEST_F(TKVAnimationSpriteTest, ReadsTheSequenceAndMakesOneElementPerFrameShowingTheFirst)
{
    // At the default factor of 100 the times stay as listed; only reading is checked here, nothing
    // is played.
    ReadThreeFrames();
    EXPECT_TRUE(Messages.empty());
    const TKVAnimationData& data = Animation->AnimationData();
    ASSERT_EQ(data.FrameCount(), 3);
    // The key at position 1 is the text of number 11, so a lookup by key and one by position use
    // different values.
    EXPECT_EQ(data.AnimationData->Strings(1), QStringLiteral("11")) << "a frame's key is its number";
    EXPECT_EQ(data.Frame(1)->Filename, QStringLiteral("frames\\green.bmp"));
    // The count is available both from the data and from the animation itself, and the two must
    // agree.
    EXPECT_EQ(Animation->GetNumberOfFrames(), 3);
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 0 });
    const TColor colours[] = { clRed, clLime, clBlue };
    // Pixel (1, 1) tells the pictures apart because each bitmap has a single colour. Hidden
    // elements can be read too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sprite().Element(i)->GetPixel(1, 1), colours[i]) << "frame " << i;
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Idle);
}

TEST_F(TKVAnimationSpriteTest, MissingFrameEntriesAddNothingAndEmptyOnesRepeatThePreviousPicture)
{
    // Four frames are listed but gone.bmp has no entry, so three elements result: 0 is red, 1 is
    // the zero-length empty.bmp and repeats red, 2 is blue. After a missing entry, element indexes
    // no longer match list positions.
    WriteArchive(
        AnimationArchive::SequenceXml({ { 0, QStringLiteral("red.bmp"), 10 }, { 1, QStringLiteral("gone.bmp"), 10 },
            { 2, QStringLiteral("empty.bmp"), 10 }, { 3, QStringLiteral("blue.bmp"), 10 } }),
        { { QStringLiteral("red.bmp"), AnimationArchive::FrameBmp(Red) }, { QStringLiteral("empty.bmp"), {} },
            { QStringLiteral("blue.bmp"), AnimationArchive::FrameBmp(Blue) } });
    ASSERT_TRUE(Animation->ReadAnimationdata());
    ASSERT_EQ(Sprite().ElementCount(), 3);
    EXPECT_EQ(Sprite().Element(1)->GetPixel(0, 0), Sprite().Element(0)->GetPixel(0, 0));
    EXPECT_NE(Sprite().Element(2)->GetPixel(0, 0), Sprite().Element(0)->GetPixel(0, 0));
    // Asked for directly, a missing entry is a null result and not an exception, which is why the
    // read above could go on.
    EXPECT_EQ(Animation->GetBitmapFromFile(QStringLiteral("gone.bmp")), nullptr);
}

TEST_F(TKVAnimationSpriteTest, AMissingOrEmptySequenceEntryKeepsTheSequenceRead)
{
    ReadThreeFrames();
    // The same archive without a sequence entry, and then with an empty one.
    AnimationArchive::Write(ArchiveFile(), ThreeBitmaps);
    // The return value is true although nothing new was read: an absent entry isn't counted as an
    // error, and the three frames from the first read remain.
    EXPECT_TRUE(Animation->GetAnimationDataFromFile(QStringLiteral("anim.kas")));
    EXPECT_EQ(Animation->AnimationData().FrameCount(), 3);
    // Here the entry exists but has no bytes. It must be treated like the absent one and not
    // handed to the XML reader as a document.
    WriteArchive({});
    EXPECT_TRUE(Animation->GetAnimationDataFromFile(QStringLiteral("anim.kas")));
    EXPECT_EQ(Animation->AnimationData().FrameCount(), 3);
}

TEST_F(TKVAnimationSpriteTest, FaultyInputGivesFalseWithTheErrorShownOnlyWhenThereWasOne)
{
    const QByteArray plainSequence = AnimationArchive::SequenceXml(ThreeFrames);
    // Each case prepares the archive its own way. Shown tells whether the reporter should get a
    // message: an absent archive merely gives false, while unreadable content is also reported.
    const struct {
        const char* What;
        std::function<void(TKVAnimationSpriteTest&)> Prepare;
        bool Shown;
    } cases[] = {
        { "no archive", [](TKVAnimationSpriteTest&) {}, false },
        { "a file that is no archive",
            [](TKVAnimationSpriteTest& t) {
                QFile file(t.ArchiveFile());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // Begins with the signature of a zip entry but continues with plain text, so a
                // check of the first bytes alone would take it for an archive.
                file.write("PK\x03\x04 this is not a zip archive at all");
            },
            true },
        { "an enciphered sequence read plainly",
            [&](TKVAnimationSpriteTest& t) {
                // Enciphered with the password the animation already has, but with deciphering
                // off, so the XML reader gets the enciphered bytes.
                t.WriteArchive(AnimationArchive::Encipher(plainSequence, t.Animation->Password));
            },
            true },
        { "a plain sequence deciphered",
            [&](TKVAnimationSpriteTest& t) {
                // The reverse case: deciphering turns readable XML into bytes that no longer
                // parse.
                t.WriteArchive(plainSequence);
                t.Animation->DecryptSequenceFiles = true;
            },
            true },
        { "a sequence with a prefixed root",
            [](TKVAnimationSpriteTest& t) {
                // Well-formed XML, yet refused: the root has to be named Data without a namespace
                // prefix.
                t.WriteArchive("<?xml version=\"1.0\"?><q:Data xmlns:q=\"x\"><AnimationData/></q:Data>");
            },
            true },
        { "a frame that is not a bitmap",
            [&](TKVAnimationSpriteTest& t) {
                // The sequence and the first picture are good, so the failure comes only at the
                // second frame. One bad picture makes the whole read fail when frames are decoded
                // at once.
                t.WriteArchive(plainSequence,
                    { { QStringLiteral("red.bmp"), AnimationArchive::FrameBmp(Red) },
                        { QStringLiteral("green.bmp"), "GIF89a not a bitmap" } });
            },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // All cases share one animation, so archive, messages and the decipher switch are reset
        // each time. Without the removal, a repeated or reordered "no archive" case would find the
        // file of the case before it.
        QFile::remove(ArchiveFile());
        Messages.clear();
        Animation->DecryptSequenceFiles = false;
        c.Prepare(*this);
        EXPECT_FALSE(Animation->ReadAnimationdata());
        // Exactly one message is expected for a reported error, so reporting it at two levels
        // would fail here as well.
        EXPECT_EQ(Messages.size(), c.Shown ? 1u : 0u);
    }
}

TEST_F(TKVAnimationSpriteTest, AnEncipheredSequenceReadPlainlyFailsAsAnXmlError)
{
    const QByteArray sequence = AnimationArchive::SequenceXml(ThreeFrames);
    WriteArchive(AnimationArchive::Encipher(sequence, Animation->Password));
    // ReadAnimationdata turns the exception into a message and a false result, while
    // GetAnimationDataFromFile, called directly below, lets the same exception through to its
    // caller.
    EXPECT_FALSE(Animation->ReadAnimationdata());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_FALSE(Messages[0].isEmpty());
    EXPECT_THROW(Animation->GetAnimationDataFromFile(QStringLiteral("anim.kas")), EKVXmlException);

    Messages.clear();
    // The archive is left untouched; switching the flag is enough to read it, and the earlier
    // failure leaves nothing behind that blocks the next read.
    Animation->DecryptSequenceFiles = true;
    EXPECT_TRUE(Animation->ReadAnimationdata()) << "deciphered with the password it reads";
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Sprite().ElementCount(), 3);
}

// Without a reporter a failing read still gives false, and the animation
// reads again once the fault is gone.
TEST_F(TKVAnimationSpriteTest, WithoutAReporterAnErrorOnlyEndsTheReading)
{
    // An empty reporter must be tested for before it is called, since calling an empty
    // std::function throws.
    Animation->SetErrorReporter(nullptr);
    const QByteArray sequence = AnimationArchive::SequenceXml(ThreeFrames);
    WriteArchive(AnimationArchive::Encipher(sequence, Animation->Password));
    EXPECT_FALSE(Animation->ReadAnimationdata());
    EXPECT_TRUE(Messages.empty());
    Animation->DecryptSequenceFiles = true;
    EXPECT_TRUE(Animation->ReadAnimationdata());
    EXPECT_EQ(Sprite().ElementCount(), 3);
}

TEST_F(TKVAnimationSpriteTest, EncipheredFramesAreReadWithTheirPassword)
{
    Animation->Password = QStringLiteral("aardbeien");
    // Pictures and sequence have separate switches: only the bitmaps are enciphered here, and the
    // sequence entry is read as plain XML.
    Animation->DecryptBitmapFiles = true;
    WriteArchive(AnimationArchive::SequenceXml({ { 0, QStringLiteral("red.bmp"), 10 } }),
        { { QStringLiteral("red.bmp"), AnimationArchive::Encipher(AnimationArchive::FrameBmp(Red), "aardbeien") } });
    ASSERT_TRUE(Animation->ReadAnimationdata());
    ASSERT_EQ(Sprite().ElementCount(), 1);
    EXPECT_EQ(Sprite().Element(0)->GetPixel(0, 0), clRed);
}

void AddFrame(TKVAnimationData& data, std::unique_ptr<TKVFrameBitmap> frame)
{
    // The key is taken in a statement of its own because the frame is moved in the next one. In a
    // single call the move could happen first, leaving a null pointer to ask for its key.
    const QString key = frame->GetItemKey();
    data.AnimationData->AddObject(key, std::move(frame));
}

TEST_F(TKVAnimationSpriteTest, FramesDecodedLaterArriveWhileTheFirstShows)
{
    // With this switch the read decodes just the first picture; the other two are left to the
    // event loop, hence two pending frames right after it.
    Animation->DecodeFramesLater = true;
    WriteArchive(AnimationArchive::SequenceXml(ThreeFrames));
    ASSERT_TRUE(Animation->ReadAnimationdata());
    ASSERT_EQ(Sprite().ElementCount(), 3) << "every frame has its element from the start";
    EXPECT_EQ(Animation->PendingFrames(), 2);
    EXPECT_EQ(Sprite().Element(0)->GetPixel(1, 1), clRed);
    // A waiting element exists but has width 0 until its picture arrives, so element indexes
    // already match the frames.
    EXPECT_EQ(Sprite().Element(2)->Width(), 0) << "not decoded yet";
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 0 });
    // WaitUntil lets the event loop run, which is what decodes the remaining frames. Their arrival
    // must not change which element is visible, as the last check confirms.
    ASSERT_TRUE(WaitUntil([&] { return Animation->PendingFrames() == 0; }));
    EXPECT_EQ(Sprite().Element(1)->GetPixel(1, 1), clLime);
    EXPECT_EQ(Sprite().Element(2)->GetPixel(1, 1), clBlue);
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 0 });
}

TEST_F(TKVAnimationSpriteTest, AFramePictureThatFailsLaterIsShownAndEndsTheAnimationBeforeIt)
{
    Animation->DecodeFramesLater = true;
    // Factor 10 shortens the times to 10, 20 and 30 ms. The third picture has the first letters of
    // a bitmap file but no valid content.
    WriteArchive(AnimationArchive::SequenceXml(ThreeFrames, 10),
        { { QStringLiteral("red.bmp"), AnimationArchive::FrameBmp(Red) },
            { QStringLiteral("green.bmp"), AnimationArchive::FrameBmp(Green) },
            { QStringLiteral("blue.bmp"), "BM broken" } });
    // The read succeeds without a message because the broken picture hasn't been decoded yet. With
    // decoding at once, a bad picture makes the read itself return false.
    ASSERT_TRUE(Animation->ReadAnimationdata());
    EXPECT_TRUE(Messages.empty());
    TPlayRecord record;
    Record(*Animation, record);
    record.Clock.start();
    ASSERT_TRUE(Animation->StartAnimation());
    ASSERT_TRUE(WaitUntil([&] { return record.End >= 0; }));
    EXPECT_EQ(Messages.size(), 1u);
    // The failed frame loses its element, so playing runs out of elements after the second frame
    // and the end event comes after frames 10 and 11.
    EXPECT_EQ(Sprite().ElementCount(), 2);
    ASSERT_EQ(record.Frames.size(), 2u);
    EXPECT_EQ(record.Frames[1].first, 11);
}

TEST(TKVAnimationDataTest, TotalTimeRoundsEachScaledFrameTimeToEven)
{
    // Each time is multiplied by the factor, divided by 100 and rounded before it is added. 5 at
    // 50 is 2.5 and gives 2; 7 at 50 is 3.5 and gives 4. Three frames of 1 give 0 each and a total
    // of 0, where rounding the sum of 1.5 would have given 2.
    const struct {
        std::vector<int> Times;
        int SpeedFactor;
        int Total;
    } cases[] = {
        { { 100, 200, 300 }, 50, 300 },
        { { 100, 200, 300 }, 100, 600 },
        { { 5 }, 50, 2 },
        { { 3 }, 50, 2 },
        { { 7 }, 50, 4 },
        { { 1, 1, 1 }, 50, 0 },
        { { 10 }, 15, 2 },
        { { 1000 }, 1, 10 },
        { {}, 100, 0 },
    };
    for (const auto& c : cases) {
        auto data = TKVPersistent::Create<TKVAnimationData>();
        data->AnimationSpeedFactor = c.SpeedFactor;
        for (size_t i = 0; i < c.Times.size(); ++i) {
            auto frame = TKVPersistent::Create<TKVFrameBitmap>();
            // Gives every frame in the list a key of its own.
            frame->Number = int(i);
            frame->AnimationTime = c.Times[i];
            AddFrame(*data, std::move(frame));
        }
        EXPECT_EQ(data->GetTotalAnimationTime(), c.Total) << c.Times.size() << " frames at " << c.SpeedFactor;
    }
}

TEST(TKVAnimationDataTest, ATotalBeyondThirtyTwoBitsIsARangeError)
{
    auto data = TKVPersistent::Create<TKVAnimationData>();
    for (int i = 0; i < 2; ++i) {
        auto frame = TKVPersistent::Create<TKVFrameBitmap>();
        frame->Number = i;
        // 1 << 30 is 1073741824. Two frames at factor 50 add up to just that, which fits; at
        // factor 100 they reach 2147483648, one more than a signed 32-bit value can hold.
        frame->AnimationTime = 1 << 30;
        AddFrame(*data, std::move(frame));
    }
    data->AnimationSpeedFactor = 50;
    EXPECT_EQ(data->GetTotalAnimationTime(), 1 << 30);
    data->AnimationSpeedFactor = 100;
    EXPECT_THROW(data->GetTotalAnimationTime(), ERangeError);
    // At -150 each frame scales to -1610612736, which still fits by itself; the sum of -3221225472
    // does not. The lower limit is checked on the total too.
    data->AnimationSpeedFactor = -150;
    EXPECT_THROW(data->GetTotalAnimationTime(), ERangeError);
}

TEST(TKVAnimationDataTest, ANestedDescriptionIsWrittenAndReadAsAnAnimationDataElement)
{
    auto outer = TKVPersistent::Create<TKVAnimationData>();
    outer->AnimationSpeedFactor = 75;
    outer->AnimationScreenSize = anSize1024;
    auto frame = TKVPersistent::Create<TKVFrameBitmap>();
    frame->Number = 4;
    frame->Filename = QStringLiteral("vier.bmp");
    frame->AnimationTime = 40;
    AddFrame(*outer, std::move(frame));
    auto nested = TKVPersistent::Create<TKVAnimationData>();
    // A value that differs from the default marks the nested description, so it can be recognised
    // after reading.
    nested->FrameWidth = 33;
    // The list takes descriptions as well as frames, and this one is added directly because
    // AddFrame accepts frames only.
    outer->AnimationData->AddObject(QString(), std::move(nested));

    const QByteArray document = outer->SaveToBytes(QString(), TKVAnimationData::RootName);
    TKVXmlDom dom;
    dom.LoadFromBytes(document, QString(), QStringLiteral("Data"));
    // Items are written below a list element inside the root. A frame's element is named after its
    // class, a nested description's is named AnimationData, and the screen size is stored by its
    // enumeration name.
    const pugi::xml_node list = dom.Root().child("AnimationData");
    ASSERT_TRUE(list);
    EXPECT_STREQ(list.first_child().name(), "TKVFrameBitmap");
    EXPECT_STREQ(list.last_child().name(), "AnimationData");
    EXPECT_STREQ(dom.Root().attribute("AnimationScreenSize").value(), "anSize1024");

    // Reads into a fresh object, so whatever matches below must have come from the document.
    auto read = TKVPersistent::Create<TKVAnimationData>();
    read->LoadSequence(document);
    ASSERT_EQ(read->FrameCount(), 2);
    EXPECT_EQ(read->AnimationSpeedFactor, 75);
    EXPECT_EQ(read->AnimationScreenSize, anSize1024);
    ASSERT_NE(read->Frame(0), nullptr);
    EXPECT_EQ(read->Frame(0)->Filename, QStringLiteral("vier.bmp"));
    // The key is not merely the position: it is again the frame's number, 4.
    EXPECT_EQ(read->AnimationData->Strings(0), QStringLiteral("4"));
    // FrameCount counts every list item, so code that walks the list must expect a null frame for
    // an item of another kind. Such an item takes no time.
    EXPECT_EQ(read->Frame(1), nullptr) << "the nested description is no frame";
    auto* readNested = dynamic_cast<TKVAnimationData*>(read->AnimationData->Object(1));
    ASSERT_NE(readNested, nullptr);
    EXPECT_EQ(readNested->FrameWidth, 33);
    EXPECT_EQ(read->ScaledTime(1), 0);
    // One frame of 40 at factor 75 gives 30; the nested description adds 0.
    EXPECT_EQ(read->GetTotalAnimationTime(), 30);
}

TEST(TKVAnimationDataTest, DefaultsAreThoseOfAnEmptySequence)
{
    auto data = TKVPersistent::Create<TKVAnimationData>();
    // Changes a number, a flag and the list first, so that setdefaults has something to undo in
    // each of them.
    data->FrameWidth = 1;
    data->AnimationSpeedFactor = 5;
    data->MirrorAnimation = true;
    auto frame = TKVPersistent::Create<TKVFrameBitmap>();
    AddFrame(*data, std::move(frame));
    data->setdefaults();
    EXPECT_EQ(data->FrameCount(), 0);
    EXPECT_TRUE(data->IsDefault());
    EXPECT_EQ(data->GetPropertyValue(QStringLiteral("AnimationScreenColor")), QStringLiteral("12632256"));
    EXPECT_EQ(data->AnimationSpeedFactor, 100);
    // A stored property and not the length of the list, which is empty at this point.
    EXPECT_EQ(data->NumberOffFrames, 5);
}

TEST_F(TKVAnimationSpriteTest, FramesFollowTheirScaledTimesOnTheEventLoop)
{
    // Factor 50 turns 100, 200 and 300 into 50, 100 and 150 ms, which makes the total of 300.
    ReadThreeFrames(50);
    EXPECT_EQ(Animation->GetTotalAnimationTime(), 300);
    TPlayRecord record;
    Record(*Animation, record);
    int started = 0;
    Animation->OnStartAnimation = [&started](TKVAnimationSprite*) { ++started; };
    record.Clock.start();
    ASSERT_TRUE(Animation->StartAnimation());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Playing);
    EXPECT_FALSE(Animation->StartAnimation()) << "no second start while playing";
    ASSERT_TRUE(WaitUntil([&] { return record.End >= 0; }));

    ASSERT_EQ(record.Frames.size(), 3u);
    const int numbers[] = { 10, 11, 12 };
    // Each frame appears after the time of the one before it (the first after
    // its own); the end comes the third frame's time after it appeared.
    const qint64 gaps[] = { 50, 50, 100 };
    // The expected moments are about 50, 100 and 200 ms for the frames and 350 ms for the end.
    // That is 50 more than the total, because the first frame's time is waited out before its tick
    // and again after it.
    qint64 previous = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.Frames[i].first, numbers[i]);
        const qint64 gap = record.Frames[i].second - previous;
        // Two milliseconds of grace allow for timer rounding, and the wide upper bound allows for
        // a busy machine.
        EXPECT_GE(gap, gaps[i] - 2) << "frame " << i;
        EXPECT_LT(gap, gaps[i] + 250) << "frame " << i;
        previous = record.Frames[i].second;
    }
    EXPECT_GE(record.End - previous, 148);
    EXPECT_LT(record.End - previous, 150 + 250);
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 2 }) << "the last frame stays";
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Ended);
}

TEST_F(TKVAnimationSpriteTest, NoStartWithoutTimeForTheStartFrame)
{
    // A start needs a scaled time above zero for its first frame. Factor 0 removes every time, and
    // a time of 1 at factor 50 is 0.5 and rounds to 0. The read itself succeeds in all three
    // cases.
    const struct {
        const char* What;
        std::vector<TFrame> Frames;
        int SpeedFactor;
    } cases[] = {
        { "speed factor 0", ThreeFrames, 0 },
        { "first frame without time", { { 0, QStringLiteral("red.bmp"), 0 }, { 1, QStringLiteral("blue.bmp"), 50 } },
            100 },
        { "first frame rounded to nothing", { { 0, QStringLiteral("red.bmp"), 1 } }, 50 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WriteArchive(AnimationArchive::SequenceXml(c.Frames, c.SpeedFactor));
        ASSERT_TRUE(Animation->ReadAnimationdata());
        int started = 0;
        Animation->OnStartAnimation = [&started](TKVAnimationSprite*) { ++started; };
        EXPECT_FALSE(Animation->StartAnimation());
        // A refused start must leave no trace: no start event, no change of state and no running
        // timer.
        EXPECT_EQ(started, 0);
        EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Idle);
        EXPECT_FALSE(Animation->Timer().Active());
    }
}

TEST_F(TKVAnimationSpriteTest, AStartFrameOutsideTheListIsTheListsIndexError)
{
    ReadThreeFrames();
    // StartFrameNumber is a position in the list, so with three frames 0 to 2 are valid and the
    // frame numbers 10 to 12 are not. The exception reaches the caller, and the state remains
    // Idle.
    Animation->StartFrameNumber = 3;
    EXPECT_THROW(Animation->StartAnimation(), EStringListError);
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Idle);
    Animation->StartFrameNumber = -1;
    EXPECT_THROW(Animation->StartAnimation(), EStringListError);
}

TEST_F(TKVAnimationSpriteTest, StopShowsTheFirstFrameAndAStartPlaysFromTheStartFrameAgain)
{
    // The times become 20, 40 and 60 ms, so the third frame is due 40 ms after the second, leaving
    // a gap in which to stop.
    ReadThreeFrames(20);
    TPlayRecord record;
    Record(*Animation, record);
    int stopped = 0;
    Animation->OnStopAnimation = [&stopped](TKVAnimationSprite*) { ++stopped; };
    record.Clock.start();
    ASSERT_TRUE(Animation->StartAnimation());
    ASSERT_TRUE(WaitUntil([&] { return record.Frames.size() == 2; }));
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 1 });
    ASSERT_TRUE(Animation->StopAnimation());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 0 });
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Stopped);
    EXPECT_FALSE(Animation->StopAnimation()) << "only a playing or paused animation stops";
    // Longer than the rest of the animation would have taken, so a timer left running would have
    // added a frame by now.
    RunLoopFor(150);
    EXPECT_EQ(record.Frames.size(), 2u) << "a stopped animation does not tick";

    // The record's End is still -1 because stopping raises no end event; otherwise the wait below
    // would return too early. From position 1 only frames 11 and 12 are reported.
    Animation->StartFrameNumber = 1;
    record.Frames.clear();
    ASSERT_TRUE(Animation->StartAnimation());
    ASSERT_TRUE(WaitUntil([&] { return record.End >= 0; }));
    ASSERT_EQ(record.Frames.size(), 2u);
    EXPECT_EQ(record.Frames[0].first, 11) << "the restart begins at the start frame";
}

TEST_F(TKVAnimationSpriteTest, ASingleFrameAnimationThatIsStoppedCanStartAgain)
{
    // The long time keeps the animation from ending by itself before it is stopped.
    WriteArchive(AnimationArchive::SequenceXml({ { 0, QStringLiteral("red.bmp"), 1000 } }));
    ASSERT_TRUE(Animation->ReadAnimationdata());
    ASSERT_TRUE(Animation->StartAnimation());
    // The result is false, yet the timer is off and a new start is accepted. Callers can't take
    // false to mean that the animation is still running.
    EXPECT_FALSE(Animation->StopAnimation()) << "with one picture there is nothing to go back to";
    EXPECT_FALSE(Animation->Timer().Active());
    EXPECT_TRUE(Animation->StartAnimation());
}

TEST_F(TKVAnimationSpriteTest, PauseAndResumeContinueWithTheFrameThatWasDue)
{
    ReadThreeFrames(20);
    TPlayRecord record;
    Record(*Animation, record);
    std::vector<const char*> events;
    Animation->OnPauseAnimation = [&events](TKVAnimationSprite*) { events.push_back("pause"); };
    Animation->OnResumeAnimation = [&events](TKVAnimationSprite*) { events.push_back("resume"); };
    record.Clock.start();
    // Refused calls raise no event either: the list at the end holds one pause and one resume,
    // despite this call and the second pause.
    EXPECT_FALSE(Animation->ResumeAnimation()) << "only a paused animation resumes";
    ASSERT_TRUE(Animation->StartAnimation());
    ASSERT_TRUE(WaitUntil([&] { return record.Frames.size() == 1; }));
    ASSERT_TRUE(Animation->PauseAnimation());
    EXPECT_FALSE(Animation->PauseAnimation());
    EXPECT_FALSE(Animation->StartAnimation()) << "no start while paused";
    // Covers the times of all remaining frames, so the unchanged count shows that the timer really
    // rests. The frame on screen stays visible meanwhile.
    RunLoopFor(150);
    EXPECT_EQ(record.Frames.size(), 1u) << "a paused animation does not tick";
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 0 });
    ASSERT_TRUE(Animation->ResumeAnimation());
    ASSERT_TRUE(WaitUntil([&] { return record.End >= 0; }));
    ASSERT_EQ(record.Frames.size(), 3u);
    EXPECT_EQ(record.Frames[1].first, 11) << "the frame that was due comes next";
    EXPECT_EQ(events, (std::vector<const char*> { "pause", "resume" }));
}

TEST_F(TKVAnimationSpriteTest, TheRestartEventNamesTheNextFrameAndAZeroTimeRestsOnItsFrame)
{
    // The middle frame has no time. It is shown once the first frame's 10 ms are over, but no
    // timer is set for the frame after it.
    WriteArchive(AnimationArchive::SequenceXml({ { 0, QStringLiteral("red.bmp"), 10 },
        { 1, QStringLiteral("green.bmp"), 0 }, { 2, QStringLiteral("blue.bmp"), 10 } }));
    ASSERT_TRUE(Animation->ReadAnimationdata());
    std::vector<QString> restarts;
    Animation->OnAnimationRestartTimer
        = [&restarts](TKVAnimationSprite*, int, const QString& filename) { restarts.push_back(filename); };
    ASSERT_TRUE(Animation->StartAnimation());
    ASSERT_TRUE(WaitUntil([&] { return VisibleElements(Sprite()) == std::vector<int> { 1 }; }));
    RunLoopFor(100);
    EXPECT_EQ(VisibleElements(Sprite()), std::vector<int> { 1 }) << "the animation rests on the frame without time";
    EXPECT_EQ(Animation->PlayState(), TKVAnimationSprite::TPlayState::Playing);
    // One event only: it comes with the first frame and names the second. The second frame has no
    // time, so the timer isn't restarted and blue.bmp is never named.
    EXPECT_EQ(restarts, std::vector<QString> { QStringLiteral("green.bmp") });
}

TEST_F(TKVAnimationSpriteTest, MissingFramesEndTheAnimationAfterTheLastElement)
{
    WriteArchive(
        AnimationArchive::SequenceXml(ThreeFrames), { { QStringLiteral("red.bmp"), AnimationArchive::FrameBmp(Red) } });
    ASSERT_TRUE(Animation->ReadAnimationdata());
    ASSERT_EQ(Sprite().ElementCount(), 1);
    // The list has three frames but only one element was made. Starting is judged by the list, so
    // position 2 is accepted; its tick then finds no element and ends the animation without
    // reporting a frame.
    Animation->StartFrameNumber = 2;
    TPlayRecord record;
    Record(*Animation, record);
    record.Clock.start();
    ASSERT_TRUE(Animation->StartAnimation()) << "the start frame is in the list";
    ASSERT_TRUE(WaitUntil([&] { return record.End >= 0; }, 2000));
    EXPECT_TRUE(record.Frames.empty());
}

}
