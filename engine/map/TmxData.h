#pragma once
// Decoding the tile data of a TMX layer: CSV, Base64 (plain, or zlib, gzip or zstd compressed),
// as the Tiled editor writes them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::tmx {

// Standard Base64; white space is skipped. nullopt on any other character or a cut quantum.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text);
// compression: "zlib", "gzip" or "zstd". At most maxBytes come out; more is an error (nullopt).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decompress(const std::vector<std::uint8_t>& data,
                                                                  const std::string& compression,
                                                                  std::size_t maxBytes);
// Exactly count gids from the text of a <data> (or <chunk>) element; an error text otherwise.
[[nodiscard]] std::string decodeGids(const std::string& text, const std::string& encoding,
                                     const std::string& compression, std::size_t count,
                                     std::vector<std::uint32_t>& out);

} // namespace eng::tmx
