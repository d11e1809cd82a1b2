/*
 * Checks the AES block functions, the base64 codec and the save-text functions encode and decode
 * that join the two. The save functions take their key from the global context __gAesContext,
 * which coAesSetKey fills, so a key is set before texts are compared with a reference. Which AES
 * path runs is also process-wide state, and a test that switches it puts the earlier one back.
 * Expected bytes come from published vectors, from the table path, or from the openssl command
 * line run on the same padded text.
 */
#include "services/Cipher.h"

#include "BuildSettings.h"
#include "CoreTestSupport.h"
#include "engine/io/Json.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Takes two digits per byte; a single digit left at the end is ignored, and std::stoi throws on
// text that does not start as a number.
std::vector<std::uint8_t> hex(const std::string& h) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(const std::uint8_t* p, std::size_t n) {
    std::string s;
    // Two hex digits and the terminating NUL that snprintf writes.
    char b[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// Both AES paths where the processor has the instructions, else the table path alone.
std::vector<AesPath> aesPaths() {
    std::vector<AesPath> paths{AesPath::table};
    const AesPath before = aesPath();
    // Asking for the hardware path and reading the setting back is the probe: it counts as
    // available only if the setting took hold.
    setAesPath(AesPath::hardware);
    if (aesPath() == AesPath::hardware) paths.push_back(AesPath::hardware);
    setAesPath(before);
    return paths;
}

const char* pathName(AesPath p) { return p == AesPath::table ? "table" : "hardware"; }

// Runs the body once per path, restoring the path the process started with.
template <typename F>
void onEachPath(F&& body) {
    // An ASSERT that fails inside the body returns from the body alone, so the other path still
    // runs and the restore below is still reached.
    const AesPath before = aesPath();
    for (AesPath p : aesPaths()) {
        setAesPath(p);
        SCOPED_TRACE(pathName(p));
        body();
    }
    setAesPath(before);
}

// FIPS-197 Appendix C and NIST SP 800-38A F.1.5 (ECB-AES256).
TEST(Cipher, AesMatchesPublishedVectors) {
  onEachPath([] {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
        const char* source;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a", "FIPS-197 C.1"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191", "FIPS-197 C.2"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089", "FIPS-197 C.3"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "6bc1bee22e409f96e93d7e117393172a",
         "f3eed1bdb5d2a03c064b5a7e3db181f8", "SP 800-38A block 1"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "ae2d8a571e03ac9c9eb76fac45af8e51",
         "591ccb10d410ed26dc5ba74a31362870", "SP 800-38A block 2"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "30c81c46a35ce411e5fbc1191a0a52ef",
         "b6ed21b99ca6f4f9f153e7b1beafed1d", "SP 800-38A block 3"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f69f2445df4f9b17ad2b417be66c3710",
         "23304b7a39f9f3ff067d8d8f9e24ecc7", "SP 800-38A block 4"},
    };
    for (const auto& c : cases) {
        const auto key = hex(c.key);
        aes_context ctx;
        ASSERT_EQ(aes_set_key(&ctx, key.data(), static_cast<int>(key.size() * 8)), 0) << c.source;
        // The round count follows from the key length in bytes: 16 gives 10, 24 gives 12 and 32
        // gives 14.
        EXPECT_EQ(ctx.nr, static_cast<int>(key.size() / 4 + 6));
        auto block = hex(c.plain);
        aes_encrypt(&ctx, block.data(), block.data());  // in place, as the save cipher runs it
        EXPECT_EQ(toHex(block.data(), 16), c.cipher) << c.source;
        aes_decrypt(&ctx, block.data(), block.data());
        EXPECT_EQ(toHex(block.data(), 16), c.plain) << c.source;
    }
  });
}

// The hardware path runs eight blocks at a time and the rest one by one, and the encoder
// works in chunks of 48 blocks: every count around those edges gives the table path's bytes.
TEST(Cipher, HardwarePathGivesTheTablePathsBytes) {
    if (aesPaths().size() < 2) GTEST_SKIP() << "this processor has no AES instructions";
    const AesPath before = aesPath();
    for (int bits : {128, 192, 256}) {
        std::vector<std::uint8_t> key(static_cast<std::size_t>(bits / 8));
        // The cast keeps the low byte, for example 37 * 7 + 11 = 270 becomes 14, so the key bytes
        // vary without a stored table.
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(37 * i + 11);
        aes_context ctx;
        ASSERT_EQ(aes_set_key(&ctx, key.data(), bits), 0);
        // A fixed seed per key size makes a failing block count repeatable.
        srand48(bits);
        // 7, 8 and 9 lie around one group of eight; 47, 48 and 49 around one encoder chunk; 97 is
        // two chunks and one block more.
        for (std::size_t blocks : {1u, 7u, 8u, 9u, 16u, 47u, 48u, 49u, 97u, 200u}) {
            std::vector<std::uint8_t> plain(16 * blocks);
            for (auto& b : plain) b = static_cast<std::uint8_t>(lrand48());
            std::vector<std::uint8_t> table(plain.size()), hardware(plain.size());
            setAesPath(AesPath::table);
            aes_encrypt_blocks(&ctx, plain.data(), table.data(), blocks);
            setAesPath(AesPath::hardware);
            aes_encrypt_blocks(&ctx, plain.data(), hardware.data(), blocks);
            EXPECT_EQ(table, hardware) << bits << " bits, " << blocks << " blocks";
            // The hardware path is still set here, so it undoes its own output, with source and
            // target the same buffer.
            aes_decrypt_blocks(&ctx, hardware.data(), hardware.data(), blocks);  // in place
            EXPECT_EQ(hardware, plain) << bits << " bits, " << blocks << " blocks";
        }
    }
    // From here on the whole save format is compared, which uses the global context instead of the
    // local one above.
    coAesSetKey("testkey-device-0123456789");
    std::string text(5000, '\0');
    // Values run from 1 to 255. A NUL at the end of a cut text would be lost in decode and break
    // the comparison.
    for (auto& c : text) c = static_cast<char>(1 + lrand48() % 255);
    // 768 characters are exactly 48 blocks, one full chunk; 767 fills the same blocks with one
    // padding byte, and 769 needs a 49th block.
    for (std::size_t len : {47u, 48u, 767u, 768u, 769u, 1600u, 5000u}) {
        const std::string t = text.substr(0, len);
        setAesPath(AesPath::table);
        const std::string viaTable = encode(t);
        setAesPath(AesPath::hardware);
        EXPECT_EQ(encode(t), viaTable) << len;
        // The hardware path decodes text that the table path wrote, so saves can move between
        // processors of either kind.
        EXPECT_EQ(decode(viaTable), t) << len;
    }
    setAesPath(before);
}

TEST(Cipher, AesRejectsOtherKeySizesAndLeavesTheContext) {
    aes_context ctx;
    const auto key = hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    ASSERT_EQ(aes_set_key(&ctx, key.data(), 256), 0);
    const aes_context before = ctx;
    // A refused size must return 1 before anything is written, so the 256-bit key set above stays
    // usable.
    for (int bits : {0, 64, 160, 512}) EXPECT_EQ(aes_set_key(&ctx, key.data(), bits), 1) << bits;
    EXPECT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0);
}

// RFC 4648 section 10.
TEST(Cipher, Base64MatchesRfc4648) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
    };
    for (const auto& [plain, text] : vectors) {
        std::string out;
        coBase64Encode(out, plain);
        EXPECT_EQ(out, text);
        coBase64Decode(out, text);
        EXPECT_EQ(out, plain);
    }
    // All 256 byte values, so bytes above 0x7f and NUL pass through too. 256 is 85 groups of three
    // and one byte over, so the text also ends in padding.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string text, back;
    coBase64Encode(text, all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    coBase64Decode(back, text);
    EXPECT_EQ(back, all);
    // Index 64, one past the 64 alphabet characters, stands for the padding sign in both
    // directions.
    EXPECT_EQ(Encode_GetChar(64), '=');
    EXPECT_EQ(base64_decode_helper('='), 64);
}

class SaveCipher : public ::testing::Test {
protected:
    // Tests here replace the global key, so it is set afresh before each one and their order does
    // not matter.
    void SetUp() override { coAesSetKey("testkey-device-0123456789"); }
};

TEST_F(SaveCipher, LengthsAndPadding) {
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(decode(""), "");
    for (std::size_t n = 1; n <= 100; ++n) {
        const std::string text(n, 'q');
        const std::string out = encode(text);
        const std::size_t blocks = (n + 15) / 16;
        // Text is filled up to whole 16-byte blocks, then every three bytes started become four
        // characters. For n = 17 that is 2 blocks, 32 bytes, 11 groups and 44 characters.
        EXPECT_EQ(out.size(), 4 * ((16 * blocks + 2) / 3)) << n;
        EXPECT_EQ(decode(out), text) << n;
    }
    // One block is 16 bytes, one more than a multiple of three, hence two padding signs; two
    // blocks are 32 bytes, two more than a multiple, hence one.
    const std::string one = encode(std::string(16, 'a'));
    EXPECT_EQ(one.size(), 24u);
    EXPECT_EQ(one.substr(22), "==");
    const std::string two = encode(std::string(17, 'a'));
    EXPECT_EQ(two.size(), 44u);
    EXPECT_EQ(two.substr(43), "=");
    EXPECT_NE(two[42], '=');
}

TEST_F(SaveCipher, RoundTripsAndIsDeterministic) {
    const std::string json = R"({"gold":120,"name":"\u5c0f\u660e","list":[1,2,3]})";
    EXPECT_EQ(encode(json), encode(json)) << "ECB without IV: same text, same output";
    EXPECT_EQ(decode(encode(json)), json);
    const std::string utf8 = "h\xc3\xa9ros \xe5\xb0\x8f";
    EXPECT_EQ(decode(encode(utf8)), utf8);
    // The explicit length keeps the NULs in the input. The format stores no length, so decode
    // cannot tell such bytes from the padding.
    EXPECT_EQ(decode(encode(std::string("ab\0\0", 4))), "ab") << "trailing NUL bytes are lost";
    EXPECT_EQ(decode(encode(std::string("a\0b", 3))), std::string("a\0b", 3)) << "inner NUL bytes stay";
    EXPECT_EQ(decode(encode(std::string(16, '\0'))), "");
}

TEST_F(SaveCipher, KeyTextIsCutAndZeroPadded) {
    const std::string longKey = "0123456789abcdef0123456789abcdefXYZ";  // 35 characters
    coAesSetKey(longKey.c_str());
    const std::string a = encode("payload");
    coAesSetKey(longKey.substr(0, 32).c_str());
    EXPECT_EQ(encode("payload"), a) << "only the first 32 characters count";

    coAesSetKey("short");
    const std::string b = encode("payload");
    // The elements without an initializer are zero, which gives the 32-byte key that a short text
    // should turn into.
    std::uint8_t padded[32] = {'s', 'h', 'o', 'r', 't'};
    // Writes the global context directly, past coAesSetKey, so the next encode runs under the
    // hand-padded key.
    ASSERT_EQ(aes_set_key(&__gAesContext, padded, 256), 0);
    EXPECT_EQ(encode("payload"), b) << "a shorter key is padded with zero bytes";
    coAesSetKey("shorT");
    EXPECT_NE(encode("payload"), b);
}

TEST(SaveKey, PrefixThenDeviceIdCutTo32) {
    const std::string prefix = build_settings::kSaveKeyPrefix;
    // 7 prefix characters leave 25 of the 32 key characters for the device id; the lengths below
    // rest on this.
    ASSERT_EQ(prefix.size(), 7u);
    EXPECT_EQ(buildSaveKeyText(""), prefix);
    EXPECT_EQ(buildSaveKeyText("abc"), prefix + "abc");
    const std::string id25(25, 'd');
    EXPECT_EQ(buildSaveKeyText(id25), prefix + id25);
    EXPECT_EQ(buildSaveKeyText(id25 + "EXTRA"), prefix + id25) << "only 25 characters of the id reach the key";
}

// Damaged save texts: nothing is read beyond the text, and the result fails the JSON parse.
TEST_F(SaveCipher, DamagedTextReadsOnlyItselfAndFailsTheParse) {
    const std::string json = R"({"level":12,"gold":3456,"items":[1,2,3,4,5,6,7,8]})";
    const std::string good = encode(json);
    std::vector<std::string> damaged;
    // The good text has 88 characters: 50 of JSON fill four blocks, 64 bytes. The cuts leave 83
    // down to 77, so every remainder modulo four occurs and the last block is never whole.
    for (std::size_t cut = 1; cut <= 7; ++cut) damaged.push_back(good.substr(0, good.size() - cut - 4));
    std::string stars = good;
    for (std::size_t i = 0; i < stars.size(); i += 3) stars[i] = '*';
    damaged.push_back(stars);
    std::string high = good;
    // 0xff is negative where char is signed, so a table lookup has to convert it to unsigned
    // first.
    high[5] = static_cast<char>(0xff);
    high[9] = '~';
    high[20] = ' ';
    damaged.push_back(high);
    damaged.push_back("A");
    damaged.push_back("==");
    for (const auto& text : damaged) {
        // An exact-size heap copy without a terminator, so AddressSanitizer sees any over-read.
        std::vector<char> exact(text.begin(), text.end());
        // Room for three bytes per group of four characters, a started group counting as whole,
        // and one spare byte: "A" gets 3 + 1.
        std::vector<std::uint8_t> out(3 * ((exact.size() + 3) / 4) + 1);
        const int n = Base64_Decode(out.data(), exact.data(), static_cast<int>(exact.size()));
        // A negative count would turn into a huge value in the cast and fail here as well.
        EXPECT_LE(static_cast<std::size_t>(n), 3 * ((exact.size() + 3) / 4));
        rapidjson::Document doc;
        EXPECT_FALSE(eng::json::parse(doc, decode(text))) << text;
    }
}

// Cross-check against openssl: encode must equal `openssl enc -aes-256-ecb -nopad` of the
// zero-padded text under the zero-padded key, then `base64 -w0`.
TEST(SaveCipherOpenssl, MatchesOpensslForRandomTexts) {
    if (std::system("command -v openssl >/dev/null 2>&1 && command -v base64 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openssl or base64 not installed (scripts/deps.sh installs them)";
    }
    const std::string keyText = "testkeyOPENSSL-cross-check";
    coAesSetKey(keyText.c_str());
    std::string keyHex = toHex(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size());
    // The 26 key characters give 52 hex digits; the twelve zeros added are the six zero bytes that
    // pad the key to 32.
    keyHex.resize(64, '0');

    coretest::TempDir dir;
    srand48(4242);
    constexpr int kTexts = 300;
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) {
        // Mostly short texts, every third one past the encoder's 768-byte chunk.
        const std::size_t len = static_cast<std::size_t>(i == 0 ? 0 : lrand48() % (i % 3 == 0 ? 3001 : 301));
        std::string t;
        for (std::size_t k = 0; k < len; ++k) t += static_cast<char>(1 + lrand48() % 255);  // no NUL
        texts.push_back(t);
        std::string padded = t;
        // With -nopad openssl takes only whole blocks, so the file is padded as encode pads: 17
        // bytes become 32, and an empty text stays empty.
        padded.resize((t.size() + 15) / 16 * 16, '\0');
        dir.write("t" + std::to_string(i) + ".bin", padded);
    }
    // One openssl run per text, eight at a time.
    const std::string script = "cd '" + dir.path() + "' && seq 0 " + std::to_string(kTexts - 1) +
                               " | xargs -P 8 -I{} sh -c 'openssl enc -aes-256-ecb -nopad -K " + keyHex +
                               " -in t{}.bin | base64 -w0 > t{}.b64'";
    ASSERT_EQ(std::system(script.c_str()), 0) << "openssl run failed";
    for (int i = 0; i < kTexts; ++i) {
        std::ifstream in(dir.file("t" + std::to_string(i) + ".b64"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string reference = s.str();
        const auto& t = texts[static_cast<std::size_t>(i)];
        // Both paths are held to the same reference, which decode must also turn back into the
        // text without its padding.
        onEachPath([&] {
            EXPECT_EQ(encode(t), reference) << "text " << i << " of length " << t.size();
            EXPECT_EQ(decode(reference), t) << "text " << i;
        });
    }
}

} // namespace

namespace {
// A process that never set a key (the all-zero context) still reads back what it wrote, over
// one block, two blocks side by side and the three-block runs of encode.
TEST(Cipher, AContextWithoutAKeyStillRoundTrips) {
    // The global context is shared by the whole process, so it is copied here and put back at the
    // end for tests that run later.
    const aes_context saved = __gAesContext;
    __gAesContext = aes_context{};
    // These lengths take 1, 1, 2, 3 and 7 blocks, so a run of three is met both alone and with a
    // block left over.
    for (std::size_t len : {1u, 16u, 31u, 48u, 100u}) {
        const std::string text(len, 'k');
        EXPECT_EQ(decode(encode(text)), text) << len;
    }
    __gAesContext = saved;
}
} // namespace
