// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of deciphering a 1 MB entry with the entry cipher, beside a bare
// AES-128-ECB pass of OpenSSL over the same bytes, so that the ratio shows what
// the final-block rule, the streams and the key derivation add.
#include "data/TKVCipher.h"
#include "platform/TStream.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

constexpr int EntrySize = 1024 * 1024;

QByteArray Plaintext()
{
    QByteArray bytes(EntrySize, Qt::Uninitialized);
    for (int i = 0; i < EntrySize; ++i)
        bytes[i] = char(i * 131 + (i >> 9));
    return bytes;
}

void DecryptStream(benchmark::State& state)
{
    TKVCipher cipher;
    cipher.DeriveKey("benchmark passphrase");
    const QByteArray enciphered = cipher.EncryptBytes(Plaintext());
    for (auto _ : state) {
        // As the program plays a sound: derive the key, then decipher the entry.
        TKVCipher player;
        player.DeriveKey("benchmark passphrase");
        TMemoryStream in(enciphered);
        TMemoryStream out;
        player.DecryptStream(in, out);
        benchmark::DoNotOptimize(out.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * enciphered.size());
}

void PlainAes128Ecb(benchmark::State& state)
{
    TKVCipher cipher;
    cipher.DeriveKey("benchmark passphrase");
    const QByteArray enciphered = cipher.EncryptBytes(Plaintext());
    QByteArray out(enciphered.size(), Qt::Uninitialized);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int written = 0;
        EVP_DecryptInit_ex(context, EVP_aes_128_ecb(), nullptr, cipher.Key().data(), nullptr);
        EVP_CIPHER_CTX_set_padding(context, 0);
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
            reinterpret_cast<const unsigned char*>(enciphered.constData()), int(enciphered.size()));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(int64_t(state.iterations()) * enciphered.size());
}

void KeyDerivation(benchmark::State& state)
{
    for (auto _ : state) {
        TKVCipher cipher;
        cipher.DeriveKey("benchmark passphrase");
        benchmark::DoNotOptimize(cipher.Key().data());
    }
}

}

BENCHMARK(DecryptStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainAes128Ecb)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyDerivation)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
