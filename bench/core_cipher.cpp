// Save-file cipher throughput: encode (AES-256-ECB + Base64) and decode on typical and large
// save texts. Compare with `openssl speed -evp aes-256-ecb` (see README.md).
#include "core/Cipher.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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

} // namespace

BENCHMARK(BM_AesEncrypt)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
BENCHMARK(BM_Encode)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
BENCHMARK(BM_Decode)->Arg(1 << 10)->Arg(16 << 10)->Arg(100 << 10);
BENCHMARK_MAIN();
