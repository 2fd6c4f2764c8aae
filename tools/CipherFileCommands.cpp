/*
 * Enciphers or deciphers one file with a key derived from the passphrase. Both commands go through
 * RunFileCipher and differ only in the direction and in the name used for messages.
 */
#include "tools/CipherFileCommands.h"

#include "data/TKVCipher.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "tools/CommandLine.h"

namespace {

enum class Direction { Encrypt, Decrypt };

int RunFileCipher(const QStringList& args, const char* name, Direction direction)
{
    QString error;
    const std::optional<ParsedArgs> parsed = ParseArgs(args, { QStringLiteral("--pass") }, error);
    if (!parsed)
        return UsageError(name, error);
    if (!parsed->Options.contains(QStringLiteral("--pass")))
        return UsageError(name, QStringLiteral("--pass is required"));
    // Checked before the indexing below, which takes IN from position 0 and OUT from position 1.
    if (parsed->Positional.size() != 2)
        return UsageError(name, QStringLiteral("expected IN and OUT"));
    try {
        TKVCipher cipher;
        cipher.DeriveKey(ArgBytes(parsed->Options.at(QStringLiteral("--pass"))));
        TFileStream in(parsed->Positional[0], TFileMode::fmOpenRead);
        // Holding the result in memory until the cipher has finished means that an exception on
        // the way leaves an existing OUT as it was.
        TMemoryStream out;
        if (direction == Direction::Encrypt)
            cipher.EncryptStream(in, out);
        else
            cipher.DecryptStream(in, out);
        out.SaveToFile(parsed->Positional[1]);
    } catch (const Exception& e) {
        return Failure(name, e.Message());
    }
    return ExitSuccess;
}

}

int RunEncryptCommand(const QStringList& args) { return RunFileCipher(args, "encrypt", Direction::Encrypt); }

int RunDecryptCommand(const QStringList& args) { return RunFileCipher(args, "decrypt", Direction::Decrypt); }
