/*
 * Decrypts resources as the engine reads them and supplies the matching packing side. A hook in
 * eng::FileUtils passes file contents to the singleton, which uses the stored key and sign to
 * replace signed, decryptable data with its plaintext and leaves the rest alone. The static
 * functions take key and sign as arguments and share the same word cipher, so packing needs no
 * instance. Both directions depend on the same layout: sign, then enciphered little-endian words,
 * the last of which holds the plaintext's byte count.
 */
#include "services/CryptXXTEA.h"

#include <algorithm>
#include <cstring>

CryptXXTEA* CryptXXTEA::instance = nullptr;

namespace {

constexpr std::uint32_t kDelta = 0x9e3779b9;

// Bytes are joined by shifts, so the words do not depend on the host's byte order: key "abc" gives
// k[0] = 0x00636261 and three zero words.
void keyWords(const std::string& key, std::uint32_t k[4]) {
    std::uint8_t bytes[16] = {};
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 16));
    for (int i = 0; i < 4; ++i) {
        k[i] = std::uint32_t(bytes[4 * i]) | (std::uint32_t(bytes[4 * i + 1]) << 8) |
               (std::uint32_t(bytes[4 * i + 2]) << 16) | (std::uint32_t(bytes[4 * i + 3]) << 24);
    }
}

// The key index (p & 3) ^ e stays within 0..3. Encryption and decryption must pass the same sum,
// p, e and neighbour values for a word, or the subtraction does not undo the addition.
inline std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p, std::uint32_t e,
                        const std::uint32_t k[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Corrected Block TEA; n >= 2 words.
void encryptWords(std::vector<std::uint32_t>& v, const std::uint32_t k[4]) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    // Short data gets more rounds: 2 words give 32, 3 give 23, and from 53 words on it is 6.
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // p has left the loop as n - 1, which mx needs here. The last word's right neighbour wraps
        // round to v[0], already changed in this round.
        const std::uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    } while (--rounds);
}

void decryptWords(std::vector<std::uint32_t>& v, const std::uint32_t k[4]) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    std::uint32_t rounds = 6 + 52 / n;
    // Starts at the sum encryption ended with, modulo 2^32, and steps back by kDelta each round.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    do {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = n - 1;
        // Runs from the top down so that v[p - 1] is still enciphered while y is the neighbour
        // already restored, the same pair encryption mixed in.
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        const std::uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    } while (--rounds);
}

// strncmp-like: a buffer shorter than the sign never matches; a zero byte in the sign ends it.
bool startsWithSign(const std::uint8_t* data, std::size_t length, const std::string& sign) {
    for (std::size_t i = 0; i < sign.size(); ++i) {
        if (i >= length) return false;
        if (data[i] != static_cast<std::uint8_t>(sign[i])) return false;
        if (sign[i] == '\0') return true;
    }
    return true;
}

} // namespace

CryptXXTEA* CryptXXTEA::getInstance() {
    if (!instance) {
        // The pointer is set before the hook is attached, since the hook itself calls getInstance.
        instance = new CryptXXTEA();
        instance->attachToFileUtils();
    }
    return instance;
}

void CryptXXTEA::attachToFileUtils() {
    // The result is dropped: on false the block is unchanged and the reader gets it as it was.
    eng::FileUtils::getInstance().setReadHook(
        [](const std::string&, eng::FileUtils::Bytes& data) { CryptXXTEA::getInstance()->decryptData(data); });
}

void CryptXXTEA::cleanupXXTEAKeyAndSign() {
    m_key.clear();
    m_sign.clear();
}

void CryptXXTEA::setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    cleanupXXTEAKeyAndSign();
    attachToFileUtils();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) {
        m_enabled = false;
        return;
    }
    // Explicit lengths keep zero bytes inside the key or sign.
    m_key.assign(key, static_cast<std::size_t>(keyLength));
    m_sign.assign(sign, static_cast<std::size_t>(signLength));
    m_enabled = true;
}

int CryptXXTEA::decryptData(unsigned char* buffer, int length) {
    if (length <= 0 || !buffer) return 0;
    if (!m_enabled) return length;
    const auto len = static_cast<std::size_t>(length);
    if (!startsWithSign(buffer, len, m_sign)) return length;
    // Decrypting into a separate block keeps the caller's buffer intact on failure.
    Bytes plain;
    if (len <= m_sign.size() || !xxteaDecrypt(buffer + m_sign.size(), len - m_sign.size(), m_key, plain)) {
        return length;  // not decryptable: hand the file on as it is
    }
    std::memcpy(buffer, plain.data(), plain.size());
    buffer[plain.size()] = 0;  // room: the plaintext is at least 4 bytes shorter than the ciphertext
    return static_cast<int>(plain.size());
}

bool CryptXXTEA::decryptData(Bytes& data) {
    if (data.empty() || !m_enabled || !startsWithSign(data.data(), data.size(), m_sign)) return false;
    Bytes plain;
    if (data.size() <= m_sign.size() || !xxteaDecrypt(data.data() + m_sign.size(), data.size() - m_sign.size(), m_key, plain)) {
        return false;
    }
    data = std::move(plain);
    return true;
}

CryptXXTEA::Bytes CryptXXTEA::xxteaEncrypt(const Bytes& plain, const std::string& key) {
    const std::size_t dataWords = (plain.size() + 3) / 4;
    // One extra word holds the length: 5 bytes fill 2 data words, giving 3 words and 12 bytes of
    // ciphertext.
    std::vector<std::uint32_t> v(dataWords + 1, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) v[i / 4] |= std::uint32_t(plain[i]) << (8 * (i % 4));
    v[dataWords] = static_cast<std::uint32_t>(plain.size());
    std::uint32_t k[4];
    keyWords(key, k);
    if (v.size() >= 2) encryptWords(v, k);  // one word (empty plaintext) is stored as it is
    Bytes out(v.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

bool CryptXXTEA::xxteaDecrypt(const std::uint8_t* cipher, std::size_t length, const std::string& key, Bytes& out) {
    const std::size_t n = (length + 3) / 4;
    // The upper bound keeps 4 * n within 32 bits, the size of the length word.
    if (n < 2 || n > 0x3fffffff) return false;
    std::vector<std::uint32_t> v(n, 0);  // a last partial word is zero-filled
    for (std::size_t i = 0; i < length; ++i) v[i / 4] |= std::uint32_t(cipher[i]) << (8 * (i % 4));
    std::uint32_t k[4];
    keyWords(key, k);
    decryptWords(v, k);
    const std::size_t m = v[n - 1];
    // The length must fit the word count: for n = 3 only 5 to 8 pass. This is the sole test of the
    // result, so a wrong key is noticed only when it yields a length outside that range.
    if (m + 7 < 4 * n || m > 4 * n - 4) return false;
    out.resize(m);
    for (std::size_t i = 0; i < m; ++i) out[i] = static_cast<std::uint8_t>(v[i / 4] >> (8 * (i % 4)));
    return true;
}

CryptXXTEA::Bytes CryptXXTEA::encryptFile(const Bytes& data, const std::string& key, const std::string& sign) {
    // An empty file has nothing to hide, and its lone length word could not be enciphered (the
    // cipher needs two words); kept empty it passes the reader unchanged, which is right.
    if (data.empty()) return {};
    Bytes out(sign.begin(), sign.end());
    const Bytes cipher = xxteaEncrypt(data, key);
    out.insert(out.end(), cipher.begin(), cipher.end());
    return out;
}

bool CryptXXTEA::decryptFile(const Bytes& file, const std::string& key, const std::string& sign, Bytes& out) {
    // An empty sign would match any file, so it is refused first.
    if (sign.empty() || !startsWithSign(file.data(), file.size(), sign) || file.size() <= sign.size()) return false;
    return xxteaDecrypt(file.data() + sign.size(), file.size() - sign.size(), key, out);
}
