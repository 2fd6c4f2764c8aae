// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/BuildCommand.h"

#include "platform/Exception.h"
#include "tools/CommandLine.h"
#include "tools/DataBuild.h"

// Checks the arguments of the build command and then hands the work to a DataBuild object.
// Argument mistakes return ExitUsage before DataBuild is created, and an Exception thrown during
// the run is reported and returned as ExitFailure.
int RunBuildCommand(const QStringList& args)
{
    QString error;
    const auto parsed = ParseArgs(args, { "--assets", "--out", "--po" }, error);
    if (!parsed)
        return UsageError("build", error);
    if (!parsed->Positional.isEmpty() || !parsed->Options.count("--assets") || !parsed->Options.count("--out"))
        return UsageError("build", QStringLiteral("needs --assets DIR and --out DIR"));
    try {
        // "--po" is optional; an empty string makes DataBuild use the po folder beside the assets
        // folder.
        const auto po = parsed->Options.find("--po");
        DataBuild(parsed->Options.at("--assets"), parsed->Options.at("--out"),
            po == parsed->Options.end() ? QString() : po->second)
            .Run();
    } catch (const Exception& e) {
        return Failure("build", e.Message());
    }
    return ExitSuccess;
}
