// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataErrors.h"
#include "data/TActionParams.h"
#include "data/TDataSettings.h"
#include "data/TKVStringList.h"
#include "data/TKVXmlPersistent.h"
#include "data/TSessionParams.h"

#include <gtest/gtest.h>

namespace {

// Exercises the property tables through which persistent objects are read, set, compared and
// copied by property name. Each test class builds one class record holding its name, its parent, a
// factory and a table of member pointers, and the tests reach the members through that table.
// Objects come from Create, which also fills the embedded ones, so a class with a property of an
// unhandled kind fails there. Texts that do not convert raise EConvertError, while faults tied to
// a property raise EKVPropException with a fixed message layout.
class TTestNested : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TTestNested)

public:
    // Starts at a value other than zero, so that an object made through the class record shows
    // that this initialiser ran.
    int Value = 7;

protected:
    TTestNested() = default;
};

const TKVClass& TTestNested::StaticClass()
{
    // Built on the first call and kept, so the record has one address; the tests compare classes
    // by that address.
    static const TKVClass cls = TKVClass::Make<TTestNested>(
        QStringLiteral("TTestNested"), &TKVXmlPersistent::StaticClass(), [] { return Create<TTestNested>(); },
        TKVPropertyTable<TTestNested>().Integer(QStringLiteral("Value"), &TTestNested::Value));
    return cls;
}

// One property of every kind the persistence handles, with and without
// declared defaults.
class TTestObject : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TTestObject)

public:
    // Agrees with the default declared in the table. Fields with a declared default must start at
    // it, or a fresh object would not give the empty text that stands for "default".
    int Count = 5;
    int Plain = 0;
    bool Flag = false;
    bool Switch = true;
    // An index into the names listed in the table: 0 is clRed, 1 clGreen, 2 clBlue.
    int Colour = 1;
    QString Text;
    double Ratio = 0.5;
    // One bit per member: members 1, 2 and 5 are stored as binary 100110.
    uint32_t Members = 0;
    int Fixed = 3;
    QString Hidden;
    // Null after construction; Create allocates it before handing out the object.
    std::unique_ptr<TKVStringList> Lines;
    std::unique_ptr<TTestNested> Nested;

protected:
    // Protected, so that outside code has to go through Create and cannot get an object whose
    // embedded objects are still null.
    TTestObject() = default;
};

const TKVClass& TTestObject::StaticClass()
{
    using T = TTestObject;
    // The last argument of Count, Switch and Colour is the declared default. The 20 for Members is
    // the highest member allowed, ReadOnly applies to Fixed just before it, and the false after
    // Hidden marks it as not stored.
    static const TKVClass cls = TKVClass::Make<T>(
        QStringLiteral("TTestObject"), &TKVXmlPersistent::StaticClass(), [] { return Create<T>(); },
        TKVPropertyTable<T>()
            .Integer(QStringLiteral("Count"), &T::Count, 5)
            .Integer(QStringLiteral("Plain"), &T::Plain)
            .Boolean(QStringLiteral("Flag"), &T::Flag)
            .Boolean(QStringLiteral("Switch"), &T::Switch, 1)
            .Enumeration(QStringLiteral("Colour"), &T::Colour,
                { QStringLiteral("clRed"), QStringLiteral("clGreen"), QStringLiteral("clBlue") }, 1)
            .String(QStringLiteral("Text"), &T::Text)
            .Float(QStringLiteral("Ratio"), &T::Ratio)
            .IntSet(QStringLiteral("Members"), &T::Members, 20)
            .Integer(QStringLiteral("Fixed"), &T::Fixed)
            .ReadOnly()
            .String(QStringLiteral("Hidden"), &T::Hidden, false)
            .Object(QStringLiteral("Lines"), &T::Lines)
            .Object(QStringLiteral("Nested"), &T::Nested));
    return cls;
}

// A class whose event property the persistence cannot handle.
class TTestWithEvent : public TKVPersistent {
    KV_DECLARE_CLASS(TTestWithEvent)

protected:
    TTestWithEvent() = default;
};

const TKVClass& TTestWithEvent::StaticClass()
{
    // Describing the event in the table raises nothing; the error comes when Create walks the
    // properties to allocate embedded objects.
    static const TKVClass cls = TKVClass::Make<TTestWithEvent>(
        QStringLiteral("TTestWithEvent"), &TKVPersistent::StaticClass(), [] { return Create<TTestWithEvent>(); },
        TKVPropertyTable<TTestWithEvent>().Unsupported(QStringLiteral("OnChange"), tkMethod));
    return cls;
}

QString PropMessage(const QString& method, const QString& cls, const QString& prop, const QString& detail)
{
    // The blank before the comma is part of the expected text. Passing the four values in one arg
    // call keeps a percent sign inside a value from being taken as a placeholder.
    return QStringLiteral("Method \"%1\", Class \"%2\", Property Name \"%3\" , %4").arg(method, cls, prop, detail);
}

// Runs f and gives the message of the E it throws. Exceptions of other types pass through and fail
// the test, and a call that throws nothing gives a marker text that matches no expected message.
template <class E, class F> QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

}

TEST(TKVPersistentTest, PropertiesListBaseClassFirstAndRedeclaredKeepTheirPlace)
{
    auto settings = TKVPersistent::Create<TDataSettings>();
    QStringList names;
    settings->GetPropertyNames(names);
    EXPECT_EQ(names, (QStringList { "ExcludedItems", "CurrentItem", "UseRandomItems", "ApplyExcludes" }));
    // The flag belongs to the table of the class that is asked: here only ExcludedItems is stored,
    // while the TKVCollSettings table below has its properties all stored.
    for (const auto& prop : TDataSettings::StaticClass().Properties())
        EXPECT_EQ(prop.Stored, prop.Name == QLatin1String("ExcludedItems")) << prop.Name.toStdString();
    for (const auto& prop : TKVCollSettings::StaticClass().Properties())
        EXPECT_TRUE(prop.Stored) << prop.Name.toStdString();

    auto params = TKVPersistent::Create<TSessionParams>();
    names.clear();
    params->GetPropertyNames(names);
    EXPECT_EQ(names.first(), QStringLiteral("DataApplName"));
    EXPECT_EQ(names[1], QStringLiteral("Scenarios"));
    EXPECT_EQ(names.last(), QStringLiteral("DataSettings"));
    // Property names are found without regard to case. An unknown name gives tkUnknown or null
    // from these queries, whereas GetPropertyValue raises an exception for it.
    EXPECT_EQ(params->GetPropertyKind(QStringLiteral("scenarios")), tkSet);
    EXPECT_EQ(params->GetPropertyKind(QStringLiteral("nothing")), tkUnknown);
    EXPECT_EQ(params->GetPropertyClass(QStringLiteral("DataSettings")), &TDataSettings::StaticClass());
    EXPECT_EQ(params->GetPropertyClass(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(params->GetObjectProperty(QStringLiteral("DataSettings")), params->DataSettings.get());
    EXPECT_EQ(params->GetObjectProperty(QStringLiteral("color1")), nullptr);
}

TEST(TKVPersistentTest, TextOfSimpleProperties)
{
    auto o = TKVPersistent::Create<TTestObject>();
    struct Case {
        const char* prop;
        std::function<void(TTestObject&)> set;
        const char* text;
    };
    // A value equal to its declared default reads as an empty text: Count at 5 gives "", but Plain
    // at 0 gives "0" because it has no declared default. Floats are written with 15 significant
    // digits, as one third shows.
    const Case cases[] = {
        { "Count", [](TTestObject&) {}, "" },
        { "Count", [](TTestObject& t) { t.Count = -6; }, "-6" },
        { "Plain", [](TTestObject&) {}, "0" },
        { "Flag", [](TTestObject&) {}, "False" },
        { "Flag", [](TTestObject& t) { t.Flag = true; }, "True" },
        { "Switch", [](TTestObject&) {}, "" },
        { "Switch", [](TTestObject& t) { t.Switch = false; }, "False" },
        { "Colour", [](TTestObject&) {}, "" },
        { "Colour", [](TTestObject& t) { t.Colour = 2; }, "clBlue" },
        { "Text", [](TTestObject& t) { t.Text = QStringLiteral(" a b "); }, " a b " },
        { "Ratio", [](TTestObject&) {}, "0.5" },
        { "Ratio", [](TTestObject& t) { t.Ratio = 1.0 / 3; }, "0.333333333333333" },
        { "Members", [](TTestObject&) {}, "[]" },
        { "Members", [](TTestObject& t) { t.Members = (1u << 1) | (1u << 2) | (1u << 5); }, "[1,2,5]" },
        { "Lines", [](TTestObject&) {}, "" },
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that a change made by one case cannot show in the next.
        auto fresh = TKVPersistent::Create<TTestObject>();
        c.set(*fresh);
        EXPECT_EQ(fresh->GetPropertyValue(QString::fromLatin1(c.prop)), QString::fromLatin1(c.text))
            << c.prop << " " << c.text;
    }
    EXPECT_EQ(o->GetDefaultValue(QStringLiteral("Count")), QStringLiteral("5"));
    // Without a declared default the text is the NoDefault number itself, so callers have to
    // compare with it before taking the text as a value.
    EXPECT_EQ(o->GetDefaultValue(QStringLiteral("Plain")), QString::number(TKVPropInfo::NoDefault));
    EXPECT_EQ(o->GetDefaultValue(QStringLiteral("Colour")), QStringLiteral("clGreen"));
    EXPECT_EQ(o->GetDefaultValue(QStringLiteral("Text")), QString());
}

TEST(TKVPersistentTest, SettingPropertiesFromText)
{
    struct Case {
        const char* prop;
        const char* text;
        const char* readBack;
    };
    // Numbers may have blanks around them, and names of Boolean and enumeration values match in
    // any case but read back in their declared spelling. Sets read back in ascending order, so
    // "[5,1,2]" becomes "[1,2,5]". No case sets a declared default, which would read back empty.
    const Case cases[] = {
        { "Count", "42", "42" },
        { "Count", " -3 ", "-3" },
        { "Flag", "tRuE", "True" },
        { "Colour", "CLRED", "clRed" },
        { "Text", "x y", "x y" },
        { "Ratio", "2.25", "2.25" },
        { "Members", "[5,1,2]", "[1,2,5]" },
        { "Members", "[]", "[]" },
        { "Members", "[ 0 , 20 ]", "[0,20]" },
    };
    for (const Case& c : cases) {
        auto o = TKVPersistent::Create<TTestObject>();
        EXPECT_TRUE(o->SetPropertyValue(QString::fromLatin1(c.prop), QString::fromLatin1(c.text)));
        EXPECT_EQ(o->GetPropertyValue(QString::fromLatin1(c.prop)), QString::fromLatin1(c.readBack)) << c.prop;
    }
    auto o = TKVPersistent::Create<TTestObject>();
    // An unknown name is reported by the result, not by an exception, so a caller that ignores the
    // result loses the value unnoticed.
    EXPECT_FALSE(o->SetPropertyValue(QStringLiteral("Unknown"), QStringLiteral("1")));
}

TEST(TKVPersistentTest, BadTextsRaiseAndLeaveTheValue)
{
    const QString set = QStringLiteral("TKVPersistent.SetPropertyValue");
    struct Case {
        const char* prop;
        const char* text;
        QString message; // empty: a conversion error
    };
    // A wrong Boolean text and a write to a read-only property give property errors with a full
    // message; numbers and sets give conversion errors. 99999999999 does not fit in 32 bits, and
    // 21 is one above the highest member.
    const Case cases[] = {
        { "Flag", "yes",
            PropMessage(set, "TTestObject", "Flag", "Property Type \"Enumeration\", invalid property value \"yes\".") },
        { "Fixed", "4",
            PropMessage(set, "TTestObject", "Fixed",
                "Property Type \"Integer\" no set procedure defined (read only property).") },
        { "Count", "12abc", {} },
        { "Count", "", {} },
        { "Count", "99999999999", {} },
        { "Members", "[21]", {} },
        { "Members", "[1,x]", {} },
        { "Ratio", "half", {} },
    };
    for (const Case& c : cases) {
        auto o = TKVPersistent::Create<TTestObject>();
        // The copy is taken before the call so that the whole object can be compared afterwards.
        // In "[1,x]" the first member is valid, and it must not stay behind when the second fails.
        auto before = TKVPersistent::CreateCopy<TTestObject>(*o);
        // Wrapped in a lambda so that the same call can run under EXPECT_THROW or inside
        // MessageOf.
        auto call = [&] { o->SetPropertyValue(QString::fromLatin1(c.prop), QString::fromLatin1(c.text)); };
        if (c.message.isEmpty())
            EXPECT_THROW(call(), EConvertError) << c.prop << " " << c.text;
        else
            EXPECT_EQ(MessageOf<EKVPropException>(call), c.message);
        EXPECT_TRUE(o->IsEqual(*before)) << c.prop;
    }
    auto action = TKVPersistent::Create<TActionParams>();
    // Scenario accepts 20 but refuses 21 and -1, so its range is checked when it is set from text.
    EXPECT_THROW(action->SetPropertyValue(QStringLiteral("Scenario"), QStringLiteral("21")), EConvertError);
    EXPECT_THROW(action->SetPropertyValue(QStringLiteral("Scenario"), QStringLiteral("-1")), EConvertError);
    EXPECT_TRUE(action->SetPropertyValue(QStringLiteral("Scenario"), QStringLiteral("20")));
    EXPECT_EQ(action->Scenario, 20);
}

TEST(TKVPersistentTest, MessagesForUnknownAndUnhandledProperties)
{
    auto o = TKVPersistent::Create<TTestObject>();
    EXPECT_EQ(MessageOf<EKVPropException>([&] { o->GetPropertyValue(QStringLiteral("Nope")); }),
        PropMessage("TKVPersistent.GetPropertyValue", "TTestObject", "Nope",
            "Property Type \"Unknown\" property info not found."));
    // Each method reports an unknown name under its own name, so a message
    // from loading a file says which step failed.
    EXPECT_EQ(MessageOf<EKVPropException>([&] { o->GetDefaultValue(QStringLiteral("Nope")); }),
        PropMessage("TKVPersistent.GetDefaultValue", "TTestObject", "Nope",
            "Property Type \"Unknown\" property info not found."));
    // Ratio is a known property, but floats have no default text, so the message says "not
    // handled" where an unknown name gives "not found".
    EXPECT_EQ(MessageOf<EKVPropException>([&] { o->GetDefaultValue(QStringLiteral("Ratio")); }),
        PropMessage("TKVPersistent.GetDefaultValue", "TTestObject", "Ratio", "Property Type \"Float\" not handled."));
    // The exception leaves Create itself, so no object of this class is ever handed out.
    EXPECT_EQ(MessageOf<EKVPropException>([] { TKVPersistent::Create<TTestWithEvent>(); }),
        PropMessage("TKVPersistent.AllocateEmbeddedObjects", "TTestWithEvent", "OnChange",
            "Property Type \"Method\" not handled."));
}

TEST(TKVPersistentTest, CreateFillsEmbeddedObjectsAndCopiesAreIndependent)
{
    auto o = TKVPersistent::Create<TTestObject>();
    // The assertions stop the test here, since the lines below use both pointers.
    ASSERT_NE(o->Lines, nullptr);
    ASSERT_NE(o->Nested, nullptr);
    o->Lines->Add(QStringLiteral("one"));
    o->Lines->Add(QStringLiteral("two"));
    o->Lines->Add(QStringLiteral("three"));
    o->Nested->Value = 9;
    o->Hidden = QStringLiteral("kept");
    o->Count = 8;

    auto copy = TKVPersistent::CreateCopy<TTestObject>(*o);
    EXPECT_TRUE(copy->IsEqual(*o));
    // Equal content at another address: the copy has a list of its own.
    EXPECT_NE(copy->Lines.get(), o->Lines.get());
    EXPECT_EQ(copy->Lines->List(), o->Lines->List());
    EXPECT_EQ(copy->Hidden, QStringLiteral("kept")); // not stored, still copied
    o->Lines->Add(QStringLiteral("four"));
    o->Nested->Value = 1;
    // The source now has four lines, while the copy keeps the three it had when it was made.
    EXPECT_EQ(copy->Lines->Count(), 3);
    EXPECT_EQ(copy->Nested->Value, 9);
    EXPECT_FALSE(copy->IsEqual(*o));

    // A template without the embedded object cannot be copied.
    o->Nested.reset();
    // Equality cannot be tested here, as no copy comes into being: the null Nested is noticed
    // while the embedded objects are allocated.
    EXPECT_EQ(MessageOf<EKVPropException>([&] { TKVPersistent::CreateCopy<TTestObject>(*o); }),
        PropMessage("TKVPersistent.AllocateEmbeddedObjects", "TTestObject", "Nested",
            "Property Type \"Class\" class not assigned."));
}

TEST(TKVPersistentTest, AssignCopiesIntoExistingEmbeddedObjects)
{
    auto a = TKVPersistent::Create<TSessionParams>(QStringLiteral("Quilo"));
    auto b = TKVPersistent::Create<TSessionParams>(QStringLiteral("Other"));
    a->Scenarios = 0b100110;
    a->color7 = true;
    a->DataSettings->ExcludedItems->Add(QStringLiteral("cat"));
    a->DataSettings->CurrentItem = QStringLiteral("dog");
    // Kept to show that Assign writes into the existing settings object and does not replace it,
    // so pointers to it held elsewhere stay valid.
    TDataSettings* held = b->DataSettings.get();
    b->Assign(a.get());
    EXPECT_EQ(b->DataSettings.get(), held);
    EXPECT_TRUE(b->IsEqual(*a));
    EXPECT_EQ(b->DataSettings->CurrentItem, QStringLiteral("dog"));
    EXPECT_EQ(b->ApplName(), QStringLiteral("Other")); // not published, not copied

    // Assignment of an unrelated class fails and leaves the target.
    auto action = TKVPersistent::Create<TActionParams>();
    // The class check has to come before any property is copied; the comparison below would notice
    // a half-done assignment.
    EXPECT_THROW(b->Assign(action.get()), EConvertError);
    EXPECT_TRUE(b->IsEqual(*a));
}

TEST(TKVPersistentTest, IsDefaultNoticesAnyChange)
{
    // The changes include Plain, which has no declared default, and Hidden, which is not stored.
    // Adding a blank string counts too, since the list then has one entry and not none.
    const std::function<void(TTestObject&)> changes[] = {
        [](TTestObject& t) { t.Count = 6; },
        [](TTestObject& t) { t.Plain = 1; },
        [](TTestObject& t) { t.Flag = true; },
        [](TTestObject& t) { t.Colour = 0; },
        [](TTestObject& t) { t.Text = QStringLiteral("x"); },
        [](TTestObject& t) { t.Ratio = 0.25; },
        [](TTestObject& t) { t.Members = 1; },
        [](TTestObject& t) { t.Hidden = QStringLiteral("h"); },
        [](TTestObject& t) { t.Lines->Add(QString()); },
        [](TTestObject& t) { t.Nested->Value = 0; },
    };
    // The starting point: without it, the checks below would also pass if IsDefault were false for
    // every object.
    EXPECT_TRUE(TKVPersistent::Create<TTestObject>()->IsDefault());
    for (const auto& change : changes) {
        auto o = TKVPersistent::Create<TTestObject>();
        change(*o);
        EXPECT_FALSE(o->IsDefault());
    }
}

TEST(TKVPersistentTest, ClassesAreFoundByNameWithoutRegardToCase)
{
    TKVClass::Register(TTestNested::StaticClass());
    // Find returns the very record that was registered, not a copy, so addresses can be compared.
    EXPECT_EQ(TKVClass::Find(QStringLiteral("ttestnested")), &TTestNested::StaticClass());
    EXPECT_EQ(TKVClass::Find(QStringLiteral("TNoSuchClass")), nullptr);
    auto made = TKVClass::Find(QStringLiteral("TTestNested"))->Create();
    // Create on a class record returns a base pointer; the checked cast proves the real type
    // before the unchecked one below relies on it.
    ASSERT_NE(dynamic_cast<TTestNested*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<TTestNested*>(made.get())->Value, 7);
}
