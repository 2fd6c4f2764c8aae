// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the bitmap table: good rows give the fields, malformed rows are
// refused with the line named instead of producing a wrong bitmap.
#include "tools/BitmapManifest.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Feeds tab-separated tables held in string literals to BitmapManifest::Parse and checks what
// comes back. A good table yields one BitmapSpec per data row, in row order, while a malformed row
// must end in EInvalidFormat. Load is the entry point that takes a path, and a missing file there
// raises EFOpenError instead.
TEST(BitmapManifestTest, ReadsEveryColumn)
{
    // The three data rows cover the three transparency forms: a bare colour, a corner: colour and
    // a dash. The blank after the comma in the archive list must not end up in the second name.
    const QByteArray text
        = "# comment\n\n"
          "verfpot.bmp\tpot.svg\tP1Scenall.KRF, P1Scen1.KRF\t66x60\tFF00FF\t808080\tFF0000,B6B6B6\tA6A6A6\tthe pot\n"
          "scen1de.bmp\tbg.svg\tP1Scen1.KRF\t648x480\tcorner:010203\t808080\t-\t-\tbackground\n"
          "Intro.bmp\tintro.svg\tP1Scenall.KRF\t393x306\t-\t808080\t-\t-\tlogo\n";
    const std::vector<BitmapSpec> descs = BitmapManifest::Parse(text);
    // Fatal on purpose, because the checks below index descs[0] to descs[2].
    ASSERT_EQ(descs.size(), 3u);

    const BitmapSpec& pot = descs[0];
    EXPECT_EQ(pot.fileName, "verfpot.bmp");
    EXPECT_EQ(pot.svgName, "pot.svg");
    EXPECT_EQ(pot.archives, QStringList({ "P1Scenall.KRF", "P1Scen1.KRF" }));
    EXPECT_EQ(pot.width, 66);
    EXPECT_EQ(pot.height, 60);
    EXPECT_EQ(pot.transparency, BitmapSpec::Transparency::Key);
    EXPECT_EQ(pot.key, qRgb(255, 0, 255));
    // qRgb sets alpha to 255, so the parsed colours must be opaque as well as match in red, green
    // and blue.
    EXPECT_EQ(pot.exact, QList<QRgb>({ qRgb(255, 0, 0), qRgb(0xB6, 0xB6, 0xB6) }));
    EXPECT_EQ(pot.avoid, QList<QRgb>({ qRgb(0xA6, 0xA6, 0xA6) }));
    EXPECT_EQ(pot.notes, "the pot");

    EXPECT_EQ(descs[1].transparency, BitmapSpec::Transparency::UniqueCorner);
    EXPECT_EQ(descs[1].key, qRgb(1, 2, 3));
    EXPECT_TRUE(descs[1].exact.isEmpty());
    EXPECT_EQ(descs[2].transparency, BitmapSpec::Transparency::None);
}

TEST(BitmapManifestTest, RefusesMalformedRows)
{
    struct Case {
        const char* what;
        QByteArray row;
    };
    // The valid pattern; apart from the last case, each row below departs from it in what its
    // label says.
    const QByteArray good = "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00FF\t808080\t-\t-\tnote";
    const Case cases[] = {
        { "too few fields", "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00FF\t808080\t-\t-" },
        { "size without x", "a.bmp\ta.svg\tP1Scenall.KRF\t10\tFF00FF\t808080\t-\t-\tn" },
        { "zero width", "a.bmp\ta.svg\tP1Scenall.KRF\t0x10\tFF00FF\t808080\t-\t-\tn" },
        { "negative height", "a.bmp\ta.svg\tP1Scenall.KRF\t10x-4\tFF00FF\t808080\t-\t-\tn" },
        { "huge size", "a.bmp\ta.svg\tP1Scenall.KRF\t100000x10\tFF00FF\t808080\t-\t-\tn" },
        { "short colour", "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00F\t808080\t-\t-\tn" },
        { "not hex", "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00FF\tGGGGGG\t-\t-\tn" },
        { "no archive", "a.bmp\ta.svg\t\t10x10\tFF00FF\t808080\t-\t-\tn" },
        { "folder in name", "a.bmp\t../a.svg\tP1Scenall.KRF\t10x10\tFF00FF\t808080\t-\t-\tn" },
        { "exact colour avoided", "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00FF\t808080\tFF0000\tFF0000\tn" },
        { "exact colour is the key", "a.bmp\ta.svg\tP1Scenall.KRF\t10x10\tFF00FF\t808080\tFF00FF\t-\tn" },
        { "same file twice", good + "\n" + QByteArray(good).replace("a.bmp", "A.BMP") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            BitmapManifest::Parse("# header\n" + c.row + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidFormat& error) {
            EXPECT_TRUE(error.Message().contains("line ")) << qPrintable(error.Message());
        }
    }
}

TEST(BitmapManifestTest, MissingFileIsAnOpenError)
{
    EXPECT_THROW(BitmapManifest::Load(QStringLiteral(QUILO_BUILD_DIR "/no/such/manifest.tsv")), EFOpenError);
}

} // namespace
