// SPDX-License-Identifier: GPL-3.0-or-later
// Deciphers arbitrary bytes as an enciphered stream and as a Base64 text: any
// input must end in plaintext or an ECipherError, never in a crash or an
// output longer than the input allows.
#include "data/TKVCipher.h"
#include "platform/TStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TKVCipher cipher;
    // The first bytes double as the passphrase, so that keys vary too.
    cipher.DeriveKey(bytes.left(8));
    try {
        TMemoryStream in(bytes);
        TMemoryStream out;
        cipher.DecryptStream(in, out);
        if (out.Size() > qsizetype(size))
            std::abort();
    } catch (const ECipherError&) {
    }
    try {
        const QByteArray plain = cipher.DecryptString(bytes);
        if (plain.size() > qsizetype(size))
            std::abort();
    } catch (const ECipherError&) {
    }
    return 0;
}
