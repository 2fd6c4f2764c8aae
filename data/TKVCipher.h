// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's cipher for enciphered entries and texts: AES-128 in ECB mode,
// the key derived from a passphrase by the program's own key digest, and a
// final block that always follows the data and records how many of its bytes
// are data. Texts travel as Base64. A wrong passphrase is not detected: it only
// yields garbage.

#include "platform/Exception.h"

#include <QByteArray>
#include <array>
#include <cstdint>

class TStream;

// Enciphered input that is not in the expected form ("Invalid file format",
// "Invalid Base64 Character").
QUILO_DECLARE_EXCEPTION(ECipherError, Exception);

class TKVCipher {
public:
    static constexpr int BlockSize = 16;
    using TKey = std::array<uint8_t, 16>;
    using TDigest = std::array<uint8_t, 256>;

    // The digest's starting value: the first 256 bytes of the hexadecimal
    // expansion of pi's fraction.
    static const TDigest& InitialDigest();
    // The 256-byte digest of a passphrase (its bytes, no terminator).
    static TDigest KeyDigest(const QByteArray& passphrase);
    // The digest's first 16 bytes become the key.
    void DeriveKey(const QByteArray& passphrase);
    void SetKey(const TKey& key) { m_key = key; }
    const TKey& Key() const { return m_key; }

    // Enciphers everything from In's position to its end and appends it to Out.
    void EncryptStream(TStream& in, TStream& out) const;
    // Deciphers everything from In's position (callers rewind it) and appends
    // the plaintext to Out. Raises ECipherError "Invalid file format" when less
    // than one block is left; trailing bytes short of a block are ignored.
    void DecryptStream(TStream& in, TStream& out) const;

    QByteArray EncryptBytes(const QByteArray& plain) const;
    QByteArray DecryptBytes(const QByteArray& enciphered) const;
    // The enciphered bytes of Text in Base64, and back.
    QByteArray EncryptString(const QByteArray& text) const;
    QByteArray DecryptString(const QByteArray& base64) const;

    // Strict Base64 decoding; raises ECipherError on characters outside the
    // alphabet, misplaced "=" padding or a length that is not a multiple of four.
    static QByteArray DecodeBase64(const QByteArray& text);

private:
    TKey m_key {};
};
