// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVXmlPersistent.h"

#include "data/PersistentClasses.h"
#include "data/TKVCollection.h"
#include "data/TKVParamDesc.h"
#include "data/TKVXmlDom.h"
#include "platform/TStream.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Round-trips persistent objects through XML and checks what is written, what is accepted on
// reading and which error each kind of bad input gives. Two sample classes describe their members
// in property tables, which drive both directions: SaveToBytes or SaveToStream turns an object
// into a document, and LoadFromXmlStream fills an existing object from one. Reading by element
// name needs the classes registered beforehand, so the Load helper registers, creates and loads in
// that order. XmlError wraps Load and turns an expected exception into its message for comparison.
class TXmlSample : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TXmlSample)

public:
    int Count = 5;
    bool Flag = false;
    QString Title;
    QString Secret;
    // Neither list has an initializer here, yet the tests dereference them straight after
    // TKVPersistent::Create, so samples have to be made through Create and not by the bare
    // constructor.
    std::unique_ptr<TKVStringList> Lines;
    std::unique_ptr<TKVStringObjectList> Params;
    // Has no row in the property table, so a test sets it directly on the object. It starts as
    // true so that tests which do not care about auditing get past it.
    bool AuditResult = true;

    bool Audit() override { return AuditResult; }

protected:
    TXmlSample() = default;
};

// The descriptor is a function-local static, built on the first call and shared afterwards. The
// lambda lets the class system make an instance although the constructor is protected.
const TKVClass& TXmlSample::StaticClass()
{
    using T = TXmlSample;
    // The default 5 given for Count has to match the member's initializer: a value equal to the
    // declared default is left out of the XML, and a fresh reader then supplies its own 5. Flag
    // declares no default and is therefore written even when false. The extra false on Secret
    // keeps it out of the output while reading still applies it.
    static const TKVClass cls = TKVClass::Make<T>(
        QStringLiteral("TXmlSample"), &TKVXmlPersistent::StaticClass(), [] { return Create<T>(); },
        TKVPropertyTable<T>()
            .Integer(QStringLiteral("Count"), &T::Count, 5)
            .Boolean(QStringLiteral("Flag"), &T::Flag)
            .String(QStringLiteral("Title"), &T::Title)
            .String(QStringLiteral("Secret"), &T::Secret, false)
            .Object(QStringLiteral("Lines"), &T::Lines)
            .Object(QStringLiteral("Params"), &T::Params));
    return cls;
}

// A holder whose nested object may refuse itself in Audit.
class TXmlHolder : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TXmlHolder)

public:
    std::unique_ptr<TXmlSample> Sample;

protected:
    TXmlHolder() = default;
};

const TKVClass& TXmlHolder::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TXmlHolder>(
        QStringLiteral("TXmlHolder"), &TKVXmlPersistent::StaticClass(), [] { return Create<TXmlHolder>(); },
        TKVPropertyTable<TXmlHolder>().Object(QStringLiteral("Sample"), &TXmlHolder::Sample));
    return cls;
}

QByteArray Doc(const char* body) { return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n") + body; }

// An empty prefix accepts only a root without a namespace prefix, while "*" lets a prefixed root
// such as q:Data through. Exceptions from the load pass to the caller, and the half-filled sample
// is freed on the way.
std::unique_ptr<TXmlSample> Load(
    const QByteArray& bytes, const QString& prefix = QString(), const QString& root = QStringLiteral("Data"))
{
    // Runs on every load, so registering the same classes again has to be harmless. It comes
    // before the load because element names inside keyed lists are looked up among the registered
    // classes.
    RegisterPersistentClasses();
    auto sample = TKVPersistent::Create<TXmlSample>();
    TMemoryStream stream(bytes);
    sample->LoadFromXmlStream(stream, prefix, root);
    return sample;
}

// Returns a marker text when nothing is thrown, so a missing error shows up as a readable
// mismatch. Exceptions of other types are not caught and fail the calling test.
QString XmlError(
    const QByteArray& bytes, const QString& prefix = QString(), const QString& root = QStringLiteral("Data"))
{
    try {
        Load(bytes, prefix, root);
    } catch (const EKVXmlException& e) {
        return e.Message();
    }
    return QStringLiteral("<no EKVXmlException>");
}

}

TEST(TKVXmlPersistentTest, WritesDeclarationLatin1AndPropertyRules)
{
    auto sample = TKVPersistent::Create<TXmlSample>();
    // Mixes a character outside ASCII, which must become the single byte E9, with characters that
    // need escaping inside an attribute.
    sample->Title = QStringLiteral("Caf\u00e9 <&> \"q\"");
    sample->Secret = QStringLiteral("never written");
    sample->Lines->Add(QStringLiteral("a b"));
    sample->Lines->Add(QStringLiteral(" c "));
    const QByteArray bytes = sample->SaveToBytes(QString(), QStringLiteral("Data"));

    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Caf\xe9 ")); // one byte per character, no byte-order mark
    EXPECT_FALSE(bytes.contains("\xc3\xa9"));
    EXPECT_FALSE(bytes.contains("Count=")); // holds its declared default
    EXPECT_TRUE(bytes.contains("Flag=\"False\"")); // no declared default: always written
    EXPECT_FALSE(bytes.contains("Secret"));
    EXPECT_TRUE(bytes.contains("<![CDATA[a b]]>"));
    // The blanks around c must survive, which works because text inside a CDATA section is
    // content, unlike the indentation between sections.
    EXPECT_TRUE(bytes.contains("<![CDATA[ c ]]>"));

    auto back = Load(bytes);
    EXPECT_TRUE(back->IsEqual(*TKVPersistent::CreateCopy<TXmlSample>(*sample).get()) == false); // Secret differs
    // Secret is the one property lost in writing. Once it is carried over by hand the objects must
    // be equal, which shows that the others survived.
    back->Secret = sample->Secret;
    EXPECT_TRUE(back->IsEqual(*sample));
    EXPECT_EQ(back->Lines->List(), (QStringList { "a b", " c " }));
}

TEST(TKVXmlPersistentTest, DefaultsAreNotWrittenSoTheReceiverKeepsItsOwn)
{
    auto sample = TKVPersistent::Create<TXmlSample>();
    const QByteArray bytes = sample->SaveToBytes(QString(), QStringLiteral("Data"));
    RegisterPersistentClasses();
    auto receiver = TKVPersistent::Create<TXmlSample>();
    // 11 differs from the declared default 5. The sender holds 5 and omits it, so the receiver
    // stays at 11; a reader that first reset properties to their defaults would give 5.
    receiver->Count = 11;
    TMemoryStream stream(bytes);
    receiver->LoadFromXmlStream(stream, QString(), QStringLiteral("Data"));
    EXPECT_EQ(receiver->Count, 11);
}

TEST(TKVXmlPersistentTest, ReadingAppliesAttributesLeniently)
{
    // Attribute names match without regard to case (count, FLAG), the boolean may be lower case
    // although it is written as "False", and an unknown attribute is ignored.
    auto sample = Load(Doc("<q:Data xmlns:q=\"urn:x\" count=\"7\" Secret=\"s\" Unknown=\"1\" FLAG=\"true\">\n"
                           "  <Lines>\n    <![CDATA[one]]>\n    <![CDATA[]]>\n  </Lines>\n</q:Data>"),
        QStringLiteral("*"));
    EXPECT_EQ(sample->Count, 7);
    EXPECT_TRUE(sample->Flag);
    EXPECT_EQ(sample->Secret, QStringLiteral("s")); // not stored, still applied
    // The line breaks and indentation around the sections add nothing to the list, while the empty
    // section still counts as one empty line.
    EXPECT_EQ(sample->Lines->List(), (QStringList { "one", "" }));
}

TEST(TKVXmlPersistentTest, KeyedListsCreateRegisteredItemsAndSkipUnknownOnes)
{
    auto sample = Load(Doc("<Data><Params>"
                           "<TKVParamDesc ParamName=\"speed\" ParamInfo=\"how fast\"/>"
                           "<TNoSuchClass/>"
                           "<TKVRangeParamDesc ParamName=\"size\" RangeMax=\"9\"/>"
                           "</Params></Data>"));
    // Three elements go in and the unknown class is dropped without an error, so the range item
    // moves up to index 1. ParamName serves as the key of each item.
    ASSERT_EQ(sample->Params->Count(), 2);
    EXPECT_EQ(sample->Params->Strings(0), QStringLiteral("speed"));
    EXPECT_EQ(sample->Params->Object(0)->ClassName(), QStringLiteral("TKVParamDesc"));
    auto* range = dynamic_cast<TKVRangeParamDesc*>(sample->Params->Object(1));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->RangeMax, 9);

    // Written back, the items carry their class names and read back equal.
    auto again = Load(sample->SaveToBytes(QString(), QStringLiteral("Data")));
    EXPECT_TRUE(again->IsEqual(*sample));
}

TEST(TKVXmlPersistentTest, ErrorMessages)
{
    struct Case {
        QByteArray xml;
        QString prefix;
        QString expected;
    };
    // Messages are compared whole, so their wording is part of the contract. The root name is
    // case-sensitive, unlike attribute names: "data" is refused where "Data" is expected. Title is
    // a real property but a plain string, so it is refused as a child element just like the
    // unknown Other.
    const Case cases[] = {
        { Doc("<data/>"), {}, "TKVXmlDom.LoadFromStream: wrong root element = \"data\", expected = \"Data\"" },
        { Doc("<q:Data xmlns:q=\"x\"/>"), {}, "TKVXmlDom.LoadFromStream: wrong root namespace = q" },
        { Doc("<Data><Params><TKVStringList/></Params></Data>"), {}, "???" },
        { Doc("<Data><Title/></Data>"), {},
            "Class \"Title\" derived from XML element \"Title\" is not derived from the class of the property "
            "\"Title" },
        { Doc("<Data><Other/></Data>"), {},
            "Class \"Other\" derived from XML element \"Other\" is not derived from the class of the property "
            "\"Other" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlError(c.xml, c.prefix), c.expected) << c.xml.constData();

    // Covers empty input, a tag cut off, mismatched tags and a UTF-16 byte-order mark followed by
    // a single byte. Only the start of the message is compared, since the rest depends on where
    // parsing stopped.
    for (const char* malformed : { "", "<Data", "<Data></Other>", "\xff\xfe<" })
        EXPECT_TRUE(XmlError(malformed).startsWith(QStringLiteral("XML parse error"))) << malformed;
}

TEST(TKVXmlPersistentTest, AuditRejectsANestedObject)
{
    RegisterPersistentClasses();
    auto holder = TKVPersistent::Create<TXmlHolder>();
    // Set on the instance the holder already owns, because a newly made sample would start with
    // AuditResult true.
    holder->Sample->AuditResult = false;
    // Remembered before the load so that the last check can tell whether the holder still owns the
    // very same object.
    TXmlSample* held = holder->Sample.get();
    TMemoryStream stream(Doc("<Data><Sample Count=\"3\"/></Data>"));
    try {
        holder->LoadFromXmlStream(stream, QString(), QStringLiteral("Data"));
        ADD_FAILURE() << "audit did not reject";
    } catch (const EKVXmlException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Audit if the object for element \"Sample\" failed"));
    }
    EXPECT_EQ(holder->Sample.get(), held); // the held object stays
}

TEST(TKVXmlPersistentTest, DeepNestingIsRefused)
{
    RegisterPersistentClasses();
    QByteArray xml = Doc("<Data><Params>");
    // Each round opens two levels, so 200 rounds put 400 elements below Params. The closing tags
    // match in reverse order, which keeps the document well-formed and leaves depth as the reason
    // for the refusal.
    for (int i = 0; i < 200; ++i)
        xml += "<TKVEnumParamDesc><EnumValues>";
    for (int i = 0; i < 200; ++i)
        xml += "</EnumValues></TKVEnumParamDesc>";
    xml += "</Params></Data>";
    EXPECT_TRUE(XmlError(xml).contains(QStringLiteral("nested too deeply")));
}

TEST(TKVXmlPersistentTest, TextsThatCannotBeWrittenFaithfullyAreRefused)
{
    // The euro sign has no Latin-1 byte, the control character 7 is not allowed in XML 1.0, and
    // "]]>" would end the CDATA section early. Character references are not recognised inside
    // CDATA, so escaping cannot help.
    const QString texts[] = { QStringLiteral("\u20ac"), QStringLiteral("bell\x07"), QStringLiteral("a]]>b") };
    for (const QString& text : texts) {
        auto sample = TKVPersistent::Create<TXmlSample>();
        sample->Lines->Add(text);
        EXPECT_THROW(sample->SaveToBytes(QString(), QStringLiteral("Data")), EKVXmlException) << text.toStdString();
    }
}

TEST(TKVXmlPersistentTest, WrittenFilesParseWithAStandardParser)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    auto sample = TKVPersistent::Create<TXmlSample>();
    // The tab matters: a parser turns a raw tab in an attribute into a space, so it only comes
    // back as a tab if it was written as a character reference.
    sample->Title = QStringLiteral("\u00e9t\u00e9 & \"<ok>\"\ttab");
    sample->Lines->Add(QStringLiteral("x & y < z"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sample.xml"));
    {
        // The inner scope closes the file before the other process opens it.
        TFileStream stream(file, TFileMode::fmCreate);
        sample->SaveToStream(stream, QStringLiteral("q"), QStringLiteral("Data"));
    }
    QProcess process;
    // The path travels as its own argument and needs no shell quoting. The script writes UTF-8
    // bytes to the raw output buffer, so the console's locale cannot change the accented letters.
    // Lines is looked up without a namespace, since only the root carries the prefix.
    process.start(python,
        { QStringLiteral("-c"),
            QStringLiteral(
                "import sys, xml.etree.ElementTree as E\n"
                "r = E.parse(sys.argv[1]).getroot()\n"
                "sys.stdout.buffer.write((r.tag + '|' + r.get('Title') + '|' + r.find('Lines').text).encode('utf-8'))"),
            file });
    // Stops the test if Python has not finished within 30 seconds, as the exit code and output
    // would mean nothing then.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
        QStringLiteral("{???}Data|\u00e9t\u00e9 & \"<ok>\"\ttab|x & y < z"));
}
