// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TStartup.h"

#include "data/DataErrors.h"
#include "data/KVUtils.h"
#include "data/TDataSecrets.h"
#include "data/TKVZipArchive.h"
#include "data/TQuiloFiles.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "records/TRecordKeeper.h"
#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"
#include "shell/ActionSounds.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Carries out start-up steps that share no state: each works from its arguments and from what lies
// on disk. The check first looks for a missing file, then reads the menu archive through, and
// stops at the first problem. User-facing failures pass through one helper that beeps, writes to
// standard error and opens a message box. LoadPictures handles partial damage itself but lets
// exceptions through, and ReportStartupError turns a caught exception into a message. The sound
// scan fails silently with empty lists, and the splash wait must run the message loop, because the
// splash ends its busy state from a timer.
const QStringList& TStartup::RequiredFiles()
{
    static const QStringList files = {
        QStringLiteral("P1Scenall.KRF"),
        QStringLiteral("P1Scen1.KRF"),
        QStringLiteral("P1Scen2.KRF"),
        QStringLiteral("P1Scen3.KRF"),
        QStringLiteral("P1Scen4.KRF"),
        QStringLiteral("P1Scen5.KRF"),
        QStringLiteral("P1Scen6.KRF"),
        QStringLiteral("P1Scen7.KRF"),
        QStringLiteral("P1Scen8.KRF"),
        QStringLiteral("P1Sound.KRF"),
        QStringLiteral("Splash.KAF"),
        QStringLiteral("Quilo.MLD"),
        QStringLiteral("Rizeve.mld"),
    };
    return files;
}

// Folder and name are simply joined, so execDir must end with a separator: "/opt/quilo" would give
// "/opt/quiloP1Scen1.KRF". The path returned keeps the spelling of the list, since no file on disk
// matched it. A folder with the right name counts as missing.
QString TStartup::FirstMissingFile(const QString& execDir)
{
    for (const QString& name : RequiredFiles()) {
        const QString path = execDir + name;
        if (!QFileInfo(FindFileIgnoringCase(path)).isFile())
            return path;
    }
    return {};
}

QString TStartup::MissingFileMessage(const QString& fullPath)
{
    return QStringLiteral("Program error \r\rMessage : File ") + fullPath + QStringLiteral("  not found");
}

namespace {

// The archive of the menu's and the logo's pictures.
const QString MenuArchiveName = QStringLiteral("P1Scenall.KRF");

// Beeps, writes the technical text to standard error and shows the message.
void ReportDataError(const QString& message, const QString& technicalText)
{
    Application().Beep();
    std::fprintf(stderr, "%s\n", technicalText.toLocal8Bit().constData());
    // Flushed before the message box opens, so the technical text is already out while the box
    // waits for an answer.
    std::fflush(stderr);
    MessageDlg(message, TMsgDlgType::mtError, mbOK);
}

}

bool TStartup::CheckRequiredFiles(const QString& execDir)
{
    // Existence comes first, so an absent menu archive is reported as missing and not as damaged.
    // The other files are checked for existence only; their contents are not read here.
    const QString missing = FirstMissingFile(execDir);
    if (!missing.isEmpty()) {
        const QString message = MissingFileMessage(missing);
        // A terminal would let the carriage returns overwrite the first
        // words, so the copy on standard error breaks the line instead.
        QString line = message;
        line.replace(QStringLiteral("\r\r"), QStringLiteral("\n"));
        ReportDataError(message, line);
        return false;
    }
    const QString menuArchive = FindFileIgnoringCase(execDir + MenuArchiveName);
    const QString damage = ArchiveDamage(menuArchive);
    if (damage.isEmpty())
        return true;
    ReportDataError(DamagedFileMessage(menuArchive), damage);
    return false;
}

// Turns a read failure into text instead of an exception. Extracted bytes are thrown away:
// extraction is run only so that a bad entry raises its error. An archive that opens but has no
// entries counts as damaged too, and directory entries are skipped because they hold no data. The
// first failing entry ends the check.
QString TStartup::ArchiveDamage(const QString& fullPath)
{
    try {
        TKVZipArchive archive;
        archive.Open(fullPath);
        if (archive.Count() == 0)
            return QStringLiteral("The archive \"%1\" holds no entries").arg(fullPath);
        for (int i = 0; i < archive.Count(); ++i)
            if (!archive.Entry(i).IsDirectory())
                archive.ExtractToBytes(i);
    } catch (const Exception& error) {
        return error.ClassName() + u' ' + error.Message();
    }
    return {};
}

QString TStartup::DamagedFileMessage(const QString& fullPath)
{
    // The text is translated before the path is put in, so the lookup key stays constant; a
    // translation has to keep the %1.
    return TranslateText(
        QStringLiteral("Quilo cannot read the file %1: it is damaged or missing. Reinstalling the program mends it."))
        .arg(QDir::toNativeSeparators(fullPath));
}

QString TStartup::DamagedPicturesMessage(const QString& fullPath)
{
    return TranslateText(QStringLiteral("Some pictures in the file %1 cannot be read: the file is damaged. "
                                        "Reinstalling the program mends it."))
        .arg(QDir::toNativeSeparators(fullPath));
}

void TStartup::LoadPictures(TQuiloFiles& files, int flags)
{
    // An exception from LoadFiles leaves this function unreported. The message below covers only a
    // load that finished but noted a damaged archive; the user sees one message, while standard
    // error gets each load error on its own line.
    files.LoadFiles(flags);
    if (!files.DamagedArchive().isEmpty())
        ReportDataError(DamagedPicturesMessage(files.DamagedArchive()), files.LoadErrors().join(u'\n'));
}

void TStartup::ReportStartupError(const std::exception_ptr& error)
{
    // The pointer must hold an exception, as rethrowing an empty one is undefined. Rethrowing is
    // the way to find its type: EDamagedFile gets the plain message and returns, while any other
    // type is swallowed by the empty handler and falls through to the technical text below.
    const QString technical = TApplication::ErrorText(error);
    try {
        std::rethrow_exception(error);
    } catch (const EDamagedFile& damaged) {
        ReportDataError(DamagedFileMessage(damaged.FileName()), technical);
        return;
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", technical.toLocal8Bit().constData());
    std::fflush(stderr);
    MessageDlg(technical, TMsgDlgType::mtError, mbOK);
}

QString TStartup::DecryptSoundPassphrase(const TDataSecrets& secrets)
{
    return QString::fromLatin1(secrets.SoundPassphrase());
}

TStartup::TSoundLists TStartup::ScanSoundArchive(const QString& execDir)
{
    TSoundLists lists;
    const QString archiveName = FindFileIgnoringCase(execDir + SoundArchiveName);
    if (!QFileInfo(archiveName).isFile())
        return lists;
    TKVZipArchive archive;
    try {
        archive.Open(archiveName);
    } catch (const EZipError&) {
        // A damaged archive plays no sounds, like a missing one; the activities
        // run silently rather than not at all.
        return lists;
    }
    // Sorts names by first letter after checking the extension. "g01.KOF" goes to Success and
    // "Fail.kof" to Failure; "x1.kof", "g01.wav" and a name without a dot are left out. A
    // backslash after the last dot means that the dot belongs to a folder name, so such an entry
    // has no extension.
    for (const TKVZipEntry& entry : archive.Entries()) {
        const QString& name = entry.Name;
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0 || name.isEmpty())
            continue;
        const QString extension = name.mid(dot + 1);
        if (extension.contains(u'\\') || extension.toUpper() != QLatin1String("KOF"))
            continue;
        const QChar first = name.front().toUpper();
        if (first == u'G')
            lists.Success.append(name);
        else if (first == u'F')
            lists.Failure.append(name);
    }
    return lists;
}

void TStartup::WaitForSplash(TForm* splash)
{
    // The cast gives null both for no form and for a form without the interface, which skips the
    // loop. Messages are handled in slices of 10 so that the busy state is asked for again after
    // each; a false result from the message loop ends the wait even while the animation is still
    // busy.
    const auto* animation = dynamic_cast<const TSplashAnimation*>(splash);
    while (animation && animation->AnimationBusy())
        if (!Application().ProcessMessagesFor(10))
            return;
}

std::unique_ptr<TRecordStore> TStartup::OpenRecord()
{
    TKVSysReg registry(TKVSysReg::DefaultRootPath);
    std::unique_ptr<TRecordStore> record = TRecordKeeper::ForUser(registry);
    // A problem is only logged and the record is still returned, so start-up goes on. The "%s"
    // keeps percent signs in the text from being read as format codes.
    if (const QString problem = record->Problem(); !problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    return record;
}
