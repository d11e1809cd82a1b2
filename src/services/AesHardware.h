#pragma once
// AES rounds on the processor's AES instructions, for the save cipher's bulk paths. The key
// schedule stays the portable one (aes_context); these read it. Callers ask available() first.
#include <cstddef>
#include <cstdint>

struct aes_context;

namespace aes_hardware {

// True when this processor has the AES instructions (x86-64 AES-NI), checked once at run time.
[[nodiscard]] bool available();

// ECB over whole blocks with the context's round keys; input and output may be the same buffer.
// Only for contexts with 10, 12 or 14 rounds, and only where available() is true.
void encryptBlocks(const aes_context& ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks);
void decryptBlocks(const aes_context& ctx, const std::uint8_t* input, std::uint8_t* output, std::size_t blocks);

} // namespace aes_hardware
