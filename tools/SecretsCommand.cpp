// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SecretsCommand.h"

#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "tools/CommandLine.h"

// Prints each secret as a name=value line; arguments are refused before any secret is read, and an
// Exception raised on the way becomes the command's failure code instead of leaving the function.
int RunSecretsCommand(const QStringList& args)
{
    if (!args.isEmpty())
        return UsageError("secrets", QStringLiteral("takes no arguments"));
    try {
        const TDataSecrets& secrets = TDataSecrets::Current();
        PrintLine("sound_passphrase=" + secrets.SoundPassphrase());
        PrintLine("picture_password=" + secrets.PicturePassword());
        PrintLine("splash_password=" + secrets.SplashPassword());
    } catch (const Exception& e) {
        return Failure("secrets", e.Message());
    }
    return ExitSuccess;
}
