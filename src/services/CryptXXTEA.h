#pragma once
// Resource decryption. An encrypted resource is the sign followed by the XXTEA (Corrected Block
// TEA) ciphertext of the plaintext words plus a length word; eng::FileUtils hands every file
// it reads to decryptData, and files without the sign pass through untouched.
#include "engine/io/FileUtils.h"

#include <cstdint>
#include <string>
#include <vector>

class CryptXXTEA {
public:
    using Bytes = eng::FileUtils::Bytes;

    // The one instance, created on first use (disabled) and never destroyed. Creating it
    // attaches decryption to eng::FileUtils' read hook.
    static CryptXXTEA* getInstance();

    // Discards the old pair; a null pointer or a zero length for either part disables
    // decryption, otherwise both are copied and decryption is enabled. Re-attaches the hook.
    void setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    // Drops the stored copies; leaves the enabled flag alone.
    void cleanupXXTEAKeyAndSign();

    // Decrypts in place when enabled and the buffer starts with the sign; returns the new length
    // (the plaintext's, followed by one zero byte in the buffer). Otherwise, and whenever the
    // ciphertext does not decrypt (shorter than two words, stored length out of range), the
    // buffer is untouched and `length` is returned. Never returns more than `length`.
    int decryptData(unsigned char* buffer, int length);
    // The same for a data block: true when the contents were replaced by the plaintext.
    bool decryptData(Bytes& data);

    // Installs decryption as eng::FileUtils' read hook (again after the engine was reset).
    void attachToFileUtils();

    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // The file format, for the packer and tests.
    // sign + ciphertext of data under key (zero-padded/cut to 16 bytes). Empty data stays empty.
    static Bytes encryptFile(const Bytes& data, const std::string& key, const std::string& sign);
    // Plaintext of sign + ciphertext; false when the sign is absent or the ciphertext does not
    // decrypt under the key (out is then untouched).
    static bool decryptFile(const Bytes& file, const std::string& key, const std::string& sign, Bytes& out);

    // The XXTEA layer: words little-endian, key zero-padded/cut to 16 bytes.
    static Bytes xxteaEncrypt(const Bytes& plain, const std::string& key);
    // False when the ciphertext is shorter than two words or its length word is out of range.
    static bool xxteaDecrypt(const std::uint8_t* cipher, std::size_t length, const std::string& key, Bytes& out);

    CryptXXTEA(const CryptXXTEA&) = delete;
    CryptXXTEA& operator=(const CryptXXTEA&) = delete;

private:
    CryptXXTEA() = default;

    static CryptXXTEA* instance;

    bool m_enabled = false;
    std::string m_key;   // owned copy; empty when none
    std::string m_sign;  // owned copy; empty when none
};
