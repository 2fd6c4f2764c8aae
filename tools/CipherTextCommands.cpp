/*
 * Enciphers or deciphers one text from the command line and prints the result as a line. Both
 * commands go through RunTextCipher and differ only in the direction and in the name used for
 * messages.
 */
#include "tools/CipherTextCommands.h"

#include "data/TKVCipher.h"
#include "platform/Exception.h"
#include "tools/CommandLine.h"

namespace {

enum class Direction { Encrypt, Decrypt };

int RunTextCipher(const QStringList& args, const char* name, Direction direction)
{
    QString error;
    const std::optional<ParsedArgs> parsed = ParseArgs(args, { QStringLiteral("--pass") }, error);
    if (!parsed)
        return UsageError(name, error);
    if (!parsed->Options.contains(QStringLiteral("--pass")))
        return UsageError(name, QStringLiteral("--pass is required"));
    // A text with spaces must be quoted in the shell, or it arrives as several arguments and is
    // refused.
    if (parsed->Positional.size() != 1)
        return UsageError(name, QStringLiteral("expected one text"));
    try {
        TKVCipher cipher;
        cipher.DeriveKey(ArgBytes(parsed->Options.at(QStringLiteral("--pass"))));
        const QByteArray text = ArgBytes(parsed->Positional[0]);
        // Printing comes last, so a cipher error leaves standard output empty.
        PrintLine(direction == Direction::Encrypt ? cipher.EncryptString(text) : cipher.DecryptString(text));
    } catch (const Exception& e) {
        return Failure(name, e.Message());
    }
    return ExitSuccess;
}

}

int RunEncstrCommand(const QStringList& args) { return RunTextCipher(args, "encstr", Direction::Encrypt); }

int RunDecstrCommand(const QStringList& args) { return RunTextCipher(args, "decstr", Direction::Decrypt); }
