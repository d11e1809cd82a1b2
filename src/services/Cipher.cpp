/*
 * Encrypts and decrypts text with AES in independent 16-byte blocks and carries the result as
 * Base64. A key is first expanded into encryption and decryption round keys held in a context;
 * block calls then run either on the processor's AES instructions or on lookup tables, which give
 * the same bytes. encode pads the text with zero bytes, encrypts it and writes Base64, and decode
 * goes the opposite way and strips the trailing zeros. Calls without a context of their own share
 * one global context, so coAesSetKey has to run before them, with the same key for writing and
 * reading.
 */
#include "services/Cipher.h"

#include "BuildSettings.h"
#include "services/AesHardware.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

// Shared by decode, the one-argument encode and the coAes functions. Changing its key between an
// encode and the matching decode makes the text unreadable.
aes_context __gAesContext;

namespace {

// ---- AES tables (FIPS-197), built at compile time from the field arithmetic ----------------

constexpr std::uint8_t xtime(std::uint8_t x) {
    // Doubles a value in the AES field. When the top bit is shifted out, 0x1b folds it back in:
    // 0xae becomes 0x15c, the cast drops the ninth bit to leave 0x5c, and the xor gives 0x47.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Field multiplication by shift and add, where adding is xor. Each set bit of b adds the current
// doubling of a: for b = 3 the result is a ^ xtime(a), so 0x57 times 3 is 0x57 ^ 0xae = 0xf9.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    while (b) {
        if (b & 1) p ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return p;
}

// Moves the lowest byte to the top: 0x11223344 becomes 0x44112233.
constexpr std::uint32_t rotr8(std::uint32_t x) { return (x >> 8) | (x << 24); }

// Each 32-bit entry holds what one state byte adds to a whole output column, so a round needs four
// lookups and xors per column. Tables 1 to 3 are table 0 rotated by one to three bytes, one table
// for each row of the state.
struct Tables {
    std::array<std::uint8_t, 256> fsb{};   // S-box
    std::array<std::uint8_t, 256> rsb{};   // inverse S-box
    std::array<std::uint32_t, 256> ft0{}, ft1{}, ft2{}, ft3{};  // SubBytes + MixColumns
    std::array<std::uint32_t, 256> rt0{}, rt1{}, rt2{}, rt3{};  // InvSubBytes + InvMixColumns
    std::array<std::uint32_t, 10> rcon{};
};

constexpr Tables makeTables() {
    Tables t{};
    // Multiplicative inverse through powers of the generator 3.
    std::array<std::uint8_t, 256> pow{}, log{};
    std::uint8_t x = 1;
    // The loop takes 256 steps although the powers repeat after 255. The last step sets pow[255]
    // to 1 and changes log[1] from 0 to 255; without it, the inverse of 1 would be read from an
    // unset entry.
    for (int i = 0; i < 256; ++i) {
        pow[static_cast<std::size_t>(i)] = x;
        log[x] = static_cast<std::uint8_t>(i);
        // x ^ xtime(x) is x times 3, the next power of the generator.
        x = static_cast<std::uint8_t>(x ^ xtime(x));
    }
    for (int i = 0; i < 256; ++i) {
        // The inverse of 3^n is 3^(255 - n). Zero has no logarithm and is mapped to zero
        // separately.
        std::uint8_t inv = i == 0 ? 0 : pow[static_cast<std::size_t>(255 - log[static_cast<std::size_t>(i)])];
        std::uint8_t s = inv;
        std::uint8_t r = inv;
        // Xors the inverse with its own rotations by one to four bits; the constant 0x63 follows.
        // Input 0 has inverse 0 and so ends as 0x63.
        for (int k = 0; k < 4; ++k) {  // affine transform
            r = static_cast<std::uint8_t>((r << 1) | (r >> 7));
            s ^= r;
        }
        s ^= 0x63;
        t.fsb[static_cast<std::size_t>(i)] = s;
        t.rsb[s] = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.fsb[static_cast<std::size_t>(i)];
        // The top byte belongs to row 0 of the column. For i = 0 the S-box gives 0x63, doubled
        // 0xc6 and tripled 0xa5, so the entry is 0xc66363a5.
        const std::uint32_t f = (std::uint32_t(gmul(s, 2)) << 24) | (std::uint32_t(s) << 16) |
                                (std::uint32_t(s) << 8) | std::uint32_t(gmul(s, 3));
        t.ft0[static_cast<std::size_t>(i)] = f;
        t.ft1[static_cast<std::size_t>(i)] = rotr8(f);
        t.ft2[static_cast<std::size_t>(i)] = rotr8(rotr8(f));
        t.ft3[static_cast<std::size_t>(i)] = rotr8(rotr8(rotr8(f)));
        const std::uint8_t r = t.rsb[static_cast<std::size_t>(i)];
        // The same layout for decryption, with the inverse S-box applied first and the factors 14,
        // 9, 13 and 11 from the top byte down.
        const std::uint32_t g = (std::uint32_t(gmul(r, 14)) << 24) | (std::uint32_t(gmul(r, 9)) << 16) |
                                (std::uint32_t(gmul(r, 13)) << 8) | std::uint32_t(gmul(r, 11));
        t.rt0[static_cast<std::size_t>(i)] = g;
        t.rt1[static_cast<std::size_t>(i)] = rotr8(g);
        t.rt2[static_cast<std::size_t>(i)] = rotr8(rotr8(g));
        t.rt3[static_cast<std::size_t>(i)] = rotr8(rotr8(rotr8(g)));
    }
    // Successive doublings of 1, kept in the top byte where the key schedule adds them. Ten are
    // enough: a 128-bit key uses the most, up to index 43 / 4 - 1 = 9.
    std::uint8_t rc = 1;
    for (auto& w : t.rcon) {
        w = std::uint32_t(rc) << 24;
        rc = xtime(rc);
    }
    return t;
}

constexpr Tables T = makeTables();
static_assert(T.fsb[0x00] == 0x63 && T.fsb[0x53] == 0xed && T.rsb[0x63] == 0x00, "S-box of FIPS-197");

// memcpy lets the pointer have any alignment. The swap yields big-endian words on a little-endian
// processor, which this code assumes.
inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);  // big-endian words, one load and one swap
}

inline void store32(std::uint8_t* p, std::uint32_t v) {
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// Puts each byte of the word through the S-box and leaves it in its place; used by the key
// expansion.
inline std::uint32_t subWord(std::uint32_t w) {
    return (std::uint32_t(T.fsb[w >> 24]) << 24) | (std::uint32_t(T.fsb[(w >> 16) & 255]) << 16) |
           (std::uint32_t(T.fsb[(w >> 8) & 255]) << 8) | T.fsb[w & 255];
}

// InvMixColumns of one round-key word (for the equivalent inverse cipher).
inline std::uint32_t invMixWord(std::uint32_t w) {
    // The rt tables undo the S-box before they mix. Looking up fsb of each byte first cancels that
    // step, so only the column mixing remains.
    return T.rt0[T.fsb[w >> 24]] ^ T.rt1[T.fsb[(w >> 16) & 255]] ^ T.rt2[T.fsb[(w >> 8) & 255]] ^
           T.rt3[T.fsb[w & 255]];
}

// The padding character sits at index 64, after the 64 digits, which is why Encode_GetChar accepts
// 64 as well.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// The inverse of kAlphabet through character offsets: 'A' (65) gives 0, 'a' (97) gives 26 and '0'
// (48) gives 52. The tests for '+' and '/' must come first, because both lie below ':' and would
// otherwise be taken for digits.
constexpr std::uint8_t decodeValue(unsigned char c) {
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return 64;
    // Outside the alphabet the values are meaningless on purpose: the JSON parse fails later.
    if (c < ':') return static_cast<std::uint8_t>(c + 4);
    if (c <= 'Z') return static_cast<std::uint8_t>(c - 65);
    if (c <= 'z') return static_cast<std::uint8_t>(c - 71);
    return 64;
}

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) t[c] = decodeValue(static_cast<unsigned char>(c));
    return t;
}

// It has an entry for all 256 byte values, so an unsigned char can index it without a range check.
constexpr std::array<std::uint8_t, 256> kDecodeTable = makeDecodeTable();

} // namespace

// Expands a key of 128, 192 or 256 bits and returns 0. Another size returns 1 and leaves the
// context as it was. The key must supply nbits / 8 bytes.
int aes_set_key(aes_context* ctx, const std::uint8_t* key, int nbits) {
    int nk;
    switch (nbits) {
    case 128: nk = 4; break;
    case 192: nk = 6; break;
    case 256: nk = 8; break;
    default: return 1;
    }
    // 4, 6 or 8 key words give 10, 12 or 14 rounds. One round key is needed before the first round
    // and one for each round, so 256 bits expand to 4 * 15 = 60 words.
    ctx->nr = nk + 6;
    const int total = 4 * (ctx->nr + 1);
    std::uint32_t* w = ctx->erk;
    for (int i = 0; i < nk; ++i) w[i] = load32(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        // At the start of each key-length group the previous word is rotated left by one byte,
        // substituted and given a round constant. With nk = 8, i = 8 uses rcon[0] and i = 16 uses
        // rcon[1].
        if (i % nk == 0) temp = subWord((temp << 8) | (temp >> 24)) ^ T.rcon[static_cast<std::size_t>(i / nk - 1)];
        else if (nk > 6 && i % nk == 4) temp = subWord(temp);
        // Every new word depends on the one before it and the one nk places back, so the words
        // must be built in ascending order.
        w[i] = w[i - nk] ^ temp;
    }
    // Decryption keys: the rounds in reverse, the middle ones through InvMixColumns.
    for (int r = 0; r <= ctx->nr; ++r) {
        for (int c = 0; c < 4; ++c) {
            // For 14 rounds, decryption round 1 takes words 52 to 55, the key of encryption round
            // 13. The first and last keys stay unmixed because they are added where no column
            // mixing takes place.
            const std::uint32_t k = w[4 * (ctx->nr - r) + c];
            ctx->drk[4 * r + c] = (r == 0 || r == ctx->nr) ? k : invMixWord(k);
        }
    }
    return 0;
}

namespace {

// One block with the round count fixed at compile time, so the rounds unroll and the round keys
// stay in registers' reach; the four T-tables are 4 KiB each, warm in the L1 cache.
// NR 0 is a context no key was set on (all zero): kept working as it always has, through the
// same code with the round count read at run time.
template <int NR>
inline void encryptBlock(const std::uint32_t* rk, const std::uint8_t* input, std::uint8_t* output, int nr = NR) {
    // The whole block is read into locals before anything is written, so input and output may be
    // the same buffer.
    std::uint32_t x0 = load32(input) ^ rk[0], x1 = load32(input + 4) ^ rk[1];
    std::uint32_t x2 = load32(input + 8) ^ rk[2], x3 = load32(input + 12) ^ rk[3];
#pragma GCC unroll 14
    for (int r = 1; r < (NR > 0 ? NR : nr); ++r) {
        rk += 4;
        // The byte shift of the rows is done by the choice of source words: column 0 takes its
        // four bytes from columns 0, 1, 2 and 3, and the next column starts one further on. All
        // four results are computed from the old state before it is replaced.
        const std::uint32_t y0 = T.ft0[x0 >> 24] ^ T.ft1[(x1 >> 16) & 255] ^ T.ft2[(x2 >> 8) & 255] ^ T.ft3[x3 & 255] ^ rk[0];
        const std::uint32_t y1 = T.ft0[x1 >> 24] ^ T.ft1[(x2 >> 16) & 255] ^ T.ft2[(x3 >> 8) & 255] ^ T.ft3[x0 & 255] ^ rk[1];
        const std::uint32_t y2 = T.ft0[x2 >> 24] ^ T.ft1[(x3 >> 16) & 255] ^ T.ft2[(x0 >> 8) & 255] ^ T.ft3[x1 & 255] ^ rk[2];
        const std::uint32_t y3 = T.ft0[x3 >> 24] ^ T.ft1[(x0 >> 16) & 255] ^ T.ft2[(x1 >> 8) & 255] ^ T.ft3[x2 & 255] ^ rk[3];
        x0 = y0; x1 = y1; x2 = y2; x3 = y3;
    }
    rk += 4;
    // The last round has no column mixing, so it uses the plain S-box instead of the combined
    // tables.
    auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (std::uint32_t(T.fsb[a >> 24]) << 24) | (std::uint32_t(T.fsb[(b >> 16) & 255]) << 16) |
               (std::uint32_t(T.fsb[(c >> 8) & 255]) << 8) | T.fsb[d & 255];
    };
    const std::uint32_t y0 = last(x0, x1, x2, x3) ^ rk[0];
    const std::uint32_t y1 = last(x1, x2, x3, x0) ^ rk[1];
    const std::uint32_t y2 = last(x2, x3, x0, x1) ^ rk[2];
    const std::uint32_t y3 = last(x3, x0, x1, x2) ^ rk[3];
    store32(output, y0); store32(output + 4, y1); store32(output + 8, y2); store32(output + 12, y3);
}

// N independent blocks side by side (ECB allows it): the table loads of one overlap the
// others', which a single block's chain of rounds cannot do. Two is the most that stays in
// registers; four spill and run slower.
template <int NR, int N>
inline void encryptSideBySide(const std::uint32_t* rk, const std::uint8_t* input, std::uint8_t* output) {
    // All N blocks are loaded here before the first store, which keeps encryption in place correct
    // for the pair as well.
    std::uint32_t a[N][4];
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b)
        for (int c = 0; c < 4; ++c) a[b][c] = load32(input + 16 * b + 4 * c) ^ rk[c];
    auto round = [](std::uint32_t w, std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t k) {
        return T.ft0[w >> 24] ^ T.ft1[(x >> 16) & 255] ^ T.ft2[(y >> 8) & 255] ^ T.ft3[z & 255] ^ k;
    };
#pragma GCC unroll 14
    for (int r = 1; r < NR; ++r) {
        // The key pointer moves once per round, not once per block, since all N blocks are in the
        // same round.
        rk += 4;
#pragma GCC unroll 4
        for (int b = 0; b < N; ++b) {
            const std::uint32_t c0 = round(a[b][0], a[b][1], a[b][2], a[b][3], rk[0]);
            const std::uint32_t c1 = round(a[b][1], a[b][2], a[b][3], a[b][0], rk[1]);
            const std::uint32_t c2 = round(a[b][2], a[b][3], a[b][0], a[b][1], rk[2]);
            const std::uint32_t c3 = round(a[b][3], a[b][0], a[b][1], a[b][2], rk[3]);
            a[b][0] = c0; a[b][1] = c1; a[b][2] = c2; a[b][3] = c3;
        }
    }
    rk += 4;
    auto last = [](std::uint32_t w, std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t k) {
        return ((std::uint32_t(T.fsb[w >> 24]) << 24) | (std::uint32_t(T.fsb[(x >> 16) & 255]) << 16) |
                (std::uint32_t(T.fsb[(y >> 8) & 255]) << 8) | T.fsb[z & 255]) ^ k;
    };
#pragma GCC unroll 4
    for (int b = 0; b < N; ++b) {
        std::uint8_t* o = output + 16 * b;
        store32(o, last(a[b][0], a[b][1], a[b][2], a[b][3], rk[0]));
        store32(o + 4, last(a[b][1], a[b][2], a[b][3], a[b][0], rk[1]));
        store32(o + 8, last(a[b][2], a[b][3], a[b][0], a[b][1], rk[2]));
        store32(o + 12, last(a[b][3], a[b][0], a[b][1], a[b][2], rk[3]));
    }
}

template <int NR>
void encryptBlocks(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    std::size_t b = 0;
    // Blocks go in pairs and an odd one follows alone: five blocks are two pairs and one single
    // call.
    for (; b + 2 <= blocks; b += 2) encryptSideBySide<NR, 2>(rk, in + 16 * b, out + 16 * b);
    if (b < blocks) encryptBlock<NR>(rk, in + 16 * b, out + 16 * b);
}

} // namespace

namespace {

// Setting VARNO_AES to exactly "table" forces the tables; with another value, or none, the
// processor decides.
AesPath startPath() {
    const char* v = std::getenv("VARNO_AES");
    if (v && std::strcmp(v, "table") == 0) return AesPath::table;
    return aes_hardware::available() ? AesPath::hardware : AesPath::table;
}

// Filled in during static initialization. This works at that point because available() keeps its
// answer in a local static that is set up on first use.
AesPath g_aesPath = startPath();

// A context no key was set on (0 rounds) stays on the tables, which have always run it.
bool onHardware(const aes_context* ctx) {
    // The hardware code treats a round count other than 10 or 12 as 14, so other counts have to be
    // held back here.
    return g_aesPath == AesPath::hardware && (ctx->nr == 10 || ctx->nr == 12 || ctx->nr == 14);
}

} // namespace

AesPath aesPath() { return g_aesPath; }

// A request for hardware on a processor without the instructions falls back to the tables, so
// aesPath() reports the path really in use.
void setAesPath(AesPath path) {
    g_aesPath = path == AesPath::hardware && aes_hardware::available() ? AesPath::hardware : AesPath::table;
}

// Encrypts whole blocks, each on its own; the length is given in blocks, not bytes, and padding is
// left to the caller. The switch turns the run-time round count into a compile-time one, so it is
// decided once per call and not per block.
void aes_encrypt_blocks(const aes_context* ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
    if (onHardware(ctx)) {
        aes_hardware::encryptBlocks(*ctx, input, output, blocks);
        return;
    }
    switch (ctx->nr) {
    case 10: encryptBlocks<10>(ctx->erk, input, output, blocks); return;
    case 12: encryptBlocks<12>(ctx->erk, input, output, blocks); return;
    case 14: encryptBlocks<14>(ctx->erk, input, output, blocks); return;
    default:
        for (std::size_t b = 0; b < blocks; ++b) encryptBlock<0>(ctx->erk, input + 16 * b, output + 16 * b, ctx->nr);
        return;
    }
}

void aes_encrypt(const aes_context* ctx, const std::uint8_t input[16], std::uint8_t output[16]) {
    aes_encrypt_blocks(ctx, input, output, 1);
}

void aes_decrypt(const aes_context* ctx, const std::uint8_t input[16], std::uint8_t output[16]) {
    aes_decrypt_blocks(ctx, input, output, 1);
}

namespace {

// The table version of decryption. aes_set_key stored drk in the order of use, so the key pointer
// moves forward here just as in encryption.
void decryptBlock(const aes_context* ctx, const std::uint8_t* input, std::uint8_t* output) {
    const std::uint32_t* rk = ctx->drk;
    std::uint32_t x0 = load32(input) ^ rk[0], x1 = load32(input + 4) ^ rk[1];
    std::uint32_t x2 = load32(input + 8) ^ rk[2], x3 = load32(input + 12) ^ rk[3];
    for (int r = 1; r < ctx->nr; ++r) {
        rk += 4;
        // The words are picked in the opposite direction to encryption (0, 3, 2, 1 for column 0),
        // which undoes the row shift.
        const std::uint32_t y0 = T.rt0[x0 >> 24] ^ T.rt1[(x3 >> 16) & 255] ^ T.rt2[(x2 >> 8) & 255] ^ T.rt3[x1 & 255] ^ rk[0];
        const std::uint32_t y1 = T.rt0[x1 >> 24] ^ T.rt1[(x0 >> 16) & 255] ^ T.rt2[(x3 >> 8) & 255] ^ T.rt3[x2 & 255] ^ rk[1];
        const std::uint32_t y2 = T.rt0[x2 >> 24] ^ T.rt1[(x1 >> 16) & 255] ^ T.rt2[(x0 >> 8) & 255] ^ T.rt3[x3 & 255] ^ rk[2];
        const std::uint32_t y3 = T.rt0[x3 >> 24] ^ T.rt1[(x2 >> 16) & 255] ^ T.rt2[(x1 >> 8) & 255] ^ T.rt3[x0 & 255] ^ rk[3];
        x0 = y0; x1 = y1; x2 = y2; x3 = y3;
    }
    rk += 4;
    auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (std::uint32_t(T.rsb[a >> 24]) << 24) | (std::uint32_t(T.rsb[(b >> 16) & 255]) << 16) |
               (std::uint32_t(T.rsb[(c >> 8) & 255]) << 8) | T.rsb[d & 255];
    };
    // The last round applies the inverse S-box and the row shift without mixing, so it needs the
    // unmixed key kept at the end of drk.
    const std::uint32_t y0 = last(x0, x3, x2, x1) ^ rk[0];
    const std::uint32_t y1 = last(x1, x0, x3, x2) ^ rk[1];
    const std::uint32_t y2 = last(x2, x1, x0, x3) ^ rk[2];
    const std::uint32_t y3 = last(x3, x2, x1, x0) ^ rk[3];
    store32(output, y0); store32(output + 4, y1); store32(output + 8, y2); store32(output + 12, y3);
}

} // namespace

void aes_decrypt_blocks(const aes_context* ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks) {
    if (onHardware(ctx)) {
        aes_hardware::decryptBlocks(*ctx, input, output, blocks);
        return;
    }
    for (std::size_t b = 0; b < blocks; ++b) decryptBlock(ctx, input + 16 * b, output + 16 * b);
}

// An index outside 0 to 64 gives '=' instead of reading beyond the alphabet.
char Encode_GetChar(int index) {
    return (index >= 0 && index <= 64) ? kAlphabet[index] : '=';
}

std::uint8_t base64_decode_helper(char ch) { return kDecodeTable[static_cast<unsigned char>(ch)]; }

// Writes four characters for each three bytes or part of them, then a terminating zero that the
// returned length leaves out. The output needs 4 * ((length + 2) / 3) + 1 characters.
int Base64_Encode(char* output, const std::uint8_t* input, int length) {
    int o = 0;
    int i = 0;
    for (; i + 2 < length; i += 3) {
        const unsigned b0 = input[i], b1 = input[i + 1], b2 = input[i + 2];
        output[o++] = kAlphabet[b0 >> 2];
        output[o++] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        output[o++] = kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        output[o++] = kAlphabet[b2 & 63];
    }
    // One remaining byte fills two characters, the second with four zero bits at its end: 0x4d
    // gives 19 and 16, written as "TQ==".
    if (length - i == 1) {
        const unsigned b0 = input[i];
        output[o++] = kAlphabet[b0 >> 2];
        output[o++] = kAlphabet[(b0 & 3) << 4];
        output[o++] = '=';
        output[o++] = '=';
    } else if (length - i == 2) {
        // Two remaining bytes fill three characters: 0x4d 0x61 becomes "TWE=".
        const unsigned b0 = input[i], b1 = input[i + 1];
        output[o++] = kAlphabet[b0 >> 2];
        output[o++] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        output[o++] = kAlphabet[(b1 & 15) << 2];
        output[o++] = '=';
    }
    output[o] = '\0';
    return o;
}

// Returns the number of bytes decoded. The output needs 3 * ((length + 3) / 4) + 1 bytes, the last
// one for the zero written at the end.
int Base64_Decode(std::uint8_t* output, const char* input, int length) {
    // A group cut short by the end of the text reads its missing characters as "=", so a damaged
    // text never makes us read past its end.
    auto ch = [&](int k) -> char { return k < length ? input[k] : '='; };
    int o = 0;
    int i = 0;
    // Whole groups without "=" first, with no bounds checks; the rest as before.
    for (; i + 4 <= length; i += 4) {
        const char c2 = input[i + 2], c3 = input[i + 3];
        // Leaves i at the group with the padding, so the second loop starts with that same group.
        if (c2 == '=' || c3 == '=') break;
        const unsigned v0 = kDecodeTable[static_cast<unsigned char>(input[i])];
        const unsigned v1 = kDecodeTable[static_cast<unsigned char>(input[i + 1])];
        const unsigned v2 = kDecodeTable[static_cast<unsigned char>(c2)];
        const unsigned v3 = kDecodeTable[static_cast<unsigned char>(c3)];
        output[o] = static_cast<std::uint8_t>(((v0 << 2) | (v1 >> 4)) & 0xff);
        output[o + 1] = static_cast<std::uint8_t>((((v1 & 15) << 4) | (v2 >> 2)) & 0xff);
        output[o + 2] = static_cast<std::uint8_t>((((v2 & 3) << 6) | v3) & 0xff);
        o += 3;
    }
    // Handles padded and incomplete groups. "TQ==" yields one byte, and a final "TWE" is read as
    // "TWE=" and yields two.
    for (; i < length; i += 4) {
        const char c2 = ch(i + 2), c3 = ch(i + 3);
        const unsigned v0 = base64_decode_helper(ch(i)), v1 = base64_decode_helper(ch(i + 1));
        const unsigned v2 = base64_decode_helper(c2), v3 = base64_decode_helper(c3);
        output[o++] = static_cast<std::uint8_t>(((v0 << 2) | (v1 >> 4)) & 0xff);
        // Only this group ends here; the loop goes on with the next four characters, so text after
        // a padded group is still decoded.
        if (c2 == '=') continue;
        output[o++] = static_cast<std::uint8_t>((((v1 & 15) << 4) | (v2 >> 2)) & 0xff);
        if (c3 == '=') continue;
        output[o++] = static_cast<std::uint8_t>((((v2 & 3) << 6) | v3) & 0xff);
    }
    output[o] = 0;
    return o;
}

void coBase64Encode(std::string& output, const std::string& input) {
    const int n = static_cast<int>(input.size());
    // Five bytes need two groups of four characters plus the terminator, nine in all. The
    // terminator is not copied into the output string.
    std::vector<char> buffer(static_cast<std::size_t>(4 * ((n + 2) / 3) + 1));
    const int len = Base64_Encode(buffer.data(), reinterpret_cast<const std::uint8_t*>(input.data()), n);
    output.assign(buffer.data(), static_cast<std::size_t>(len));
}

void coBase64Decode(std::string& output, const std::string& input) {
    const int n = static_cast<int>(input.size());
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(3 * ((n + 3) / 4) + 1));
    const int len = Base64_Decode(buffer.data(), input.data(), n);
    output.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(len));
}

void coAesEncript(const std::string& input, std::string& output) {
    output = input;
    // Rounds up to whole blocks with zero bytes: 20 becomes 32, while 16 stays 16 and an empty
    // text stays empty. The original length is not stored anywhere.
    output.resize((input.size() + 15) / 16 * 16, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(output.data());
    // Encrypts in place on the copy, so the input string is left as it was.
    aes_encrypt_blocks(&__gAesContext, p, p, output.size() / 16);
}

void coAesDecript(const std::string& input, std::string& output) {
    output = input;
    output.resize((input.size() + 15) / 16 * 16, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(output.data());
    aes_decrypt_blocks(&__gAesContext, p, p, output.size() / 16);
    // The padding is removed by cutting all zero bytes at the end, so a text that itself ends in
    // zero bytes comes back shorter. A result of nothing but zeros becomes empty.
    const std::size_t end = output.find_last_not_of('\0');
    output.resize(end == std::string::npos ? 0 : end + 1);
}

namespace {

// Base64 of 12 bits at a time: two alphabet characters per entry.
struct Base64Pairs {
    std::array<std::array<char, 2>, 4096> pair{};
};

constexpr Base64Pairs makePairs() {
    Base64Pairs p{};
    // The upper six bits of v select the first character and the lower six the second.
    for (std::size_t v = 0; v < 4096; ++v) p.pair[v] = {kAlphabet[v >> 6], kAlphabet[v & 63]};
    return p;
}

constexpr Base64Pairs kPairs = makePairs();

// 3 bytes -> 4 characters.
inline void base64Group(const std::uint8_t* in, char* out) {
    // The three bytes form one 24-bit number whose two 12-bit halves each select a pair. Exactly
    // four characters are written, with no terminator.
    const std::uint32_t n = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    std::memcpy(out, kPairs.pair[n >> 12].data(), 2);
    std::memcpy(out + 2, kPairs.pair[n & 4095].data(), 2);
}

} // namespace

std::string encode(const std::string& text) { return encode(text, __gAesContext); }

// Gives the text that coAesEncript followed by coBase64Encode would give for this key, but works
// chunk by chunk without intermediate strings. An empty text gives an empty result.
std::string encode(const std::string& text, const aes_context& key) {
    if (text.empty()) return {};
    const std::size_t padded = (text.size() + 15) / 16 * 16;
    std::string out(4 * ((padded + 2) / 3), '\0');  // sized once
    char* o = out.data();
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    // Up to 768 bytes (48 blocks, 256 Base64 groups) at a time: encrypted on the stack, then
    // Base64 straight into the result. Whole 48-byte units only, so no group spans two chunks.
    alignas(16) std::uint8_t chunk[768];
    std::size_t off = 0;
    // The test uses the real text length, not the padded one, so the loop never reads padding that
    // does not exist in the source.
    while (off + 48 <= text.size()) {
        // For 1000 bytes the first pass takes 768 and the second 232 / 48 * 48 = 192, which leaves
        // 40 for the tail.
        const std::size_t n = std::min<std::size_t>(sizeof chunk, (text.size() - off) / 48 * 48);
        aes_encrypt_blocks(&key, in + off, chunk, n / 16);
        for (std::size_t g = 0; g < n / 3; ++g) base64Group(chunk + 3 * g, o + 4 * g);
        o += n / 3 * 4;
        off += n;
    }
    const std::size_t rest = padded - off;  // 0, 16 or 32 bytes of the last blocks
    if (rest > 0) {
        // Fewer than 48 text bytes are left, so clearing 48 covers them and their padding: a tail
        // of 40 bytes is encrypted as 48, the last eight being zero.
        std::memset(chunk, 0, 48);
        std::memcpy(chunk, in + off, text.size() - off);
        aes_encrypt_blocks(&key, chunk, chunk, rest / 16);
        const int written = Base64_Encode(o, chunk, static_cast<int>(rest));  // pads with "="
        o += written;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// Reverses encode with the global context's key. It reports no error: damaged text or a different
// key still returns a string, just not the original one.
std::string decode(const std::string& text) {
    if (text.empty()) return {};
    const int n = static_cast<int>(text.size());
    // Base64 straight into the result, then the blocks decrypted in place.
    std::string out(static_cast<std::size_t>(3 * ((n + 3) / 4) + 1), '\0');
    const int len = Base64_Decode(reinterpret_cast<std::uint8_t*>(out.data()), text.data(), n);
    // Drops the extra byte that Base64_Decode needed for its final zero and rounds an incomplete
    // last block up with zeros, since decryption works on whole blocks.
    out.resize((static_cast<std::size_t>(len) + 15) / 16 * 16, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    aes_decrypt_blocks(&__gAesContext, p, p, out.size() / 16);
    const std::size_t end = out.find_last_not_of('\0');
    out.resize(end == std::string::npos ? 0 : end + 1);
    return out;
}

// Sets the global key from text, always as 256 bits. The first 32 characters count, a shorter key
// is filled up with zero bytes, and null leaves them all zero. Since the size is fixed and valid,
// the result is 0.
int coAesSetKey(const char* key) {
    std::uint8_t buffer[32] = {};
    if (key) {
        for (std::size_t i = 0; i < sizeof buffer && key[i] != '\0'; ++i) buffer[i] = static_cast<std::uint8_t>(key[i]);
    }
    return aes_set_key(&__gAesContext, buffer, 256);
}

// Cut to the 32 characters coAesSetKey uses. The prefix comes first, so when the two together are
// longer, it is the end of the device id that is lost.
std::string buildSaveKeyText(const std::string& deviceId) {
    return (std::string(build_settings::kSaveKeyPrefix) + deviceId).substr(0, 32);
}
