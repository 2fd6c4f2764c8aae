// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVCipher.h"

#include "platform/TStream.h"

#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray FromHexField(const QByteArray& field) { return field == "-" ? QByteArray() : QByteArray::fromHex(field); }

QByteArray KeyBytes(const TKVCipher& cipher)
{
    return QByteArray(reinterpret_cast<const char*>(cipher.Key().data()), int(cipher.Key().size()));
}

// The n-th hexadecimal digit of pi's fraction (n from 0) by the
// Bailey-Borwein-Plouffe digit extraction, independent of the table in the cipher.
int PiHexDigit(int n)
{
    auto series = [n](int j) {
        double sum = 0;
        for (int k = 0; k <= n; ++k) {
            const int denominator = 8 * k + j;
            double power = 1;
            int64_t base = 16 % denominator;
            for (int e = n - k; e > 0; e >>= 1) {
                if (e & 1)
                    power = std::fmod(power * double(base), denominator);
                base = base * base % denominator;
            }
            sum = std::fmod(sum + power / denominator, 1.0);
        }
        for (int k = n + 1; k <= n + 20; ++k)
            sum += std::pow(16.0, n - k) / (8 * k + j);
        return sum;
    };
    double x = 4 * series(1) - 2 * series(4) - series(5) - series(6);
    x -= std::floor(x);
    return int(x * 16);
}

void ExpectCipherError(const std::function<void()>& action, const QString& message)
{
    try {
        action();
        ADD_FAILURE() << "no ECipherError, expected " << message.toStdString();
    } catch (const ECipherError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

}

TEST(TKVCipherTest, InitialDigestIsTheHexExpansionOfPi)
{
    const TKVCipher::TDigest& digest = TKVCipher::InitialDigest();
    const uint8_t start[]
        = { 0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3, 0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73, 0x44 };
    for (size_t i = 0; i < sizeof start; ++i)
        EXPECT_EQ(digest[i], start[i]) << "byte " << i;
    for (int i = 0; i < 256; ++i) {
        const int expected = PiHexDigit(2 * i) << 4 | PiHexDigit(2 * i + 1);
        ASSERT_EQ(digest[size_t(i)], expected) << "byte " << i;
    }
}

// Vectors made by an independent implementation (make_cipher_vectors.py, AES
// from the Python cryptography package); the rows cover an empty passphrase, a
// group of exactly eight passphrase bytes, a passphrase longer than the digest
// and bytes above 127.
TEST(TKVCipherTest, MatchesTheReferenceVectors)
{
    QFile file(QStringLiteral(QUILO_TEST_DATA_DIR "/cipher_vectors.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        const QByteArray passphrase = FromHexField(fields[0]);
        const QByteArray plain = FromHexField(fields[2]);
        const QByteArray enciphered = QByteArray::fromHex(fields[3]);
        SCOPED_TRACE(fields[0].toStdString());
        TKVCipher cipher;
        cipher.DeriveKey(passphrase);
        EXPECT_EQ(KeyBytes(cipher).toHex(), fields[1]);
        EXPECT_EQ(cipher.EncryptBytes(plain).toHex(), enciphered.toHex());
        EXPECT_EQ(cipher.DecryptBytes(enciphered), plain);
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

TEST(TKVCipherTest, EncipheredLengthIsWholeBlocksPlusTheFinalBlock)
{
    TKVCipher cipher;
    cipher.DeriveKey("kleurplaat");
    // Sizes around the 64 KiB chunk in which whole blocks are processed too.
    const struct {
        int plain;
        int enciphered;
    } cases[] = { { 0, 16 }, { 1, 16 }, { 15, 16 }, { 16, 32 }, { 17, 32 }, { 32, 48 }, { 65535, 65536 },
        { 65536, 65552 }, { 65552, 65568 }, { 200000, 200000 - 200000 % 16 + 16 } };
    for (const auto& c : cases) {
        QByteArray plain(c.plain, Qt::Uninitialized);
        for (int i = 0; i < c.plain; ++i)
            plain[i] = char(i * 7 + c.plain);
        const QByteArray enciphered = cipher.EncryptBytes(plain);
        EXPECT_EQ(enciphered.size(), c.enciphered) << c.plain;
        EXPECT_EQ(cipher.DecryptBytes(enciphered), plain) << c.plain;
    }
}

TEST(TKVCipherTest, EmptyPlaintextGivesOneBlockOfZeros)
{
    TKVCipher cipher;
    cipher.DeriveKey("x");
    const QByteArray block = cipher.EncryptBytes({});
    // Deciphering with the bare AES key must show sixteen zero bytes; the final
    // block of a 16-byte plaintext of zeros enciphers the same block.
    const QByteArray zeros(16, '\0');
    EXPECT_EQ(cipher.EncryptBytes(zeros).mid(0, 16), block);
    EXPECT_EQ(cipher.DecryptBytes(block), QByteArray());
}

TEST(TKVCipherTest, ShortInputFailsAndTrailingBytesAreIgnored)
{
    TKVCipher cipher;
    cipher.DeriveKey("kleurplaat");
    for (int size : { 0, 1, 15 })
        ExpectCipherError([&] { cipher.DecryptBytes(QByteArray(size, 'a')); }, QStringLiteral("Invalid file format"));

    const QByteArray plain("sixteen bytes!!!");
    const QByteArray enciphered = cipher.EncryptBytes(plain);
    ASSERT_EQ(enciphered.size(), 32);
    EXPECT_EQ(cipher.DecryptBytes(enciphered + 'z'), plain);
    EXPECT_EQ(cipher.DecryptBytes(enciphered + QByteArray(15, 'z')), plain);
}

TEST(TKVCipherTest, FinalCountAboveFifteenStaysWithinTheBlock)
{
    TKVCipher cipher;
    cipher.DeriveKey("kleurplaat");
    QByteArray block(16, 'q');
    block[15] = char(0xFF);
    // The first enciphered block of a 16-byte plaintext is that plaintext's AES
    // block alone; on its own it is a final block with count 255.
    const QByteArray lone = cipher.EncryptBytes(block).left(16);
    EXPECT_EQ(cipher.DecryptBytes(lone), block.left(15));
}

TEST(TKVCipherTest, KeyDerivationIsDeterministicAndDependsOnEveryByte)
{
    TKVCipher first;
    TKVCipher second;
    first.DeriveKey("abcdefgh");
    second.DeriveKey("abcdefgh");
    EXPECT_EQ(KeyBytes(first), KeyBytes(second));

    const QByteArray variants[]
        = { "", "abcdefg", "abcdefgi", "bbcdefgh", "abcdefgh\x01", QByteArray("abcdefgh\0", 9) };
    for (const QByteArray& variant : variants) {
        TKVCipher other;
        other.DeriveKey(variant);
        EXPECT_NE(KeyBytes(other), KeyBytes(first)) << variant.toHex().toStdString();
    }
    // An empty passphrase still runs the padding group through the key mix, so
    // the digest is not the plain pi table enciphered under the initial key.
    EXPECT_NE(TKVCipher::KeyDigest({}), TKVCipher::InitialDigest());
}

TEST(TKVCipherTest, DecryptStreamAppendsAtTheOutputPosition)
{
    TKVCipher cipher;
    cipher.DeriveKey("kleurplaat");
    TMemoryStream in(QByteArray("prefix") + cipher.EncryptBytes("payload"));
    in.SetPosition(6);
    TMemoryStream out(QByteArray("head:"));
    out.Seek(0, TSeekOrigin::soEnd);
    cipher.DecryptStream(in, out);
    EXPECT_EQ(out.Bytes(), QByteArray("head:payload"));
}

TEST(TKVCipherTest, StringsRoundTripThroughBase64)
{
    TKVCipher cipher;
    cipher.DeriveKey("02D873451C61D7671CB899752484");
    const QByteArray texts[] = { "", "a", "The sound passphrase of the program, 40b", QByteArray("\x00\xff\x80", 3) };
    for (const QByteArray& text : texts) {
        const QByteArray base64 = cipher.EncryptString(text);
        EXPECT_EQ(base64.size(), ((text.size() / 16 + 1) * 16 + 2) / 3 * 4) << text.toStdString();
        EXPECT_EQ(cipher.DecryptString(base64), text);
    }
    EXPECT_EQ(cipher.EncryptString("The sound passphrase of the program, 40b").size(), 64);
}

TEST(TKVCipherTest, Base64DecodingIsStrict)
{
    const struct {
        const char* text;
        const char* decoded;
    } valid[] = { { "", "" }, { "QQ==", "A" }, { "QUI=", "AB" }, { "QUJD", "ABC" }, { "+/+/", "\xfb\xff\xbf" } };
    for (const auto& c : valid)
        EXPECT_EQ(TKVCipher::DecodeBase64(c.text), QByteArray(c.decoded)) << c.text;

    const struct {
        const char* text;
        const char* message;
    } invalid[] = {
        { "QUJ!", "Invalid Base64 Character" }, // below "+"
        { "QUJ{", "Invalid Base64 Character" }, // above "z"
        { "QU-D", "Invalid Base64 Character" }, // within "+".."z" but not in the alphabet
        { "QU@D", "Invalid Base64 Character" },
        { "QU\nJD", "Invalid Base64 Character" },
        { "Q=JD", "Invalid Base64 Character" }, // padding before the end
        { "Q===", "Invalid Base64 Character" },
        { "QUJDQ", "Invalid Base64 length" },
        { "QUJ", "Invalid Base64 length" },
    };
    for (const auto& c : invalid)
        ExpectCipherError([&] { TKVCipher::DecodeBase64(c.text); }, QString::fromLatin1(c.message));

    TKVCipher cipher;
    ExpectCipherError([&] { cipher.DecryptString("QUJD"); }, QStringLiteral("Invalid file format"));
}
