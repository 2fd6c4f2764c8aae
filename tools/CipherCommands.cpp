// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CipherCommands.h"

#include "data/TKVCipher.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "tools/CommandLine.h"

#include <functional>

namespace {

// Runs four commands that encipher or decipher either a file or a single text. The public
// functions only choose a name and a Direction; RunFileCipher and RunTextCipher wrap the actual
// work in a lambda, and RunCipherCommand checks the arguments, prepares the cipher and calls that
// lambda. Errors in the arguments give ExitUsage, while an Exception from the key derivation or
// the work gives ExitFailure.
enum class Direction { Encrypt, Decrypt };

// Parses "--pass PASSPHRASE" and PositionalCount further arguments, then runs
// Work with the keyed cipher and those arguments.
int RunCipherCommand(const QStringList& args, const char* name, qsizetype positionalCount, const char* expected,
    const std::function<void(TKVCipher&, const QStringList&)>& work)
{
    QString error;
    const std::optional<ParsedArgs> parsed = ParseArgs(args, { QStringLiteral("--pass") }, error);
    if (!parsed)
        return UsageError(name, error);
    if (!parsed->Options.contains(QStringLiteral("--pass")))
        return UsageError(name, QStringLiteral("--pass is required"));
    if (parsed->Positional.size() != positionalCount)
        return UsageError(name, QString::fromLatin1(expected));
    try {
        TKVCipher cipher;
        // The key must be set before work runs, since the lambdas use the cipher as they receive
        // it.
        cipher.DeriveKey(ArgBytes(parsed->Options.at(QStringLiteral("--pass"))));
        work(cipher, parsed->Positional);
    } catch (const Exception& e) {
        return Failure(name, e.Message());
    }
    return ExitSuccess;
}

int RunFileCipher(const QStringList& args, const char* name, Direction direction)
{
    return RunCipherCommand(
        args, name, 2, "expected IN and OUT", [direction](TKVCipher& cipher, const QStringList& files) {
            TFileStream in(files[0], TFileMode::fmOpenRead);
            // The result is collected in memory and saved as the last step. An exception while
            // enciphering or deciphering skips SaveToFile, so OUT is not touched.
            TMemoryStream out;
            if (direction == Direction::Encrypt)
                cipher.EncryptStream(in, out);
            else
                cipher.DecryptStream(in, out);
            out.SaveToFile(files[1]);
        });
}

int RunTextCipher(const QStringList& args, const char* name, Direction direction)
{
    return RunCipherCommand(
        args, name, 1, "expected one text", [direction](TKVCipher& cipher, const QStringList& texts) {
            // The text enters the cipher as local 8-bit bytes, and PrintLine writes the resulting
            // bytes without converting them.
            const QByteArray text = ArgBytes(texts[0]);
            PrintLine(direction == Direction::Encrypt ? cipher.EncryptString(text) : cipher.DecryptString(text));
        });
}

}

int RunEncryptCommand(const QStringList& args) { return RunFileCipher(args, "encrypt", Direction::Encrypt); }

int RunDecryptCommand(const QStringList& args) { return RunFileCipher(args, "decrypt", Direction::Decrypt); }

int RunEncstrCommand(const QStringList& args) { return RunTextCipher(args, "encstr", Direction::Encrypt); }

int RunDecstrCommand(const QStringList& args) { return RunTextCipher(args, "decstr", Direction::Decrypt); }
