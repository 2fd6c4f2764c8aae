/*
 * Locates the program folder, checks the data files in it, sorts the archive's sounds and holds
 * the start-up until the splash has finished. The methods are static and work from their arguments
 * alone. ExecDirFor yields the folder to which the checks and the sound scan append file names. A
 * missing required file is reported and answered with false, while an unusable sound archive only
 * leaves the lists empty.
 */
#include "shell/TStartup.h"

#include "data/KVUtils.h"
#include "data/TDataSecrets.h"
#include "data/TKVZipArchive.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "shell/ActionSounds.h"

#include <QFileInfo>
#include <cstdio>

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

QString TStartup::ExecDirFor(const QString& executablePath)
{
    // The delimiter matters because other methods here join folder and file name by plain
    // concatenation.
    return IncludeBackslash(QFileInfo(executablePath).absolutePath());
}

QString TStartup::FirstMissingFile(const QString& execDir)
{
    for (const QString& name : RequiredFiles()) {
        const QString path = execDir + name;
        // A folder of the same name counts as missing. The path returned has the spelling of the
        // required list, not one found on disk.
        if (!QFileInfo(FindFileIgnoringCase(path)).isFile())
            return path;
    }
    return {};
}

QString TStartup::MissingFileMessage(const QString& fullPath)
{
    return QStringLiteral("Program error \r\rMessage : File ") + fullPath + QStringLiteral("  not found");
}

bool TStartup::CheckRequiredFiles(const QString& execDir)
{
    const QString missing = FirstMissingFile(execDir);
    if (missing.isEmpty())
        return true;
    const QString message = MissingFileMessage(missing);
    Application().Beep();
    // A terminal would let the carriage returns overwrite the first words, so
    // the copy on standard error breaks the line instead.
    QString line = message;
    line.replace(QStringLiteral("\r\r"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // Flushed before the message box is shown, so the text is already out while the box is open.
    std::fflush(stderr);
    MessageDlg(message, TMsgDlgType::mtError, mbOK);
    return false;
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
    for (const TKVZipEntry& entry : archive.Entries()) {
        const QString& name = entry.Name;
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0 || name.isEmpty())
            continue;
        const QString extension = name.mid(dot + 1);
        if (extension.contains(u'\\') || extension.toUpper() != QLatin1String("KOF"))
            continue;
        // The first character of the whole stored name decides, so an entry stored with a folder
        // in front is sorted by the folder's first letter.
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
    // The cast gives null for no form or one without an animation, and the loop is then skipped.
    const auto* animation = dynamic_cast<const TSplashAnimation*>(splash);
    while (animation && animation->AnimationBusy())
        if (!Application().ProcessMessagesFor(10))
            return;
}
