#pragma once
// The save-file cipher: JSON text -> zero-padded to 16-byte blocks -> AES-256 (FIPS-197, ECB,
// no IV) under one process-wide key -> standard Base64. No length field, no integrity check:
// damaged or foreign text simply decodes to bytes that fail the caller's JSON parse.
//
// Index: encode/decode (what the models call), coAesSetKey (start-up), the AES layer
// (aes_context, aes_set_key, aes_encrypt, aes_decrypt), the Base64 layer.
#include <cstddef>
#include <cstdint>
#include <string>

// The expanded key of one AES key.
struct aes_context {
    std::uint32_t erk[64] = {};  // encryption round keys
    std::uint32_t drk[64] = {};  // decryption round keys (equivalent inverse cipher)
    int nr = 0;                  // rounds: 10, 12 or 14
};

// The one key of every encode/decode; set once at start-up by coAesSetKey.
extern aes_context __gAesContext;

// Save text -> stored text. Empty in, empty out; never fails.
std::string encode(const std::string& text);
// The same under a given key (a write made later keeps the key of its change).
std::string encode(const std::string& text, const aes_context& key);
// Stored text -> save text, trailing NUL bytes removed. Reads nothing beyond the text whatever
// its length or characters; empty in, empty out; never fails.
std::string decode(const std::string& text);

// Key text up to its first NUL, at most 32 bytes, zero-padded to 32, expanded as AES-256 into
// __gAesContext. Returns aes_set_key's result (0). A null text sets the all-zero key.
int coAesSetKey(const char* key);

// The key text the game builds at launch: the build's save-key prefix, then the device id, cut
// to its first 32 characters. Shared by start-up and the varno-save tool.
std::string buildSaveKeyText(const std::string& deviceId);

// Input zero-padded to whole blocks, each block encrypted on its own.
void coAesEncript(const std::string& input, std::string& output);
// Input brought to whole blocks with zero bytes, each block decrypted, trailing NULs removed.
void coAesDecript(const std::string& input, std::string& output);
void coBase64Encode(std::string& output, const std::string& input);
void coBase64Decode(std::string& output, const std::string& input);

// Which AES code runs the blocks: the processor's AES instructions where it has them (checked
// at run time), else the portable tables. VARNO_AES=table in the environment picks the tables at
// start; both give the same bytes.
enum class AesPath { table, hardware };
[[nodiscard]] AesPath aesPath();
// Tests and benchmarks switch paths; hardware falls back to table where the processor has none.
void setAesPath(AesPath path);

// Key expansion for 128, 192 or 256 bits; 0 on success, 1 for another size (ctx untouched).
int aes_set_key(aes_context* ctx, const std::uint8_t* key, int nbits);
// One block; input and output may be the same buffer.
void aes_encrypt(const aes_context* ctx, const std::uint8_t input[16], std::uint8_t output[16]);
void aes_decrypt(const aes_context* ctx, const std::uint8_t input[16], std::uint8_t output[16]);
// Whole blocks, each on its own (ECB); input and output may be the same buffer.
void aes_encrypt_blocks(const aes_context* ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks);
void aes_decrypt_blocks(const aes_context* ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks);

// Writes 4 characters per started 3-byte group plus a NUL; returns the text length.
// `output` must hold 4 * ((length + 2) / 3) + 1 bytes.
int Base64_Encode(char* output, const std::uint8_t* input, int length);
// Writes the bytes plus a NUL; returns the number of bytes. `output` must hold
// 3 * ((length + 3) / 4) + 1 bytes. Reads only input[0 .. length-1].
int Base64_Decode(std::uint8_t* output, const char* input, int length);
// Alphabet character at index 0..64 (64 is the pad "=").
char Encode_GetChar(int index);
// 6-bit value of a character; "=" is 64; characters outside the alphabet give meaningless values.
std::uint8_t base64_decode_helper(char c);
