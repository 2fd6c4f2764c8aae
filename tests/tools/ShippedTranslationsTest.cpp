// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PoCatalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

// The shipped PO files against the templates the build makes from the
// sources: every text the program shows is translated, not fuzzy, in every
// language, and no PO file translates a text the template lacks (a text the
// sources no longer show, or one the template maker cannot find).
namespace {

const char* const Domains[] = { "quilo", "rizeve" };

QString PoFolder(const char* domain) { return QStringLiteral(QUILO_SOURCE_DIR "/po/") + QLatin1String(domain); }

QStringList Languages(const char* domain)
{
    QFile file(QDir(PoFolder(domain)).filePath(QStringLiteral("LINGUAS")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const QString code = line.section(u'#', 0, 0).trimmed(); !code.isEmpty())
            codes << code;
    return codes;
}

}

TEST(ShippedTranslationsTest, EveryShownTextIsTranslatedInEveryLanguage)
{
    for (const char* domain : Domains) {
        SCOPED_TRACE(domain);
        const QString pot = QStringLiteral(QUILO_BUILD_DIR "/po/%1.pot").arg(QLatin1String(domain));
        if (!QFile::exists(pot))
            GTEST_SKIP() << "the translation templates are not made (target pot)";
        QSet<QString> shown;
        const PoCatalogue shownCatalogue = PoCatalogue::Read(pot);
        for (const PoCatalogue::TMessage& message : shownCatalogue.Messages())
            shown.insert(message.id);
        ASSERT_GT(shown.size(), 10);
        const QStringList languages = Languages(domain);
        EXPECT_EQ(languages, QStringList({ "nl", "fr", "en", "de", "es", "it", "pt" }));
        for (const QString& code : languages) {
            SCOPED_TRACE(code.toStdString());
            QSet<QString> translated;
            const PoCatalogue catalogue
                = PoCatalogue::Read(QDir(PoFolder(domain)).filePath(code + QStringLiteral(".po")));
            for (const PoCatalogue::TMessage& message : catalogue.Messages()) {
                EXPECT_TRUE(shown.contains(message.id)) << "not in the template: " << message.id.toStdString();
                EXPECT_FALSE(message.fuzzy) << "fuzzy: " << message.id.toStdString();
                if (!message.text.isEmpty() && !message.fuzzy)
                    translated.insert(message.id);
            }
            for (const QString& id : shown)
                EXPECT_TRUE(translated.contains(id)) << "untranslated: " << id.toStdString();
        }
    }
}

// msgfmt --check: the header, and format strings (%s, %1) that match their msgid.
TEST(ShippedTranslationsTest, EveryPoFilePassesMsgfmtCheck)
{
    for (const char* domain : Domains) {
        for (const QString& code : Languages(domain)) {
            const QString file = QDir(PoFolder(domain)).filePath(code + QStringLiteral(".po"));
            QProcess msgfmt;
            msgfmt.start(QStringLiteral("msgfmt"),
                { QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file });
            ASSERT_TRUE(msgfmt.waitForFinished(30000)) << "msgfmt (Debian package gettext) did not run";
            EXPECT_EQ(msgfmt.exitCode(), 0)
                << file.toStdString() << ": " << msgfmt.readAllStandardError().toStdString();
        }
    }
}
