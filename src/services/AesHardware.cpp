#include "services/AesHardware.h"

#include "services/Cipher.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace aes_hardware {
namespace {

// The portable schedule holds each round key as four big-endian words; the instructions want the
// key's bytes in order, so each word's bytes are swapped back.
__attribute__((target("sse4.1,aes"))) inline __m128i roundKey(const std::uint32_t* words) {
    const __m128i swap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), swap);
}

// Eight blocks in flight hide the instructions' latency; the rest go one by one.
template <int NR, bool Decrypt>
__attribute__((target("sse4.1,aes"))) inline __m128i rounds(__m128i x, const __m128i* k) {
    x = _mm_xor_si128(x, k[0]);
#pragma GCC unroll 14
    for (int r = 1; r < NR; ++r) x = Decrypt ? _mm_aesdec_si128(x, k[r]) : _mm_aesenc_si128(x, k[r]);
    return Decrypt ? _mm_aesdeclast_si128(x, k[NR]) : _mm_aesenclast_si128(x, k[NR]);
}

// Eight blocks in flight hide the instructions' latency; the rest go one by one.
template <int NR, bool Decrypt>
__attribute__((target("sse4.1,aes"))) void run(const __m128i* k, const std::uint8_t* in, std::uint8_t* out,
                                               std::size_t blocks) {
    std::size_t b = 0;
    for (; b + 8 <= blocks; b += 8) {
        __m128i x[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            x[i] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * (b + i))), k[0]);
#pragma GCC unroll 14
        for (int r = 1; r < NR; ++r)
#pragma GCC unroll 8
            for (int i = 0; i < 8; ++i) x[i] = Decrypt ? _mm_aesdec_si128(x[i], k[r]) : _mm_aesenc_si128(x[i], k[r]);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * (b + i)),
                             Decrypt ? _mm_aesdeclast_si128(x[i], k[NR]) : _mm_aesenclast_si128(x[i], k[NR]));
    }
    for (; b < blocks; ++b) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b), rounds<NR, Decrypt>(x, k));
    }
}

template <bool Decrypt>
__attribute__((target("sse4.1,aes"))) void dispatch(const aes_context& ctx, const std::uint8_t* in,
                                                    std::uint8_t* out, std::size_t blocks) {
    __m128i k[15];
    const int nr = ctx.nr;
    for (int r = 0; r <= nr; ++r) k[r] = roundKey(ctx.erk + 4 * r);
    if (Decrypt) {
        // The equivalent inverse cipher: the rounds in reverse, the middle ones through
        // InvMixColumns, as the portable decryption keys are built.
        __m128i d[15];
        d[0] = k[nr];
        for (int r = 1; r < nr; ++r) d[r] = _mm_aesimc_si128(k[nr - r]);
        d[nr] = k[0];
        for (int r = 0; r <= nr; ++r) k[r] = d[r];
    }
    switch (nr) {
    case 10: run<10, Decrypt>(k, in, out, blocks); return;
    case 12: run<12, Decrypt>(k, in, out, blocks); return;
    default: run<14, Decrypt>(k, in, out, blocks); return;
    }
}

} // namespace

bool available() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

void encryptBlocks(const aes_context& ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
    dispatch<false>(ctx, input, output, blocks);
}

void decryptBlocks(const aes_context& ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
    dispatch<true>(ctx, input, output, blocks);
}

} // namespace aes_hardware

#else

namespace aes_hardware {
bool available() { return false; }
void encryptBlocks(const aes_context&, const std::uint8_t*, std::uint8_t*, std::size_t) {}
void decryptBlocks(const aes_context&, const std::uint8_t*, std::uint8_t*, std::size_t) {}
} // namespace aes_hardware

#endif
