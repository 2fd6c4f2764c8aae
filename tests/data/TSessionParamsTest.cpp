// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TSessionParams.h"

#include "data/PersistentClasses.h"
#include "data/TActionParams.h"
#include "data/TKVCollSettings.h"
#include "data/TKVCollection.h"
#include "platform/TStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>

namespace {

using Scenarios = TKVSessionParams::TKVScenarios;

// ORs one bit per number, so order and repeats in the list do not matter and an empty list gives
// 0, the set without activities.
Scenarios SetOf(std::initializer_list<int> numbers)
{
    Scenarios s = 0;
    for (int n : numbers)
        s |= TKVSessionParams::Bit(n);
    return s;
}

// Leaves the object as created: the paint colour switches are off until SetDefaults or a load
// turns some on. Tests that need the default options call SetDefaults themselves.
std::unique_ptr<TSessionParams> NewParams()
{
    return TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
}

// A file that cannot be opened reads as an empty array, so a check that the bytes start with or
// contain some text fails for a missing file too.
QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and a failure leaves this helper, not the test that
// called it. The QFile destructor flushes and closes on return, so the caller can load the file at
// once.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}

TEST(TSessionParamsTest, OptionsFileHasTheFixedShape)
{
    QTemporaryDir dir;
    auto params = NewParams();
    params->SetDefaults();
    params->opt_askchild = true;
    params->Scenarios = SetOf({ 1, 2, 5 });
    params->DataSettings->ExcludedItems->Add(QStringLiteral("cat"));
    // Both accented letters exist in ISO-8859-1, so this name can be stored in the declared
    // encoding and must come back unchanged.
    params->DataSettings->ExcludedItems->Add(QStringLiteral("d\u00e9j\u00e0 vu"));
    // CurrentItem and UseRandomItems get values of their own here, so that their absence from the
    // file below shows they are left out on purpose and not because they were still unset.
    params->DataSettings->CurrentItem = QStringLiteral("dog");
    params->DataSettings->UseRandomItems = true;
    params->SaveOptions(dir.path(), QStringLiteral("lesson.ksf"));

    const QByteArray bytes = ReadFile(dir.filePath(QStringLiteral("lesson.ksf")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The last entry is the UTF-8 byte order mark, which would contradict the ISO-8859-1
    // declaration.
    for (const char* absent : { "CurrentItem", "UseRandomItems", "ApplyExcludes", "PendingPicture", "\xef\xbb\xbf" })
        EXPECT_FALSE(bytes.contains(absent)) << absent;

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Settings");
    QStringList attributes;
    for (pugi::xml_attribute a : root.attributes())
        attributes << QString::fromUtf8(a.name()) + QLatin1Char('=') + QString::fromUtf8(a.value());
    // The comparison below is between ordered lists, so adding, dropping or moving an attribute
    // fails the test. Scenarios is written as bracketed numbers in ascending order, not as the
    // value of the bit set.
    QStringList expected { "DataApplName=Quilo", "Scenarios=[1,2,5]" };
    const char* names[] = { "color1", "color2", "color3", "color4", "color5", "color6", "color7", "color8", "color9",
        "color10", "opt_picturecolors", "opt_mirror", "opt_zoom", "opt_score", "opt3_strict", "optpuzz_3x4",
        "optpuzz_4x4", "optpuzz_4x5", "optpuzz_5x5", "opt_askchild" };
    for (const char* name : names)
        expected << QString::fromLatin1(name) + QLatin1Char('=') + params->GetPropertyValue(QString::fromLatin1(name));
    EXPECT_EQ(attributes, expected);
    // The expected list takes its values from GetPropertyValue itself, so a wrong spelling there
    // would pass unnoticed. These two checks pin the text to "True" and "False".
    EXPECT_EQ(params->GetPropertyValue(QStringLiteral("opt_mirror")), QStringLiteral("False"));
    EXPECT_EQ(params->GetPropertyValue(QStringLiteral("color1")), QStringLiteral("True"));

    QStringList children;
    for (pugi::xml_node c : root.children())
        children << QString::fromUtf8(c.name());
    EXPECT_EQ(children, QStringList { "DataSettings" });
    pugi::xml_node excluded = root.child("DataSettings").child("ExcludedItems");
    QStringList sections;
    for (pugi::xml_node c : excluded.children()) {
        // With its default options pugixml keeps CDATA as separate nodes and drops text that is
        // only white space, so indentation adds no children and each excluded name must be a CDATA
        // section of its own.
        EXPECT_EQ(c.type(), pugi::node_cdata);
        sections << QString::fromUtf8(c.value());
    }
    EXPECT_EQ(sections, (QStringList { "cat", "d\u00e9j\u00e0 vu" }));

    // Read back into a fresh object: equal in everything the file carries.
    auto back = NewParams();
    back->LoadFromFile(dir.filePath(QStringLiteral("lesson.ksf")));
    // These two are not in the file, so the loaded object cannot have them. Resetting them limits
    // the comparison to what was saved.
    params->DataSettings->CurrentItem.clear();
    params->DataSettings->UseRandomItems = false;
    EXPECT_TRUE(back->IsEqual(*params));
}

// The shipped file holds the default options with every activity taking
// part, so a new user can start at once; new options have no activity.
TEST(TSessionParamsTest, EmptyScenariosAndDefaultFile)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.ksf"));
    auto defaults = NewParams();
    defaults->SetDefaults();
    defaults->SaveToFile(empty);
    EXPECT_TRUE(ReadFile(empty).contains("Scenarios=\"[]\""));

    const QString file = dir.filePath(QStringLiteral("default.ksf"));
    TSessionParams::WriteDefaultOptionsFile(file);
    EXPECT_TRUE(ReadFile(file).contains("Scenarios=\"[1,2,3,4,5,6,7,8]\""));
    auto back = NewParams();
    back->Scenarios = SetOf({ 4 });
    back->LoadFromFile(file);
    EXPECT_EQ(back->CountAllowed(), 8);
    // The defaults have an empty set while the file lists all eight activities. Clearing it
    // removes that intended difference, and every other option must then match.
    back->Scenarios = 0;
    EXPECT_TRUE(back->IsEqual(*defaults));
    // IsEqual would also hold if both objects had the same wrong defaults, so a sample of switches
    // is checked against fixed values, first those that are on and then those that are off.
    for (bool* b : { &defaults->color1, &defaults->color5, &defaults->opt_picturecolors, &defaults->opt_zoom,
             &defaults->opt_score, &defaults->opt3_strict, &defaults->optpuzz_3x4 })
        EXPECT_TRUE(*b);
    for (bool* b : { &defaults->color6, &defaults->color10, &defaults->opt_mirror, &defaults->optpuzz_4x4,
             &defaults->optpuzz_5x5, &defaults->opt_askchild })
        EXPECT_FALSE(*b);
}

// Loading is all or nothing. Several of the files have a valid color1="True" ahead of the error; a
// loader that assigned values while parsing would leave that switch on and fail the comparison
// with the copy.
TEST(TSessionParamsTest, BadOptionsFilesLeaveTheOptionsUnchanged)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The prefixed root is refused although its local name is Settings. In the "too large" row the
    // padding alone is MaxFileSize bytes, so the declaration and tags push the file over the
    // limit.
    const Case cases[] = {
        { "malformed", decl + "<Settings color1=\"True\"" },
        { "wrong root", decl + "<Options color1=\"True\"/>" },
        { "prefixed root", decl + "<q:Settings xmlns:q=\"x\"/>" },
        { "not a Boolean", decl + "<Settings color1=\"True\" color2=\"maybe\"/>" },
        { "activity out of range", decl + "<Settings color1=\"True\" Scenarios=\"[1,25]\"/>" },
        { "activity not a number", decl + "<Settings Scenarios=\"[1,two]\"/>" },
        { "unknown element", decl + "<Settings color1=\"True\"><Extra/></Settings>" },
        { "too large", decl + "<Settings>" + QByteArray(TSessionParams::MaxFileSize, ' ') + "</Settings>" },
        { "empty", QByteArray() },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        auto params = NewParams();
        // Values that differ from a new object make a loader that resets the options before
        // failing show up as well, not just one that applies half a file.
        params->Scenarios = SetOf({ 2, 3 });
        params->DataSettings->ExcludedItems->Add(QStringLiteral("kept"));
        auto before = TKVPersistent::CreateCopy<TSessionParams>(*params, TSessionParams::DefaultApplName);
        // The same name serves every case; opening with WriteOnly truncates, so nothing of a
        // longer earlier file remains.
        const QString file = dir.filePath(QStringLiteral("bad.ksf"));
        WriteFile(file, c.bytes);
        EXPECT_THROW(params->LoadFromFile(file), Exception) << c.what;
        EXPECT_TRUE(params->IsEqual(*before)) << c.what;
    }
    auto params = NewParams();
    EXPECT_THROW(params->LoadFromFile(dir.filePath(QStringLiteral("missing.ksf"))), EFOpenError);
}

// Loading is lenient about names: Colour99 is skipped, while opt_MIRROR="true" sets opt_mirror, so
// case matters in neither name nor value. Another DataApplName makes IsOwnData false but does not
// stop the load, and the excluded names are kept even when they belong to other data.
TEST(TSessionParamsTest, UnknownAttributesAndForeignDataAreAccepted)
{
    auto params = NewParams();
    params->LoadFromBytes(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<Settings DataApplName=\"Other\" Scenarios=\"[3]\" Colour99=\"True\" opt_MIRROR=\"true\">"
        "<DataSettings CurrentItem=\"x\"><ExcludedItems><![CDATA[nowhere]]></ExcludedItems></DataSettings>"
        "</Settings>");
    EXPECT_TRUE(params->opt_mirror);
    EXPECT_EQ(params->Scenarios, SetOf({ 3 }));
    EXPECT_FALSE(params->IsOwnData());
    EXPECT_EQ(params->DataSettings->ExcludedItems->List(), QStringList { "nowhere" });
}

// A file no teacher could have made on the options form (too few paint
// colours, no puzzle size) is repaired as it is read: colouring always has two
// colours to choose from and a puzzle at least one size.
TEST(TSessionParamsTest, LoadedOptionsKeepTwoPaintColoursAndOnePuzzleSize)
{
    struct Case {
        const char* attributes;
        std::set<int> colours;
        bool smallestPuzzle;
    };
    // Missing colours are filled from the lowest number that is off: none gives 1 and 2, and 7
    // alone gets 1. With color1 on, 2 is added, and 3 with 9 is already enough. The 3x4 size is
    // switched on only when no size is set, so 5x5 or 4x4 alone leaves it off.
    const Case cases[] = {
        { "", { 1, 2 }, true },
        { "color7=\"True\"", { 1, 7 }, true },
        { "color1=\"True\" optpuzz_5x5=\"True\"", { 1, 2 }, false },
        { "color3=\"True\" color9=\"True\" optpuzz_4x4=\"True\"", { 3, 9 }, false },
    };
    for (const Case& c : cases) {
        auto params = NewParams();
        params->LoadFromBytes(QByteArray("<?xml version=\"1.0\"?><Settings ") + c.attributes + "/>");
        std::set<int> on;
        for (int n = 1; n <= TSessionParams::PaintColourCount; ++n)
            if (params->ColorSwitch(n))
                on.insert(n);
        EXPECT_EQ(on, c.colours) << c.attributes;
        EXPECT_EQ(params->optpuzz_3x4, c.smallestPuzzle) << c.attributes;
    }
}

TEST(TSessionParamsTest, ColourSwitchesAreReadAndSetByNumber)
{
    auto params = NewParams();
    params->SetColorSwitch(4, true);
    params->SetColorSwitch(10, true);
    // Numbers outside 1 to 10 are ignored when set and read as false, so callers may pass them
    // without changing a neighbouring switch.
    params->SetColorSwitch(11, true);
    params->SetColorSwitch(0, true);
    EXPECT_TRUE(params->color4);
    EXPECT_TRUE(params->color10);
    for (int n : { 0, 1, 3, 5, 9, 11 })
        EXPECT_FALSE(params->ColorSwitch(n)) << n;
    EXPECT_TRUE(params->ColorSwitch(4));
    EXPECT_TRUE(params->ColorSwitch(10));
}

TEST(TSessionParamsTest, AFailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep.ksf"));
    auto params = NewParams();
    params->SaveToFile(file);
    const QByteArray before = ReadFile(file);
    params->DataSettings->ExcludedItems->Add(QStringLiteral("\u20ac-sign")); // not writable in ISO-8859-1
    // The euro sign has no code in ISO-8859-1, so the save fails on the text itself. Opening the
    // target for writing before the text was known to be encodable would already have emptied it.
    EXPECT_THROW(params->SaveToFile(file), EKVXmlException);
    EXPECT_EQ(ReadFile(file), before);
    auto plain = NewParams();
    // Saving does not create missing folders; it reports them as an open error.
    EXPECT_THROW(plain->SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.ksf"))), EFOpenError);
}

TEST(TSessionParamsTest, CountAllowedCountsKnownActivitiesOnly)
{
    struct Case {
        Scenarios set;
        int allowed;
    };
    // Bits such as 0, 9 and 20 can be present in the set, but only 1 to 8 count: 1 to 9 together
    // give 8, and { 0, 9, 20 } gives 0.
    const Case cases[] = { { 0, 0 }, { SetOf({ 0 }), 0 }, { SetOf({ 1 }), 1 }, { SetOf({ 1, 8 }), 2 },
        { SetOf({ 0, 9, 20 }), 0 }, { SetOf({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }), 8 } };
    for (const Case& c : cases) {
        auto params = NewParams();
        params->Scenarios = c.set;
        EXPECT_EQ(params->CountAllowed(), c.allowed) << c.set;
        // With nothing to choose from, drawing returns 0, which is no activity number, so a caller
        // has to test for it before using the result.
        if (c.allowed == 0) {
            EXPECT_EQ(params->DrawNextScenario(), 0) << c.set;
        }
    }
}

// A round is k draws, k being the number of allowed activities. For { 0, 4, 6, 15 } k is 2 and
// only 4 and 6 may appear; if the first round is 4, 6, the next cannot start with 6 and must be 4,
// 6 again.
TEST(TSessionParamsTest, DrawsPlayEveryActivityOncePerRound)
{
    const std::vector<int> sets[] = { { 3 }, { 1, 2, 3 }, { 2, 7 }, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 0, 4, 6, 15 } };
    for (const auto& set : sets) {
        Scenarios scenarios = 0;
        for (int n : set)
            scenarios |= TKVSessionParams::Bit(n);
        auto params = NewParams();
        params->Scenarios = scenarios;
        const int k = params->CountAllowed();
        const Scenarios allowed = scenarios & SetOf({ 1, 2, 3, 4, 5, 6, 7, 8 });
        for (uint32_t seed = 0; seed < 200; ++seed) {
            // Resetting drops what the previous seed left of its choice, so the first k draws
            // after it form a whole round and the result depends on this seed alone.
            params->ResetChoice();
            params->Random().Seed(seed);
            int previous = 0;
            for (int round = 0; round < 4; ++round) {
                Scenarios seen = 0;
                for (int i = 0; i < k; ++i) {
                    const int drawn = params->DrawNextScenario();
                    ASSERT_TRUE(allowed & TKVSessionParams::Bit(drawn)) << drawn;
                    ASSERT_FALSE(seen & TKVSessionParams::Bit(drawn)) << "repeat within a round, seed " << seed;
                    // The rule applies between rounds, so the first draw of all is free. With a
                    // single activity a repeat cannot be avoided, hence k > 1.
                    if (i == 0 && round > 0 && k > 1) {
                        ASSERT_NE(drawn, previous) << "round started with the last activity, seed " << seed;
                    }
                    seen |= TKVSessionParams::Bit(drawn);
                    previous = drawn;
                }
                ASSERT_EQ(seen, allowed);
            }
        }
    }
}

TEST(TSessionParamsTest, DrawsReachEveryOrder)
{
    auto params = NewParams();
    params->Scenarios = SetOf({ 1, 2, 3 });
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        params->ResetChoice();
        params->Random().Seed(seed);
        // A braced list is evaluated from left to right, so the vector holds the draws in the
        // order they were made; as function arguments their order would be unspecified. Three
        // activities have 3! = 6 orders, and the fixed seeds make the outcome repeatable.
        orders.insert({ params->DrawNextScenario(), params->DrawNextScenario(), params->DrawNextScenario() });
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(TKVCollectionTest, FindUsableItemAndSettings)
{
    auto coll = TKVPersistent::Create<TKVCollection>();
    for (const char* name : { "a", "b", "c", "d" })
        coll->AddItem(QString::fromLatin1(name), TKVPersistent::Create<TKVCollItem>());
    coll->SetExcluded(0, true);
    coll->SetExcluded(2, true);
    // Excluding the same item twice must count once, which keeps the count at 2.
    coll->SetExcluded(2, true);
    EXPECT_EQ(coll->ExcludedCount(), 2);

    struct Case {
        bool apply;
        int start;
        bool found;
        int index;
    };
    // Items 0 and 2 are excluded. The search includes its start and moves forward: 0 gives 1, 2
    // gives 3, and 3 stays. A start outside the list still works, -5 giving 1 and 99 giving 3.
    // Without ApplyExcludes the start itself is returned, excluded or not.
    const Case cases[] = { { true, 0, true, 1 }, { true, 2, true, 3 }, { true, 3, true, 3 }, { true, -5, true, 1 },
        { true, 99, true, 3 }, { false, 0, true, 0 }, { false, 2, true, 2 } };
    for (const Case& c : cases) {
        coll->ApplyExcludes = c.apply;
        int index = -1;
        EXPECT_EQ(coll->FindUsableItem(c.start, index), c.found);
        EXPECT_EQ(index, c.index) << c.apply << " " << c.start;
    }
    coll->ApplyExcludes = true;
    coll->ExcludeAll();
    // A failed search must leave the caller's index alone, so 42 has to survive.
    int index = 42;
    EXPECT_FALSE(coll->FindUsableItem(0, index));
    EXPECT_EQ(index, 42);

    auto settings = TKVPersistent::Create<TKVCollSettings>();
    settings->CurrentItem = QStringLiteral("gone");
    settings->ApplyExcludes = true;
    settings->ExcludedItems->Add(QStringLiteral("A"));
    settings->ExcludedItems->Add(QStringLiteral("b"));
    settings->ExcludedItems->Add(QStringLiteral("nowhere"));
    coll->CurrentIndex = 3;
    coll->ExcludeNone();
    // With excludes off, the unknown name "gone" falls back to item 0, although "A" then becomes
    // excluded. Had the new flags been applied first, a and b would be skipped and the index would
    // be 2.
    coll->ApplyExcludes = false;
    coll->SetSettings(*settings);
    EXPECT_EQ(coll->CurrentIndex, 0); // found with the flags as they were
    EXPECT_EQ(coll->ExcludedCount(), 2);
    EXPECT_TRUE(coll->IsItemExcluded(0));
    EXPECT_TRUE(coll->IsItemExcluded(1));

    // Names match regardless of case, so "C" selects item 2. What GetSettings returns afterwards
    // is the collection's own spelling, "c", and the unknown name "nowhere" is gone from the
    // excluded list.
    settings->CurrentItem = QStringLiteral("C");
    coll->SetSettings(*settings);
    EXPECT_EQ(coll->CurrentIndex, 2);
    auto out = TKVPersistent::Create<TKVCollSettings>();
    coll->GetSettings(*out);
    EXPECT_EQ(out->CurrentItem, QStringLiteral("c"));
    EXPECT_TRUE(out->ApplyExcludes);
    EXPECT_EQ(out->ExcludedItems->List(), (QStringList { "a", "b" }));
    EXPECT_THROW(coll->ItemByName(QStringLiteral("zz")), EStringListError);
    EXPECT_EQ(coll->ItemByName(QStringLiteral("D")), coll->Item(3));

    auto empty = TKVPersistent::Create<TKVCollection>();
    // The object still holds "c" and two excluded names from the call above, so an empty
    // collection has to clear them rather than leave them untouched.
    empty->GetSettings(*out);
    EXPECT_EQ(out->CurrentItem, QString());
    EXPECT_TRUE(out->ExcludedItems->List().isEmpty());
}

// The fields get values that differ from a new object, including a negative number. The closing
// IsDefault check rules out that the two objects are equal merely because nothing was stored.
TEST(TActionParamsTest, RoundTripThroughXml)
{
    RegisterPersistentClasses();
    auto action = TKVPersistent::Create<TActionParams>();
    action->Scenario = 6;
    action->Niveau = -2;
    action->data_checked = true;
    action->CurrPictureName = QStringLiteral("olifant");
    TMemoryStream stream;
    action->SaveToStream(stream, QString(), QStringLiteral("Action"));
    auto back = TKVPersistent::Create<TActionParams>();
    // The stream is not rewound between saving and loading, so the two methods have to deal with
    // its position themselves. Both are given the same name, "Action".
    back->LoadFromXmlStream(stream, QString(), QStringLiteral("Action"));
    EXPECT_TRUE(back->IsEqual(*action));
    EXPECT_FALSE(back->IsDefault());
}
