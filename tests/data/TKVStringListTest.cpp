// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVStringList.h"

#include "data/DataErrors.h"
#include "data/TKVIntList.h"
#include "data/TKVXmlPersistent.h"
#include "platform/TStream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts live instances, so that tests can see which list frees its objects.
class TCounted : public TKVPersistent {
    KV_DECLARE_CLASS(TCounted)

public:
    // Raised by the constructor and lowered by the destructor. Tests that check it note the count
    // at their start and compare differences, so objects living elsewhere do not matter.
    static inline int Alive = 0;
    int Value = 0;
    ~TCounted() override { --Alive; }

protected:
    TCounted() { ++Alive; }
};

const TKVClass& TCounted::StaticClass()
{
    // Value is listed as a property because comparing and copying go through the table; a change
    // to it makes two object lists unequal.
    static const TKVClass cls = TKVClass::Make<TCounted>(
        QStringLiteral("TCounted"), &TKVPersistent::StaticClass(), [] { return Create<TCounted>(); },
        TKVPropertyTable<TCounted>().Integer(QStringLiteral("Value"), &TCounted::Value));
    return cls;
}

std::unique_ptr<TCounted> Counted(int value)
{
    auto c = TKVPersistent::Create<TCounted>();
    c->Value = value;
    return c;
}

}

TEST(TKVStringListTest, AddNonEmptySkipsBlankTexts)
{
    struct Case {
        QString text;
        bool added;
    };
    // Texts of blanks, tabs and line breaks alone are skipped with index -1. One other character
    // is enough to be added, and the text is then kept with its surrounding blanks or control
    // characters.
    const Case cases[] = { { "", false }, { "   ", false }, { "\t\r\n", false }, { "a", true }, { " a ", true },
        { "\x01x\x02", true } };
    for (const Case& c : cases) {
        TKVStringList list;
        const int index = list.AddNonEmpty(c.text);
        EXPECT_EQ(index, c.added ? 0 : -1) << c.text.toStdString();
        EXPECT_EQ(list.Count(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(list[0], c.text); // stored unchanged
        }
    }
}

TEST(TKVStringListTest, EqualsIsExactAndIsEmptyFollowsTheText)
{
    TKVStringList a { "x", "Y" };
    TKVStringList b { "x", "Y" };
    TKVStringList c { "x", "y" };
    TKVStringList d { "x" };
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_FALSE(a.Equals(d));
    EXPECT_TRUE(TKVStringList().IsEmpty());
    // An entry counts even if it is blank, so a list with one empty string is not empty.
    EXPECT_FALSE(TKVStringList { "" }.IsEmpty());
    // IndexOf ignores case and finds "Y", although Equals above tells "Y" and "y" apart.
    EXPECT_EQ(a.IndexOf(QStringLiteral("y")), 1);
    EXPECT_THROW(a.Strings(2), EStringListError);
    EXPECT_THROW(a.Strings(-1), EStringListError);
}

TEST(TKVStringListTest, SortedObjectListRefusesDuplicatesAndOwnsItsObjects)
{
    const int aliveBefore = TCounted::Alive;
    {
        TKVStringObjectList list;
        list.SetSorted(true);
        list.AddObject(QStringLiteral("pear"), Counted(1));
        list.AddObject(QStringLiteral("Apple"), Counted(2));
        // Sorted lists compare without regard to case, so "PEAR" collides with "pear". The list
        // takes the object over with the call and has to free it even when it refuses the text.
        EXPECT_THROW(list.AddObject(QStringLiteral("PEAR"), Counted(3)), EStringListError);
        EXPECT_EQ(TCounted::Alive, aliveBefore + 2); // the refused object was freed
        EXPECT_EQ(list.List(), (QStringList { "Apple", "pear" }));
        // "Apple" was added second but sorts first, so index 0 removes it together with object 2,
        // and "pear" moves up with object 1.
        list.Delete(0);
        EXPECT_EQ(TCounted::Alive, aliveBefore + 1);
        EXPECT_EQ(static_cast<TCounted*>(list.Object(0))->Value, 1);
    }
    EXPECT_EQ(TCounted::Alive, aliveBefore);
}

TEST(TKVStringListTest, ObjectListAssignMakesDeepCopies)
{
    TKVStringObjectList source;
    source.AddObject(QStringLiteral("a"), Counted(1));
    source.AddObject(QStringLiteral("a"), Counted(2)); // unsorted lists keep duplicates
    TKVStringObjectList copy;
    copy.AddObject(QStringLiteral("old"), Counted(9));
    // Assign replaces the content: the entry "old" and its object go, and the copy gets objects of
    // its own.
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Object(0), source.Object(0));
    // Equality covers the objects by value, not by address, as the addresses were just shown to
    // differ.
    EXPECT_TRUE(copy.Equals(source));
    static_cast<TCounted*>(source.Object(1))->Value = 5;
    EXPECT_FALSE(copy.Equals(source));

    // A plain string list gives only its strings.
    TKVStringList plain { "p", "q" };
    copy.Assign(&plain);
    EXPECT_EQ(copy.List(), (QStringList { "p", "q" }));
    EXPECT_EQ(copy.Object(0), nullptr);
}

TEST(TKVIntListTest, FileFormatIsCountThenLittleEndianValues)
{
    TKVIntList list;
    list.Add(1);
    list.Add(-2);
    TMemoryStream stream;
    list.SaveToStream(stream);
    // The count takes 4 bytes and each value 8, low byte first. The value -2 is therefore fe
    // followed by seven ff bytes.
    const QByteArray expected = QByteArray::fromHex("02000000"
                                                    "0100000000000000"
                                                    "feffffffffffffff");
    EXPECT_EQ(stream.Bytes(), expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("values.bin"));
    list.Add(INT64_MIN);
    list.SaveToFile(file);
    TKVIntList back;
    // Gives the list a value beforehand, to show that loading replaces the content and does not
    // append to it.
    back.Add(77);
    back.LoadFromFile(file);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Values(0), 1);
    EXPECT_EQ(back.Values(1), -2);
    EXPECT_EQ(back.Values(2), INT64_MIN);
}

TEST(TKVIntListTest, DamagedFilesAreRefusedBeforeAllocating)
{
    // The count is checked against the bytes that are there. The third case announces 2 values,
    // which need 4 + 16 = 20 bytes, but holds only 12.
    const QByteArray cases[] = {
        QByteArray::fromHex("ffffff7f"), // a count far beyond the data
        QByteArray::fromHex("ffffffff"), // a negative count
        QByteArray::fromHex("020000000100000000000000"), // one value short
        QByteArray::fromHex("0200"), // a cut count
    };
    for (const QByteArray& bytes : cases) {
        TKVIntList list;
        list.Add(5);
        TMemoryStream stream(bytes);
        EXPECT_THROW(list.LoadFromStream(stream), EReadError) << bytes.toHex().toStdString();
        // The old value must survive, so the list may not be cleared until the data has proved
        // complete.
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Values(0), 5);
    }
}

TEST(TKVIntListTest, IndexErrorsSortFindAndNotifications)
{
    TKVIntList list;
    int changes = 0;
    int changing = 0;
    list.OnChange = [&](TKVIntList&) { ++changes; };
    list.OnChanging = [&](TKVIntList&) { ++changing; };
    for (int64_t v : { 5, -3, 9, 0, 5 })
        list.Add(v);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(changing, 5);
    // Between BeginUpdate and EndUpdate the notifications are held back, so sorting and deleting
    // count as one change.
    list.BeginUpdate();
    list.Sort();
    // Sorting gives -3, 0, 5, 5, 9, so this removes -3.
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 6); // one notification for the whole bracket
    EXPECT_EQ(changing, 6);
    std::vector<int64_t> values;
    for (int i = 0; i < list.Count(); ++i)
        values.push_back(list.Values(i));
    EXPECT_EQ(values, (std::vector<int64_t> { 0, 5, 5, 9 }));
    int index = -1;
    EXPECT_TRUE(list.Find(9, index));
    EXPECT_EQ(index, 3);
    // When a value is missing, index receives the place where it would be inserted: 6 belongs
    // before the 9 at index 3, and -100 at the front. This relies on the list having been sorted
    // above.
    EXPECT_FALSE(list.Find(6, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list.Find(-100, index));
    EXPECT_EQ(index, 0);
    // The list holds four values, so 4 is the first index past the end.
    for (int bad : { -1, 4 }) {
        try {
            list.Values(bad);
            ADD_FAILURE() << "no error for index " << bad;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index Error"));
        }
    }
}

TEST(TKVIntListTest, CapacityGrowsByTheStatedSteps)
{
    TKVIntList list;
    std::vector<int> seen;
    for (int i = 0; i < 120; ++i) {
        list.Add(i);
        if (seen.empty() || seen.back() != list.Capacity())
            seen.push_back(list.Capacity());
    }
    // Capacity grows by 4 up to 12, then by 16 up to 76, and from there by a quarter rounded down:
    // 76 + 19 = 95, 95 + 23 = 118, 118 + 29 = 147. The last step comes with the 119th value.
    EXPECT_EQ(seen, (std::vector<int> { 4, 8, 12, 28, 44, 60, 76, 95, 118, 147 }));
}

TEST(TKVIntListTest, ObjectListOwnsAndDeepCopies)
{
    const int aliveBefore = TCounted::Alive;
    {
        TKVIntObjectList list;
        list.AddOwned(10, Counted(1));
        list.AddOwned(20, Counted(2));
        TKVIntObjectList copy;
        copy.Assign(&list);
        // Two originals and two copies. Deleting an entry from the source later frees one object
        // and leaves the copies alone.
        EXPECT_EQ(TCounted::Alive, aliveBefore + 4);
        EXPECT_NE(copy.Objects(0), list.Objects(0));
        EXPECT_EQ(copy.Values(1), 20);
        EXPECT_EQ(static_cast<TCounted*>(copy.Objects(1))->Value, 2);
        list.Delete(0);
        EXPECT_EQ(TCounted::Alive, aliveBefore + 3);
    }
    EXPECT_EQ(TCounted::Alive, aliveBefore);
}
