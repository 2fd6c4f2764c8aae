/*
 * Defines the shell's shared values with their start states and creates the picture collection at
 * its first use.
 */
#include "shell/ShellGlobals.h"

#include "data/TActionParams.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"

bool IsFirstInstance = true;
bool FileMissing = false;
bool SoundCardFound = false;
QString ExecDir;
QString OptionsDir;
QString SoundPassphrase;
QString ExecVersionText;
QStringList SuccessSoundList;
QStringList FailureSoundList;
std::array<QString, 11> SuccessSounds;
std::array<QString, 11> FailureSounds;
TForm* MainForm = nullptr;
TKVProgramSettings* ProgramSettings = nullptr;
TForm* CurrentHoofdscherm = nullptr;
TForm* CurrentScenForm = nullptr;
std::unique_ptr<TSessionParams> SessionParams;
std::unique_ptr<TActionParams> ActionParams;
uint8_t NextScenario = 0;

namespace {

std::unique_ptr<TQuiloFiles>& QuiloFilesHolder()
{
    // A static inside the function is built on the first call, whatever the order in which the
    // globals of other source files are initialised.
    static std::unique_ptr<TQuiloFiles> files;
    return files;
}

}

TQuiloFiles& QuiloFiles()
{
    auto& files = QuiloFilesHolder();
    if (!files)
        files = TKVPersistent::Create<TQuiloFiles>();
    return *files;
}

void ResetShellGlobals()
{
    SessionParams.reset();
    ActionParams.reset();
    // References handed out by QuiloFiles end here; the next call creates a new collection.
    QuiloFilesHolder().reset();
    // Only the pointers are cleared; the forms are not deleted here.
    CurrentHoofdscherm = nullptr;
    CurrentScenForm = nullptr;
    NextScenario = 0;
    SuccessSoundList.clear();
    FailureSoundList.clear();
    SuccessSounds.fill(QString());
    FailureSounds.fill(QString());
}
