// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVCipher.h"

#include "platform/TStream.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

namespace {

// The first 256 bytes of the hexadecimal expansion of the fractional part of
// pi, most significant first. They were computed at development time with
// Machin's formula in exact integer arithmetic and checked against an
// independent arbitrary-precision evaluation of pi; the digest starts from them.
constexpr std::array<uint8_t, 256> PiFraction = {
    0x24,
    0x3F,
    0x6A,
    0x88,
    0x85,
    0xA3,
    0x08,
    0xD3,
    0x13,
    0x19,
    0x8A,
    0x2E,
    0x03,
    0x70,
    0x73,
    0x44,
    0xA4,
    0x09,
    0x38,
    0x22,
    0x29,
    0x9F,
    0x31,
    0xD0,
    0x08,
    0x2E,
    0xFA,
    0x98,
    0xEC,
    0x4E,
    0x6C,
    0x89,
    0x45,
    0x28,
    0x21,
    0xE6,
    0x38,
    0xD0,
    0x13,
    0x77,
    0xBE,
    0x54,
    0x66,
    0xCF,
    0x34,
    0xE9,
    0x0C,
    0x6C,
    0xC0,
    0xAC,
    0x29,
    0xB7,
    0xC9,
    0x7C,
    0x50,
    0xDD,
    0x3F,
    0x84,
    0xD5,
    0xB5,
    0xB5,
    0x47,
    0x09,
    0x17,
    0x92,
    0x16,
    0xD5,
    0xD9,
    0x89,
    0x79,
    0xFB,
    0x1B,
    0xD1,
    0x31,
    0x0B,
    0xA6,
    0x98,
    0xDF,
    0xB5,
    0xAC,
    0x2F,
    0xFD,
    0x72,
    0xDB,
    0xD0,
    0x1A,
    0xDF,
    0xB7,
    0xB8,
    0xE1,
    0xAF,
    0xED,
    0x6A,
    0x26,
    0x7E,
    0x96,
    0xBA,
    0x7C,
    0x90,
    0x45,
    0xF1,
    0x2C,
    0x7F,
    0x99,
    0x24,
    0xA1,
    0x99,
    0x47,
    0xB3,
    0x91,
    0x6C,
    0xF7,
    0x08,
    0x01,
    0xF2,
    0xE2,
    0x85,
    0x8E,
    0xFC,
    0x16,
    0x63,
    0x69,
    0x20,
    0xD8,
    0x71,
    0x57,
    0x4E,
    0x69,
    0xA4,
    0x58,
    0xFE,
    0xA3,
    0xF4,
    0x93,
    0x3D,
    0x7E,
    0x0D,
    0x95,
    0x74,
    0x8F,
    0x72,
    0x8E,
    0xB6,
    0x58,
    0x71,
    0x8B,
    0xCD,
    0x58,
    0x82,
    0x15,
    0x4A,
    0xEE,
    0x7B,
    0x54,
    0xA4,
    0x1D,
    0xC2,
    0x5A,
    0x59,
    0xB5,
    0x9C,
    0x30,
    0xD5,
    0x39,
    0x2A,
    0xF2,
    0x60,
    0x13,
    0xC5,
    0xD1,
    0xB0,
    0x23,
    0x28,
    0x60,
    0x85,
    0xF0,
    0xCA,
    0x41,
    0x79,
    0x18,
    0xB8,
    0xDB,
    0x38,
    0xEF,
    0x8E,
    0x79,
    0xDC,
    0xB0,
    0x60,
    0x3A,
    0x18,
    0x0E,
    0x6C,
    0x9E,
    0x0E,
    0x8B,
    0xB0,
    0x1E,
    0x8A,
    0x3E,
    0xD7,
    0x15,
    0x77,
    0xC1,
    0xBD,
    0x31,
    0x4B,
    0x27,
    0x78,
    0xAF,
    0x2F,
    0xDA,
    0x55,
    0x60,
    0x5C,
    0x60,
    0xE6,
    0x55,
    0x25,
    0xF3,
    0xAA,
    0x55,
    0xAB,
    0x94,
    0x57,
    0x48,
    0x98,
    0x62,
    0x63,
    0xE8,
    0x14,
    0x40,
    0x55,
    0xCA,
    0x39,
    0x6A,
    0x2A,
    0xAB,
    0x10,
    0xB6,
    0xB4,
    0xCC,
    0x5C,
    0x34,
    0x11,
    0x41,
    0xE8,
    0xCE,
    0xA1,
    0x54,
    0x86,
    0xAF,
    0x7C,
    0x72,
    0xE9,
    0x93,
};

using Word = uint32_t;

// The eight-line mixing step shared by the digest, the key schedule and the
// block function. Note that line 7 shifts DD, not CC.
// clang-format off
void Mix(Word& aa, Word& bb, Word& cc, Word& dd)
{
    aa += dd; dd += aa; aa ^= aa >> 7;
    bb += aa; aa += bb; bb ^= bb << 13;
    cc += bb; bb += cc; cc ^= cc >> 17;
    dd += cc; cc += dd; dd ^= dd << 9;
    aa += dd; dd += aa; aa ^= aa >> 3;
    bb += aa; aa += bb; bb ^= bb << 7;
    cc += bb; bb += cc; cc ^= dd >> 15;
    dd += cc; cc += dd; dd ^= dd << 11;
}
// clang-format on

Word LoadWord(const uint8_t* bytes)
{
    return Word(bytes[0]) | Word(bytes[1]) << 8 | Word(bytes[2]) << 16 | Word(bytes[3]) << 24;
}

void StoreWord(Word value, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

// The running state of the key digest: the digest bytes, and a 16-byte key seen
// as four little-endian words whose first eight bytes absorb the passphrase.
class DigestContext {
public:
    void Absorb(uint8_t b)
    {
        m_digest[m_digestIndex] ^= b;
        m_digestIndex = (m_digestIndex + 1) % 256;
        SetKeyByte(m_keyIndex, KeyByte(m_keyIndex) ^ b);
        if (++m_keyIndex == 8) {
            Mix128();
            m_keyIndex = 0;
        }
    }

    // Completes the current 8-byte group with 01 00 00 ..., which always runs
    // one more Mix128, even for an empty passphrase.
    void Pad()
    {
        const int count = 8 - m_keyIndex;
        for (int i = 0; i < count; ++i)
            Absorb(i == 0 ? 1 : 0);
    }

    TKVCipher::TDigest Finish()
    {
        const std::array<Word, 32> subkeys = KeySchedule();
        for (int block = 0; block < 16; ++block)
            EncipherBlock(subkeys, m_digest.data() + 16 * block);
        return m_digest;
    }

private:
    uint8_t KeyByte(int index) const { return uint8_t(m_k[index / 4] >> (8 * (index % 4))); }
    void SetKeyByte(int index, uint8_t value)
    {
        const int shift = 8 * (index % 4);
        m_k[index / 4] = (m_k[index / 4] & ~(Word(0xFF) << shift)) | Word(value) << shift;
    }

    void Mix128()
    {
        Word aa = m_k[3], bb = m_k[2], cc = m_k[1], dd = m_k[0];
        for (int i = 0; i < 4; ++i)
            Mix(aa, bb, cc, dd);
        m_k = { aa, bb, cc, dd };
    }

    std::array<Word, 32> KeySchedule() const
    {
        static constexpr Word Salts[4] = { 0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC };
        std::array<Word, 32> subkeys {};
        for (int s = 0; s < 4; ++s) {
            const Word salt = Salts[s];
            Word a = m_k[0], b = salt, c = m_k[1], d = salt, e = m_k[2], f = salt, g = m_k[3], h = salt;
            // clang-format off
            for (int i = 0; i < 8; ++i) {
                a ^= b << 11; d += a; b += c;
                b ^= c >> 2; e += b; c += d;
                c ^= d << 8; f += c; d += e;
                d ^= e >> 16; g += d; e += f;
                e ^= f << 10; h += e; f += g;
                f ^= g >> 4; a += f; g += h;
                g ^= h << 8; b += g; h += a;
                h ^= a >> 9; c += h; a += b;
            }
            // clang-format on
            const Word words[8] = { a, b, c, d, e, f, g, h };
            std::copy(std::begin(words), std::end(words), subkeys.begin() + 8 * s);
        }
        return subkeys;
    }

    // An eight-round Feistel network whose round function is two Mix steps
    // keyed by one pair of subkeys.
    static void EncipherBlock(const std::array<Word, 32>& subkeys, uint8_t* block)
    {
        Word r0 = LoadWord(block), r1 = LoadWord(block + 4);
        Word l0 = LoadWord(block + 8), l1 = LoadWord(block + 12);
        for (int round = 0; round < 8; ++round) {
            Word aa = r0, bb = subkeys[2 * round], cc = r1, dd = subkeys[2 * round + 1];
            Mix(aa, bb, cc, dd);
            std::swap(aa, cc);
            std::swap(bb, dd);
            Mix(aa, bb, cc, dd);
            const Word t0 = l0 ^ aa ^ bb;
            const Word t1 = l1 ^ cc ^ dd;
            l0 = r0;
            l1 = r1;
            r0 = t0;
            r1 = t1;
        }
        StoreWord(l0, block);
        StoreWord(l1, block + 4);
        StoreWord(r0, block + 8);
        StoreWord(r1, block + 12);
    }

    TKVCipher::TDigest m_digest = PiFraction;
    int m_digestIndex = 0;
    std::array<Word, 4> m_k = { 0x55555555, 0x55555555, 0x55555555, 0x55555555 };
    int m_keyIndex = 0;
};

ECipherError InvalidFileFormat() { return ECipherError(QStringLiteral("Invalid file format")); }

ECipherError InvalidBase64Character() { return ECipherError(QStringLiteral("Invalid Base64 Character")); }

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// AES-128-ECB without padding over whole blocks, one direction per object.
class BlockCipher {
public:
    BlockCipher(const TKVCipher::TKey& key, bool encrypt)
        : m_context(EVP_CIPHER_CTX_new())
    {
        if (!m_context
            || EVP_CipherInit_ex(m_context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1
            || EVP_CIPHER_CTX_set_padding(m_context.get(), 0) != 1)
            throw ECipherError(QStringLiteral("The AES cipher is not available"));
    }

    // Transforms Count bytes (a multiple of the block size) in place.
    void Run(uint8_t* data, int count)
    {
        int written = 0;
        if (EVP_CipherUpdate(m_context.get(), data, &written, data, count) != 1 || written != count)
            throw ECipherError(QStringLiteral("AES cipher failure"));
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> m_context;
};

// Whole blocks go through in chunks so that large entries need no second copy.
constexpr int ChunkSize = 64 * 1024;

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}

const TKVCipher::TDigest& TKVCipher::InitialDigest() { return PiFraction; }

TKVCipher::TDigest TKVCipher::KeyDigest(const QByteArray& passphrase)
{
    DigestContext context;
    for (const char c : passphrase)
        context.Absorb(uint8_t(c));
    context.Pad();
    return context.Finish();
}

void TKVCipher::DeriveKey(const QByteArray& passphrase)
{
    const TDigest digest = KeyDigest(passphrase);
    std::copy_n(digest.begin(), m_key.size(), m_key.begin());
}

void TKVCipher::EncryptStream(TStream& in, TStream& out) const
{
    BlockCipher cipher(m_key, true);
    int64_t remaining = std::max<int64_t>(0, in.Size() - in.Position());
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[ChunkSize]);
    while (remaining >= BlockSize) {
        const int count = int(std::min<int64_t>(ChunkSize, remaining - remaining % BlockSize));
        in.ReadBuffer(chunk.get(), count);
        cipher.Run(chunk.get(), count);
        out.WriteBuffer(chunk.get(), count);
        remaining -= count;
    }
    uint8_t last[BlockSize] = {};
    in.ReadBuffer(last, remaining);
    last[BlockSize - 1] = uint8_t(remaining);
    cipher.Run(last, BlockSize);
    out.WriteBuffer(last, BlockSize);
}

void TKVCipher::DecryptStream(TStream& in, TStream& out) const
{
    const int64_t length = std::max<int64_t>(0, in.Size() - in.Position());
    if (length < BlockSize)
        throw InvalidFileFormat();
    BlockCipher cipher(m_key, false);
    int64_t full = (length / BlockSize - 1) * BlockSize;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[ChunkSize]);
    while (full > 0) {
        const int count = int(std::min<int64_t>(ChunkSize, full));
        if (in.Read(chunk.get(), count) != count)
            throw InvalidFileFormat();
        cipher.Run(chunk.get(), count);
        out.WriteBuffer(chunk.get(), count);
        full -= count;
    }
    uint8_t last[BlockSize];
    if (in.Read(last, BlockSize) != BlockSize)
        throw InvalidFileFormat();
    cipher.Run(last, BlockSize);
    // A valid final block counts 0 to 15 data bytes. A larger count comes only
    // from a wrong key or damaged data; it is clamped so that the output stays
    // within the block and a wrong key still just yields garbage.
    const int count = std::min<int>(last[BlockSize - 1], BlockSize - 1);
    out.WriteBuffer(last, count);
}

QByteArray TKVCipher::EncryptBytes(const QByteArray& plain) const
{
    TMemoryStream in(plain);
    TMemoryStream out;
    EncryptStream(in, out);
    return out.Bytes();
}

QByteArray TKVCipher::DecryptBytes(const QByteArray& enciphered) const
{
    TMemoryStream in(enciphered);
    TMemoryStream out;
    DecryptStream(in, out);
    return out.Bytes();
}

QByteArray TKVCipher::EncryptString(const QByteArray& text) const { return EncryptBytes(text).toBase64(); }

QByteArray TKVCipher::DecryptString(const QByteArray& base64) const { return DecryptBytes(DecodeBase64(base64)); }

QByteArray TKVCipher::DecodeBase64(const QByteArray& text)
{
    // Every character must lie between "+" and "z"; characters in that range
    // that are not in the alphabet are refused the same way rather than being
    // given some arbitrary value.
    const qsizetype length = text.size();
    qsizetype padding = 0;
    while (padding < 2 && padding < length && text[length - 1 - padding] == '=')
        ++padding;
    for (qsizetype i = 0; i < length - padding; ++i) {
        if (Base64Value(text[i]) < 0)
            throw InvalidBase64Character();
    }
    if (length % 4 != 0)
        throw ECipherError(QStringLiteral("Invalid Base64 length"));

    QByteArray bytes;
    bytes.reserve(length / 4 * 3);
    for (qsizetype group = 0; group < length; group += 4) {
        uint32_t bits = 0;
        int chars = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[group + i];
            if (c == '=')
                break;
            bits |= uint32_t(Base64Value(c)) << (18 - 6 * i);
            ++chars;
        }
        const int produced = chars - 1;
        for (int i = 0; i < produced; ++i)
            bytes.append(char(bits >> (16 - 8 * i)));
    }
    return bytes;
}
