// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVResourceHelper.h"

#include "data/TKVProjectId.h"
#include "data/TKVZipArchive.h"
#include "data/TKVZipWriter.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests how a resource helper serves bitmaps and raw entries from a zip archive, a DLL module or a
// plain folder. Names are resolved against a start folder, which the fixture points at a temporary
// folder with a small archive in it. Setting a file name or a path opens the source and settles
// LibType and Valid, and the fetching calls then follow that type. The start folder and the error
// reporter are shared by all helpers, so the fixture resets them after each test.
const QString DataDir = QStringLiteral(QUILO_TEST_DATA_DIR);

// Gives a bitmap in its file form. The tests use different sizes so that width or height tells
// which source a bitmap came from.
QByteArray BitmapBytes(int width, int height)
{
    TBitmap bitmap(width, height);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

// Each test works in a start folder of its own, holding the archive
// "P1Scenall.krf" with one bitmap, one text entry and one damaged bitmap.
class TKVResourceHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before it is overwritten, because TearDown has to put back the value from before
        // the test.
        m_savedStartFolder = TKVProjectId::StartFolder();
        TKVProjectId::SetStartFolder(m_dir.path());
        MakeArchive(QStringLiteral("P1Scenall.krf"));
    }

    // Runs even when an assertion has ended the test early. Clearing the reporter matters because
    // a test may set one that refers to its own local variables, which are gone by now.
    void TearDown() override
    {
        TKVProjectId::SetStartFolder(m_savedStartFolder);
        TKVResourceHelper::SetErrorReporter(nullptr);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void MakeArchive(const QString& name, const QByteArray& text = "text entry")
    {
        TKVZipWriter writer(Path(name));
        writer.AddEntry(QStringLiteral("wachtmuis.bmp"), BitmapBytes(5, 4));
        writer.AddEntry(QStringLiteral("Sub/Info.txt"), text);
        // Begins with the "BM" signature of a bitmap file, but what follows is no valid header, so
        // the entry is found and then fails to decode.
        writer.AddEntry(QStringLiteral("broken.bmp"), "BM not really");
        writer.Commit();
    }

    void CopyFixture(const QString& fixture, const QString& name)
    {
        // QFile::copy does not overwrite an existing file, so an older one of that name has to go
        // first.
        QFile::remove(Path(name));
        ASSERT_TRUE(QFile::copy(DataDir + QLatin1Char('/') + fixture, Path(name)));
    }

    QTemporaryDir m_dir;
    QString m_savedStartFolder;
};

}

TEST_F(TKVResourceHelperTest, ArchiveInTheStartFolder)
{
    TKVResourceHelper helper;
    // The project path ends in a slash, ready for a file name to be appended.
    EXPECT_EQ(helper.ProjectPath(), m_dir.path() + QLatin1Char('/'));
    // The program spells its archives in varying case.
    helper.SetFileName(QStringLiteral("p1scenALL.KRF"));
    EXPECT_EQ(helper.LibType(), ltZip);
    EXPECT_TRUE(helper.Valid());
    EXPECT_EQ(helper.ResourceLib(), &helper);

    const std::unique_ptr<TBitmap> bitmap = helper.CreateResourceObject(QStringLiteral("WachtMuis.BMP"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 5);
    EXPECT_EQ(bitmap->Height(), 4);
    // A damaged entry, an absent one and a name without its extension all give null. Archive
    // entries need the full name, while loose files and module resources are also found without
    // the extension.
    EXPECT_EQ(helper.CreateResourceObject(QStringLiteral("broken.bmp")), nullptr);
    EXPECT_EQ(helper.CreateResourceObject(QStringLiteral("absent.bmp")), nullptr);
    EXPECT_EQ(helper.CreateResourceObject(QStringLiteral("wachtmuis")), nullptr);

    TMemoryStream stream(QByteArray("head:"));
    // Extraction writes at the current position, so the stream is moved to its end to keep "head:"
    // in front of the entry.
    stream.Seek(0, TSeekOrigin::soEnd);
    helper.ExtractToStream(QStringLiteral("sub/info.TXT"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("head:text entry"));
}

TEST_F(TKVResourceHelperTest, MissingEntriesAreSilentUnlessErrorsAreShown)
{
    QStringList reports;
    TKVResourceHelper::SetErrorReporter([&](const QString& message) { reports << message; });
    TKVResourceHelper helper;
    helper.SetFileName(QStringLiteral("P1Scenall.krf"));

    TMemoryStream stream(QByteArray("kept"));
    // A missing entry neither raises an exception nor touches the stream, so with errors hidden
    // the caller can only tell by the unchanged content.
    helper.ExtractToStream(QStringLiteral("absent.bmp"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("kept"));
    EXPECT_TRUE(reports.isEmpty());

    // Showing errors adds the report and nothing else: the same call still returns normally and
    // leaves the stream alone.
    helper.SetShowErrors(true);
    helper.ExtractToStream(QStringLiteral("absent.bmp"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("kept"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("ExtractToStream, name absent.bmp : EZipError ")))
        << reports[0].toStdString();
}

TEST_F(TKVResourceHelperTest, MissingArchiveFallsBackToLooseFiles)
{
    TKVResourceHelper helper;
    helper.SetFileName(QStringLiteral("P1Scen9.krf"));
    EXPECT_FALSE(helper.Valid());
    EXPECT_EQ(helper.LibType(), ltPath);
    // The two fetching calls differ for a missing loose file: this one gives null, while
    // ExtractToStream raises EFOpenError.
    EXPECT_EQ(helper.CreateResourceObject(QStringLiteral("wachtmuis.bmp")), nullptr);
    TMemoryStream stream;
    EXPECT_THROW(helper.ExtractToStream(QStringLiteral("wachtmuis.bmp"), stream), EFOpenError);

    // Loose files under the project path are then what the helper serves.
    QFile loose(Path(QStringLiteral("Wachtmuis.bmp")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.write(BitmapBytes(2, 3));
    // Closed before the helper reads the file, so that the buffered bytes have reached the disk.
    loose.close();
    // The helper is not opened again. Valid is still false, yet the file is found by a name that
    // lacks the extension and differs in case. Height 3 rules out the archive's bitmap, which is 4
    // high.
    const std::unique_ptr<TBitmap> bitmap = helper.CreateResourceObject(QStringLiteral("wachtmuis"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Height(), 3);
}

TEST_F(TKVResourceHelperTest, FilesThatAreNotArchivesAreNotValid)
{
    QFile text(Path(QStringLiteral("P1Scen1.krf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    TKVResourceHelper helper;
    // The file exists under an archive name, but the content decides: what does not open as an
    // archive leaves the helper in path mode.
    helper.SetFileName(QStringLiteral("P1Scen1.krf"));
    EXPECT_FALSE(helper.Valid());
    EXPECT_EQ(helper.LibType(), ltPath);
}

TEST_F(TKVResourceHelperTest, DllNamesSelectTheModuleInAnyCase)
{
    CopyFixture(QStringLiteral("Module.Dll"), QStringLiteral("Module.Dll"));
    // The file on disk is spelled "Module.Dll" throughout; only the name given to the helper
    // changes.
    for (const char* fileName : { "Module.Dll", "MODULE.DLL", "module.dll" }) {
        TKVResourceHelper helper;
        helper.SetFileName(QString::fromLatin1(fileName));
        EXPECT_EQ(helper.LibType(), ltRes) << fileName;
        EXPECT_TRUE(helper.Valid()) << fileName;
        // Module resources are named after their files without the extension.
        const std::unique_ptr<TBitmap> bitmap = helper.CreateResourceObject(QStringLiteral("wachtmuis.kbm"));
        ASSERT_NE(bitmap, nullptr) << fileName;
        EXPECT_EQ(bitmap->Width(), 3);
        EXPECT_EQ(helper.CreateResourceObject(QStringLiteral("absent.bmp")), nullptr);
        TMemoryStream stream;
        try {
            // A module serves bitmaps only. Asking it for raw bytes raises an exception whether or
            // not errors are shown, unlike a missing archive entry.
            helper.ExtractToStream(QStringLiteral("wachtmuis.bmp"), stream);
            ADD_FAILURE() << "no EResourceLib";
        } catch (const EResourceLib& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("ExtractToStream: cannot extract from resource file"));
        }
    }

    // A ".dll" that is no module is tried as an archive, and otherwise not valid.
    CopyFixture(QStringLiteral("interop.zip"), QStringLiteral("Archive.dll"));
    TKVResourceHelper archive;
    archive.SetFileName(QStringLiteral("archive.DLL"));
    EXPECT_EQ(archive.LibType(), ltZip);
    CopyFixture(QStringLiteral("cipher_vectors.tsv"), QStringLiteral("Neither.dll"));
    TKVResourceHelper neither;
    neither.SetFileName(QStringLiteral("Neither.dll"));
    EXPECT_EQ(neither.LibType(), ltPath);
    EXPECT_FALSE(neither.Valid());
}

TEST_F(TKVResourceHelperTest, FolderMode)
{
    // Replaces the temporary folder with the test data folder, because relative resource paths
    // start from there. TearDown still restores the folder saved at the beginning.
    TKVProjectId::SetStartFolder(DataDir);
    TKVResourceHelper helper;
    helper.SetResourcePath(QStringLiteral("loose/"));
    EXPECT_TRUE(helper.Valid());
    EXPECT_EQ(helper.LibType(), ltPath);
    const std::unique_ptr<TBitmap> bitmap = helper.CreateResourceObject(QStringLiteral("intro"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 3);
    EXPECT_EQ(bitmap->Height(), 2);
    TMemoryStream stream;
    helper.ExtractToStream(QStringLiteral("SUB/note.txt"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("note in a sub-folder\n"));
    // A file that is not a bitmap is an error, not a missing resource.
    EXPECT_THROW(helper.CreateResourceObject(QStringLiteral("Sub/Note.txt")), EInvalidFormat);

    // Folder names match in any case as well, and a folder that does not exist makes the helper
    // invalid.
    helper.SetResourcePath(QStringLiteral("LOOSE/"));
    EXPECT_TRUE(helper.Valid());
    helper.SetResourcePath(QStringLiteral("nowhere/"));
    EXPECT_FALSE(helper.Valid());
}

TEST_F(TKVResourceHelperTest, EqualValuesDoNotReopen)
{
    TKVResourceHelper helper;
    helper.SetFileName(QStringLiteral("P1Scenall.krf"));
    // With the archive gone, opening it again would turn Valid to false, so Valid staying true
    // shows that the equal name was ignored.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("P1Scenall.krf"))));
    helper.SetFileName(QStringLiteral("P1Scenall.krf"));
    EXPECT_TRUE(helper.Valid());
    helper.SetResourcePath(QString());
    EXPECT_TRUE(helper.Valid());
    // An explicit call opens the source again even though no value has changed, and now notices
    // that the file is missing.
    helper.OpenResourceLib();
    EXPECT_FALSE(helper.Valid());
}

TEST_F(TKVResourceHelperTest, ProjectIdLinksTheHelpersOfItsOwner)
{
    TComponent form;
    // One helper is made before the project id and one after it, as the link has to come about in
    // either order. The form owns all three components, so early is not deleted by hand.
    auto* early = new TKVResourceHelper(&form);
    early->SetFileName(QStringLiteral("P1Scen1.krf"));
    auto* projectId = new TKVProjectId(&form);
    projectId->SetProjectId(QStringLiteral("Quilo"));
    auto* late = new TKVResourceHelper(&form);
    EXPECT_EQ(early->ProjectId(), projectId);
    EXPECT_EQ(late->ProjectId(), projectId);
    EXPECT_EQ(projectId->ResourceHelpers(), (std::vector<TKVResourceHelper*> { early, late }));
    // Attaching a helper that is already linked must not list it twice, or it would be opened
    // twice and leave a stale entry when deleted.
    projectId->AttachResourceHelper(early);
    EXPECT_EQ(projectId->ResourceHelpers().size(), 2u);

    // The archive appears after the helper was opened: re-opening finds it.
    EXPECT_FALSE(early->Valid());
    MakeArchive(QStringLiteral("P1Scen1.krf"));
    projectId->ReopenResourceHelpers();
    EXPECT_TRUE(early->Valid());

    // A deleted helper takes itself off the list, so that a later ReopenResourceHelpers does not
    // reach a freed object.
    delete late;
    EXPECT_EQ(projectId->ResourceHelpers(), std::vector<TKVResourceHelper*> { early });
    delete projectId;
    // The link is cleared from the other side too; the helper outlives its project id and keeps
    // its archive open.
    EXPECT_EQ(early->ProjectId(), nullptr);
    EXPECT_TRUE(early->Valid());
}
