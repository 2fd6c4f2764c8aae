// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/KvdataCommands.h"

#include "tools/BitmapsCommand.h"
#include "tools/BuildCommand.h"
#include "tools/CipherCommands.h"
#include "tools/CommandLine.h"
#include "tools/PictureCommands.h"
#include "tools/SecretsCommand.h"
#include "tools/SoundsCommand.h"

#include <cstdio>

namespace {

// Drives the data tool from one static table, which supplies both the command lookup and the usage
// text, so a row added there is at once runnable and listed. RunKvdata answers an empty argument
// list and help itself, then finds the entry for the first argument and hands the rest to its
// function, whose result it returns.
void PrintUsage(FILE* out)
{
    std::fputs("usage: kvdata COMMAND ARGUMENTS\ncommands:\n", out);
    for (const TKvdataCommand& command : KvdataCommands())
        std::fprintf(out, "  %s %s\n      %s\n", command.Name, command.Usage, command.Summary);
}

}

const std::vector<TKvdataCommand>& KvdataCommands()
{
    // Built on the first call and kept until the program ends, so the pointers FindKvdataCommand
    // gives out stay valid. Row order is the order of the usage listing.
    static const std::vector<TKvdataCommand> commands = {
        { "encrypt", RunEncryptCommand, "--pass PASSPHRASE IN OUT", "encipher the file IN into OUT" },
        { "decrypt", RunDecryptCommand, "--pass PASSPHRASE IN OUT", "decipher the file IN into OUT" },
        { "encstr", RunEncstrCommand, "--pass PASSPHRASE TEXT", "print TEXT enciphered, in Base64" },
        { "decstr", RunDecstrCommand, "--pass PASSPHRASE BASE64", "print the deciphered text" },
        { "secrets", RunSecretsCommand, "", "print the data files' secrets as name=value lines" },
        { "build", RunBuildCommand, "--assets DIR --out DIR [--po DIR]",
            "make every data file of the program into the program folder" },
        { "pictures", RunPicturesCommand, "SOURCE_DIR OUT_ARCHIVE [--pass PASSWORD] [--export DIR]",
            "build and check the pictures and write the picture archive" },
        { "sheet", RunSheetCommand, "SOURCE_DIR OUT_DIR", "write contact sheets of the pictures" },
        { "bitmaps", RunBitmapsCommand, "OUTDIR [--assets DIR]",
            "write the UI bitmaps, moulds and cursors by archive, and a contact sheet" },
        { "sounds", RunSoundsCommand, "RECIPE_DIR OUT_ARCHIVE [--pass PASSPHRASE] [--export DIR]",
            "build the sound archive from its recipes" },
    };
    return commands;
}

const TKvdataCommand* FindKvdataCommand(const QString& name)
{
    // The loop variable must be a reference: the address of a copy would dangle after the return.
    // Names match exactly, case included.
    for (const TKvdataCommand& command : KvdataCommands()) {
        if (name == QLatin1String(command.Name))
            return &command;
    }
    return nullptr;
}

int RunKvdata(const QStringList& args)
{
    if (args.isEmpty()) {
        PrintUsage(stderr);
        return ExitUsage;
    }
    // Tested before the lookup because help has no row in the table.
    if (args[0] == QLatin1String("help") || args[0] == QLatin1String("--help")) {
        PrintUsage(stdout);
        return ExitSuccess;
    }
    const TKvdataCommand* command = FindKvdataCommand(args[0]);
    if (command == nullptr) {
        std::fprintf(stderr, "kvdata: unknown command \"%s\"\n", qPrintable(args[0]));
        PrintUsage(stderr);
        return ExitUsage;
    }
    // Drops the command name, so "sheet A B" passes on A and B; a name alone passes on an empty
    // list.
    return command->Run(args.mid(1));
}
