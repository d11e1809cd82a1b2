/*
 * Checks the encryption of packed resource files from three sides: the cipher's byte layout
 * against a separate decryption, the decrypt overloads called directly, and whole files read
 * through the engine's file utilities. A packed file is the sign followed by the enciphered data
 * words and a word with the plain length. The key and sign live in a singleton, and setting them
 * turns on decryption for file reads, so tests call enable before they expect plain content. Input
 * that cannot be decrypted must come back unchanged.
 */
#include "services/CryptXXTEA.h"

#include "BuildSettings.h"
#include "CoreTestSupport.h"

#include <cstdlib>
#include <vector>

namespace {

using Bytes = CryptXXTEA::Bytes;

const std::string kKey = build_settings::kResKey;
const std::string kSign = build_settings::kResSign;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Repeatable only after srand48, so each test that uses it seeds the generator first.
Bytes randomBytes(std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(lrand48() & 0xff);
    return b;
}

// The published Corrected Block TEA decryption (Wheeler and Needham), word for word, to pin the
// byte layout of packed files independently of the game's implementation.
void referenceBteaDecrypt(std::uint32_t* v, int n, const std::uint32_t key[4]) {
    const std::uint32_t delta = 0x9e3779b9;
    // Fewer words get more rounds: the three words of the format test give 6 + 52 / 3 = 23. n must
    // not be 0 because of the division.
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
    // Decryption starts from the last sum and counts down to 0; the product is meant to wrap at 32
    // bits.
    std::uint32_t sum = rounds * delta;
    std::uint32_t y = v[0], z;
    do {
        const std::uint32_t e = (sum >> 2) & 3;
        // Declared outside the loop because its final value, 0, still selects the key word for
        // v[0] below.
        int p;
        for (p = n - 1; p > 0; p--) {
            z = v[p - 1];
            y = v[p] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        }
        // The words form a ring, so the neighbour before v[0] is the last one.
        z = v[n - 1];
        y = v[0] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        sum -= delta;
    } while (--rounds);
}

TEST(CryptXXTEAFormat, LittleEndianWordsLengthWordAndZeroPaddedKey) {
    const Bytes cipher = CryptXXTEA::xxteaEncrypt(bytesOf("abcde"), "KEY");
    ASSERT_EQ(cipher.size(), 12u);  // two data words and the length word
    std::uint32_t v[3];
    for (int i = 0; i < 3; ++i) {
        // Built with shifts, so the check gives the same result on a machine of either byte order.
        v[i] = std::uint32_t(cipher[4 * i]) | std::uint32_t(cipher[4 * i + 1]) << 8 |
               std::uint32_t(cipher[4 * i + 2]) << 16 | std::uint32_t(cipher[4 * i + 3]) << 24;
    }
    const std::uint32_t key[4] = {'K' | 'E' << 8 | 'Y' << 16, 0, 0, 0};  // "KEY" zero-padded to 16 bytes
    referenceBteaDecrypt(v, 3, key);
    EXPECT_EQ(v[0], 0x64636261u) << "bytes a b c d, the first in the low byte";
    EXPECT_EQ(v[1], 0x00000065u) << "e, the rest of the last word zero";
    EXPECT_EQ(v[2], 5u) << "the plain length";
}

class CryptXXTEATest : public coretest::CoreTest {
protected:
    void enable() { CryptXXTEA::getInstance()->setXXTEAKeyAndSign(kKey.c_str(), 5, kSign.c_str(), 5); }
    // Stores the bytes under the resource root and reads them through the engine, so the result
    // shows what the file hook did to them.
    Bytes readBack(const Bytes& stored) {
        res().write("f.bin", std::string(stored.begin(), stored.end()));
        return eng::FileUtils::getInstance().getDataFromFile("f.bin");
    }
};

// enable passes the literal length 5 for both strings, so a pair of another length would break the
// other tests.
TEST_F(CryptXXTEATest, BuildKeyAndSignAreFiveUppercaseLetters) {
    for (const std::string& s : {kKey, kSign}) {
        ASSERT_EQ(s.size(), 5u);
        for (char c : s) EXPECT_TRUE(c >= 'A' && c <= 'Z') << s;
    }
}

TEST_F(CryptXXTEATest, PackedFilesDecryptToTheOriginalThroughTheFileHook) {
    enable();
    srand48(99);
    // The small sizes lie on and around the 4-byte word boundary, where padding goes wrong first;
    // the last is large and odd.
    for (std::size_t n : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 100u, 4096u, 70001u}) {
        const Bytes plain = randomBytes(n);
        const Bytes packed = CryptXXTEA::encryptFile(plain, kKey, kSign);
        // Sign, data rounded up to whole words, and the length word: for n = 5 that is 5 + 4 * (2
        // + 1) = 17 bytes.
        ASSERT_EQ(packed.size(), 5 + 4 * ((n + 3) / 4 + 1)) << n;
        EXPECT_EQ(readBack(packed), plain) << n;
    }
}

TEST_F(CryptXXTEATest, FilesWithoutTheSignPassUnchanged) {
    enable();
    srand48(7);
    // The fourth case matches the sign in four letters and then has a lower-case x, which cannot
    // equal the fifth, an upper-case letter.
    const Bytes cases[] = {
        bytesOf("[{\"id\":1}]"),
        randomBytes(1000),
        bytesOf(kSign.substr(0, 4)),      // shorter than the sign
        bytesOf(kSign.substr(0, 4) + "x and more text"),
        Bytes{},
    };
    for (const auto& c : cases) EXPECT_EQ(readBack(c), c);
}

TEST_F(CryptXXTEATest, UndecryptableFilesAreLeftAsTheyAre) {
    enable();
    srand48(11);
    const Bytes plain = randomBytes(200);
    const Bytes packed = CryptXXTEA::encryptFile(plain, kKey, kSign);
    std::vector<std::pair<Bytes, const char*>> cases;
    cases.emplace_back(CryptXXTEA::encryptFile(plain, "WRONG", kSign), "wrong key");
    // The packed file has 5 + 204 bytes. Cutting 1 or 5 leaves a broken word, but cutting 4 or 100
    // leaves whole words, so the size alone cannot reject those.
    for (std::size_t cut : {1u, 4u, 5u, 100u}) cases.emplace_back(Bytes(packed.begin(), packed.end() - static_cast<long>(cut)), "cut file");
    cases.emplace_back(Bytes(packed.begin(), packed.begin() + 5), "the sign alone");
    cases.emplace_back(Bytes(packed.begin(), packed.begin() + 5 + 7), "less than two words");
    Bytes lengthTooBig = bytesOf(kSign);
    // 12 bytes encipher to 16, and dropping 4 leaves three whole words. They can be deciphered,
    // but the last then holds no true length.
    const Bytes bogus = CryptXXTEA::xxteaEncrypt(randomBytes(12), kKey);
    lengthTooBig.insert(lengthTooBig.end(), bogus.begin(), bogus.end() - 4);  // drops the length word
    cases.emplace_back(lengthTooBig, "stored length out of range");
    for (const auto& [file, why] : cases) {
        EXPECT_EQ(readBack(file), file) << why;
        Bytes copy = file;
        // On failure the buffer overload returns the length it was given and must leave the bytes
        // as they were, not half deciphered.
        const int n = CryptXXTEA::getInstance()->decryptData(copy.data(), static_cast<int>(copy.size()));
        EXPECT_EQ(n, static_cast<int>(file.size())) << why;
        EXPECT_EQ(copy, file) << why;
    }
}

TEST_F(CryptXXTEATest, BufferOverloadReturnsPlaintextLengthAndTerminates) {
    enable();
    const Bytes plain = bytesOf("hello, world");
    Bytes buffer = CryptXXTEA::encryptFile(plain, kKey, kSign);
    const int n = CryptXXTEA::getInstance()->decryptData(buffer.data(), static_cast<int>(buffer.size()));
    ASSERT_EQ(n, static_cast<int>(plain.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + n), plain);
    // The plain text is 12 bytes in a 21-byte buffer, so the terminator fits right behind it.
    EXPECT_EQ(buffer[static_cast<std::size_t>(n)], 0);
    EXPECT_EQ(CryptXXTEA::getInstance()->decryptData(buffer.data(), 0), 0);
}

TEST_F(CryptXXTEATest, DisabledUntilKeyAndSignAreSetAndByAnyNullOrZeroPart) {
    const Bytes packed = CryptXXTEA::encryptFile(bytesOf("secret"), kKey, kSign);
    EXPECT_EQ(readBack(packed), packed) << "before the key is set";
    struct Case {
        const char* key;
        int keyLength;
        const char* sign;
        int signLength;
    };
    // Each row spoils exactly one of the four parts.
    const Case disabling[] = {
        {nullptr, 5, kSign.c_str(), 5}, {kKey.c_str(), 0, kSign.c_str(), 5},
        {kKey.c_str(), 5, nullptr, 5}, {kKey.c_str(), 5, kSign.c_str(), 0},
    };
    for (const auto& c : disabling) {
        // Switched on again for every row, so the failure to decrypt comes from that row's call
        // and not from the previous one.
        enable();
        ASSERT_EQ(readBack(packed), bytesOf("secret"));
        CryptXXTEA::getInstance()->setXXTEAKeyAndSign(c.key, c.keyLength, c.sign, c.signLength);
        EXPECT_FALSE(CryptXXTEA::getInstance()->isEnabled());
        EXPECT_EQ(readBack(packed), packed);
    }
    // Relies on the last row having left decryption off.
    Bytes block = packed;
    EXPECT_FALSE(CryptXXTEA::getInstance()->decryptData(block));
}

// This overload reports whether it decrypted and shrinks the block to the plain size: 13 packed
// bytes become the 3 of "abc".
TEST_F(CryptXXTEATest, DataBlockOverload) {
    enable();
    Bytes empty;
    EXPECT_FALSE(CryptXXTEA::getInstance()->decryptData(empty));
    Bytes plain = bytesOf("plain text");
    EXPECT_FALSE(CryptXXTEA::getInstance()->decryptData(plain));
    EXPECT_EQ(plain, bytesOf("plain text"));
    Bytes block = CryptXXTEA::encryptFile(bytesOf("abc"), kKey, kSign);
    EXPECT_TRUE(CryptXXTEA::getInstance()->decryptData(block));
    EXPECT_EQ(block, bytesOf("abc"));
}

TEST_F(CryptXXTEATest, EmptyFilesStayEmptyAndPlain) {
    EXPECT_TRUE(CryptXXTEA::encryptFile({}, kKey, kSign).empty()) << "one word cannot be enciphered";
    Bytes out = bytesOf("x");
    EXPECT_FALSE(CryptXXTEA::decryptFile({}, kKey, kSign, out));
    // A failed decryption must not touch the output.
    EXPECT_EQ(out, bytesOf("x"));
}

// The hook belongs to the engine's file utilities and is lost with them. Setting the same pair
// again must attach it anew, not return early because nothing changed.
TEST_F(CryptXXTEATest, HookIsAttachedAgainAfterTheEngineIsReset) {
    enable();
    eng::FileUtils::destroyInstance();
    eng::FileUtils::getInstance().setResourceRoot(res().path());
    enable();  // start-up hands the pair over again on a fresh engine
    const Bytes packed = CryptXXTEA::encryptFile(bytesOf("again"), kKey, kSign);
    EXPECT_EQ(readBack(packed), bytesOf("again"));
}

} // namespace
