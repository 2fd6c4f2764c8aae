// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/DataBuild.h"

#include "data/TDataSecrets.h"
#include "data/TKVCipher.h"
#include "data/TKVDictionary.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "data/TKVXmlDom.h"
#include "data/TKVZipArchive.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/Exception.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Builds the whole program folder once from the shipped sources and reads every
// file back with the program's own loaders.
class DataBuildTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so all tests share one build.
    // They must only read from the folder, or the outcome would depend on their order.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        ASSERT_TRUE(folder->isValid());
        DataBuild(QStringLiteral(QUILO_SOURCE_DIR "/assets"), folder->path()).Run();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory and the built files from disk.
        delete folder;
        folder = nullptr;
    }
    static QString Path(const QString& name) { return QDir(folder->path()).filePath(name); }
    // The drawings the pictures are made from.
    static QStringList PictureSources()
    {
        // Gives bare file names read from the source folder, not from the build, so the tests can
        // hold the built data against an independent list.
        return QDir(QStringLiteral(QUILO_SOURCE_DIR "/assets/pictures"))
            .entryList({ QStringLiteral("*.svg") }, QDir::Files);
    }

    // A pointer, so that the directory is created and removed with the suite and not during static
    // initialisation and program exit.
    static QTemporaryDir* folder;
};

QTemporaryDir* DataBuildTest::folder = nullptr;

TEST_F(DataBuildTest, MakesEveryRequiredFile)
{
    QStringList required { "P1Scenall.KRF" };
    // Expands to P1Scen1.KRF up to P1Scen8.KRF.
    for (int n = 1; n <= 8; ++n)
        required << QStringLiteral("P1Scen%1.KRF").arg(n);
    required << "P1Sound.KRF"
             << "Splash.KAF"
             << "Quilo.MLD"
             << "Rizeve.mld"
             << "Data/Pictures.zip"
             << "Files/default.ksf";
    for (const QString& name : required)
        EXPECT_TRUE(QFile::exists(Path(name))) << name.toStdString();
}

TEST_F(DataBuildTest, ResourceArchivesHandOutTheirBitmaps)
{
    // The spelling differs from the built files on purpose to the lookup: "P1scen8.krf" must find
    // P1Scen8.KRF, so opening an archive may not depend on case.
    const struct {
        const char* archive;
        const char* bitmap;
    } cases[] = {
        { "P1Scenall.krf", "wachtmuis.bmp" },
        { "P1Scenall.krf", "beertje.bmp" },
        { "P1Scen1.krf", "scen1de.bmp" },
        { "P1Scen6.krf", "matrijs4.bmp" },
        { "P1scen8.krf", "kangoeroe2.bmp" },
    };
    // The start folder is static state of TKVProjectId, and it is set before the helpers look for
    // archives. The slash is added because QTemporaryDir::path() returns the path without one.
    TKVProjectId::SetStartFolder(folder->path() + "/");
    TComponent owner;
    // Handed to owner and not deleted here. Both exist before the loop and so outlive the helpers
    // that point to the project id.
    auto* projectId = new TKVProjectId(&owner);
    for (const auto& c : cases) {
        TKVResourceHelper helper;
        helper.SetProjectId(projectId);
        helper.SetFileName(c.archive);
        ASSERT_TRUE(helper.Valid()) << c.archive;
        const auto bitmap = helper.CreateResourceObject(c.bitmap);
        ASSERT_TRUE(bitmap) << c.bitmap;
        EXPECT_GT(bitmap->Width(), 0);
    }
}

TEST_F(DataBuildTest, PicturesLoadWithTheProgramsPassword)
{
    auto pictures = TKVPersistent::Create<TQuiloFiles>();
    pictures->LoadFromArchive(
        TQuiloFiles::lfPictures, Path("Data/Pictures.zip"), TDataSecrets::Defaults().PicturePassword());
    // Problems with single pictures are collected in a list, so an load that returns normally
    // still has to be checked here.
    EXPECT_TRUE(pictures->LoadErrors().isEmpty()) << pictures->LoadErrors().join('\n').toStdString();
    const QStringList sources = PictureSources();
    // A lower bound on the sources themselves; without it an empty source folder and an empty
    // archive would agree.
    EXPECT_GE(sources.size(), 60) << "a school year's worth of pictures";
    EXPECT_EQ(pictures->ItemCount(), sources.size());
    // Pictures are looked up by name without extension. completeBaseName drops only the last
    // suffix, so "a.b.svg" would be sought as "a.b".
    for (const QString& file : sources)
        EXPECT_NE(pictures->FileByName(QFileInfo(file).completeBaseName()), nullptr) << file.toStdString();
}

// The picture list shows every shipped picture by its name in the chosen language.
TEST_F(DataBuildTest, EveryPictureHasANameInEachLanguage)
{
    TKVDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromFile(Path("Quilo.MLD"))) << dictionary.ErrorText().toStdString();
    const QStringList sources = PictureSources();
    // mid(1) skips the first entry, which stands for the source text and not for a translation.
    for (const QString& language : dictionary.Languages().mid(1)) {
        dictionary.SelectLanguage(language);
        for (const QString& file : sources) {
            const QString name = QFileInfo(file).completeBaseName();
            // Translate hands back its argument when there is no translation, so an equal result
            // counts as missing. A picture whose proper name in some language equals its file name
            // would therefore fail too and needs a different file name.
            EXPECT_NE(dictionary.Translate(name), name) << language.toStdString() << ": " << name.toStdString();
        }
    }
}

TEST_F(DataBuildTest, SoundEntriesDecipherWithTheSoundPassphrase)
{
    TKVZipArchive archive;
    archive.Open(Path("P1Sound.KRF"));
    TKVCipher cipher;
    // The key is derived once and then serves every entry; it must be in place before the first
    // DecryptBytes.
    cipher.DeriveKey(TDataSecrets::Defaults().SoundPassphrase());
    for (const char* name : { "SoundOn.kof", "G01.kof", "F01.kof" }) {
        const int index = archive.FindEntry(name);
        // A missing entry gives a negative index, which must be caught before it is used for
        // extraction.
        ASSERT_GE(index, 0) << name;
        const QByteArray plain = cipher.DecryptBytes(archive.ExtractToBytes(index));
        // WAV files open with the tag RIFF, so this shows that the passphrase fits without
        // comparing whole sounds.
        EXPECT_TRUE(plain.startsWith("RIFF")) << name;
    }
}

TEST_F(DataBuildTest, SplashSequenceDeciphersToItsDocument)
{
    TKVZipArchive archive;
    archive.Open(Path("Splash.KAF"));
    const int index = archive.FindEntry("splash.kas");
    ASSERT_GE(index, 0);
    TKVCipher cipher;
    cipher.DeriveKey(TDataSecrets::Defaults().SplashPassword());
    TKVXmlDom dom;
    // Only the document is deciphered here. Its frames refer to pictures by entry name in the same
    // archive, which is why the archive stays in use in the loop below.
    dom.LoadFromBytes(cipher.DecryptBytes(archive.ExtractToBytes(index)), QString(), "Data");
    const pugi::xml_node frames = dom.Root().child("AnimationData");
    int count = 0;
    for (pugi::xml_node frame : frames.children("TKVFrameBitmap")) {
        EXPECT_GE(archive.FindEntry(QString::fromUtf8(frame.attribute("Filename").value())), 0);
        ++count;
    }
    // as_int gives 0 for a missing attribute, so a document that has frames but does not state
    // their number fails.
    EXPECT_EQ(count, dom.Root().attribute("NumberOffFrames").as_int());
}

TEST_F(DataBuildTest, DictionariesAndOptionsLoad)
{
    for (const char* name : { "Quilo.MLD", "Rizeve.mld" }) {
        TKVDictionary dictionary;
        ASSERT_TRUE(dictionary.LoadFromFile(Path(name))) << dictionary.ErrorText().toStdString();
        // Pins the order of the languages as well as their names; both dictionaries must offer the
        // same list.
        EXPECT_EQ(dictionary.Languages().mid(1),
            QStringList({ "Nederlands", QStringLiteral("fran\u00e7ais"), "English", "Deutsch",
                QStringLiteral("espa\u00f1ol"), "italiano", QStringLiteral("portugu\u00eas") }));
        // Translate depends on the language selected last, so switching on the same object must
        // change the answer from "Annuleren" to "Abbrechen".
        dictionary.SelectLanguage("Nederlands");
        EXPECT_EQ(dictionary.Translate("Cancel"), "Annuleren");
        dictionary.SelectLanguage("Deutsch");
        EXPECT_EQ(dictionary.Translate("Cancel"), "Abbrechen");
    }
    auto options = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    options->LoadFromFile(Path("Files/default.ksf"));
    EXPECT_EQ(options->CountAllowed(), 8) << "every activity takes part";
    auto defaults = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    defaults->SetDefaults();
    // The scenarios are copied over first, so that IsEqual compares the other settings with the
    // built-in defaults and the shipped file may choose its own scenarios.
    defaults->Scenarios = options->Scenarios;
    EXPECT_TRUE(options->IsEqual(*defaults));
}

// Each language has its own PO file; the build merges them in the order of
// LINGUAS, leaves untranslated and fuzzy messages empty (the program then
// shows the text itself), and refuses a text that two contexts translate
// differently or a file that is not valid PO.
class DictionarySourcesTest : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates an existing file, so a later call replaces the content. The
    // file is closed on return, which puts the bytes on disk before the sources are read.
    void Write(const char* name, const QByteArray& body)
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    // The message with the empty msgid is the PO header. Its X-Quilo-Language-Name field supplies
    // the column title, so code "de" with "Deutsch" gives a column "Deutsch". The blank line at
    // the end separates the header from the messages.
    void WritePo(const char* code, const char* language, const QByteArray& messages)
    {
        Write((QByteArray(code) + ".po").constData(),
            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"X-Quilo-Language-Name: "
                + QByteArray(language) + "\\n\"\n\n" + messages);
    }
    QTemporaryDir folder;
};

TEST_F(DictionarySourcesTest, LanguagesMergeInTheirListedOrder)
{
    // German is listed first although its file is written last, so the column order can only come
    // from this list. The comment line must be skipped.
    Write("LINGUAS", "# shipped\nde\nnl\n");
    // "OK" occurs in two contexts with the same translation, which is allowed and must give one
    // row.
    WritePo("nl", "Nederlands",
        "msgctxt \"menu\"\nmsgid \"OK\"\nmsgstr \"OK\"\n\n"
        "msgctxt \"dialog\"\nmsgid \"OK\"\nmsgstr \"OK\"\n\n"
        "msgid \"Start\"\nmsgstr \"Begin\"\n\n"
        "#, fuzzy\nmsgid \"Stop\"\nmsgstr \"Stoppen\"\n");
    WritePo("de", "Deutsch", "msgid \"Start\"\nmsgstr \"Anfangen\"\n\nmsgid \"Menu\"\nmsgstr \"\"\n");
    const TKVDictionary::Table merged = DataBuild::ReadDictionarySources(folder.path());
    EXPECT_EQ(merged.languages, QStringList({ "Source", "Deutsch", "Nederlands" }));
    ASSERT_EQ(merged.rows.size(), 4u);
    // Rows follow the first appearance of a text, going through the files in listed order: German
    // brings Start and Menu, then Dutch adds OK and Stop. Start already has a row, so Dutch only
    // fills its third column.
    EXPECT_EQ(merged.rows[0], QStringList({ "Start", "Anfangen", "Begin" }));
    EXPECT_EQ(merged.rows[1], QStringList({ "Menu", "", "" }));
    EXPECT_EQ(merged.rows[2], QStringList({ "OK", "", "OK" }));
    EXPECT_EQ(merged.rows[3], QStringList({ "Stop", "", "" })) << "a fuzzy translation is not used";
}

TEST_F(DictionarySourcesTest, BadSourcesAreRefused)
{
    // The fixture folder is shared by all cases, but each one rewrites LINGUAS and nl.po. No fr.po
    // is ever written, which is what the third case relies on.
    const struct {
        const char* name;
        const char* linguas;
        const char* messages;
    } cases[] = {
        { "two contexts disagree", "nl\n",
            "msgctxt \"a\"\nmsgid \"Start\"\nmsgstr \"Begin\"\n\nmsgctxt \"b\"\nmsgid \"Start\"\nmsgstr "
            "\"Starten\"\n" },
        { "not PO", "nl\n", "msgid \"Start\"\nmsgstr Begin\n" },
        { "a listed language has no file", "nl\nfr\n", "" },
        { "no language listed", "# none\n", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("LINGUAS", c.linguas);
        WritePo("nl", "Nederlands", c.messages);
        // EXPECT_THROW also accepts derived types, so the cases may differ in the exact exception.
        EXPECT_THROW(DataBuild::ReadDictionarySources(folder.path()), Exception);
    }
    // Written directly, because WritePo would add the header that has to be absent here.
    Write("LINGUAS", "nl\n");
    Write("nl.po", "msgid \"Start\"\nmsgstr \"Begin\"\n");
    EXPECT_THROW(DataBuild::ReadDictionarySources(folder.path()), EInvalidFormat) << "the header names no language";
}
