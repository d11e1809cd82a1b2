// Save-file cipher throughput: encode (AES-256-ECB + Base64) and decode on typical and large
// save texts, and both against OpenSSL's generic AES-256-ECB in the same run (see README.md).
#include "services/Cipher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string jsonLikeText(std::size_t n) {
    srand48(1);
    const char alphabet[] = "{}[]\":,0123456789abcdefghijklmnopqrstuvwxyz_";
    std::string s(n, ' ');
    for (auto& c : s) c = alphabet[lrand48() % (sizeof alphabet - 1)];
    return s;
}

void BM_Encode(benchmark::State& state) {
    coAesSetKey("benchkey-device-id");
    const std::string text = jsonLikeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The AES layer alone (what `openssl speed -evp aes-256-ecb` measures): blocks in place.
void BM_AesEncrypt(benchmark::State& state) {
    coAesSetKey("benchkey-device-id");
    std::string buffer = jsonLikeText(static_cast<std::size_t>(state.range(0)));
    auto* p = reinterpret_cast<std::uint8_t*>(buffer.data());
    for (auto _ : state) {
        aes_encrypt_blocks(&__gAesContext, p, p, buffer.size() / 16);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Decode(benchmark::State& state) {
    coAesSetKey("benchkey-device-id");
    const std::string stored = encode(jsonLikeText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(decode(stored));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename F>
double timed(F&& f) {
    const double start = threadSeconds();
    f();
    return threadSeconds() - start;
}

// Our AES layer and our encode against OpenSSL's AES-256-ECB (what `openssl speed -evp
// aes-256-ecb` runs), taken in turns inside each iteration on the same buffer, so a loaded machine
// slows all three alike; thread CPU time, so time spent waiting for a core counts for none.
// The label names the pair: our path (VARNO_AES=table forces the tables) against OpenSSL's
// generic code (AES-NI masked by main(), the default) or its AES-NI code (VARNO_OPENSSL=ni).
void BM_AgainstOpenSsl(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const int rounds = static_cast<int>(std::max<std::size_t>(1, (64 << 10) / n));
    coAesSetKey("benchkey-device-id");
    const std::string text = jsonLikeText(n);
    std::string blocks = text;
    auto* p = reinterpret_cast<std::uint8_t*>(blocks.data());
    std::vector<unsigned char> out(n + 16);
    unsigned char key[32] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    double openssl = 0, aes = 0, enc = 0;
    for (auto _ : state) {
        openssl += timed([&] {
            int len = 0;
            for (int r = 0; r < rounds; ++r)
                EVP_EncryptUpdate(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(n));
            benchmark::DoNotOptimize(out.data());
        });
        aes += timed([&] {
            for (int r = 0; r < rounds; ++r) aes_encrypt_blocks(&__gAesContext, p, p, n / 16);
            benchmark::DoNotOptimize(blocks.data());
        });
        enc += timed([&] {
            for (int r = 0; r < rounds; ++r) benchmark::DoNotOptimize(encode(text));
        });
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetLabel(std::string(aesPath() == AesPath::hardware ? "hardware" : "table") + " vs openssl " +
                   (std::getenv("VARNO_OPENSSL_NI") ? "aes-ni" : "generic"));
    const double mib = static_cast<double>(state.iterations()) * rounds * static_cast<double>(n) / (1 << 20);
    state.counters["openssl_MiBps"] = mib / openssl;
    state.counters["aes_MiBps"] = mib / aes;
    state.counters["encode_MiBps"] = mib / enc;
    state.counters["aes_ratio"] = openssl / aes;
    state.counters["encode_ratio"] = openssl / enc;
}

} // namespace

BENCHMARK(BM_AgainstOpenSsl)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10)->MinTime(0.5);
BENCHMARK(BM_AesEncrypt)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
BENCHMARK(BM_Encode)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
BENCHMARK(BM_Decode)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
int main(int argc, char** argv) {
    // OpenSSL reads its CPU mask when it loads: run again with AES-NI (and its vector AES) masked,
    // unless the peer asked for is OpenSSL's AES-NI code.
    const char* peer = std::getenv("VARNO_OPENSSL");
    if (peer && std::strcmp(peer, "ni") == 0) {
        ::setenv("VARNO_OPENSSL_NI", "1", 1);
    } else if (std::getenv("OPENSSL_ia32cap") == nullptr) {
        ::setenv("OPENSSL_ia32cap", "~0x200000200000000", 1);
        ::execv("/proc/self/exe", argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
