/*
 * Decodes the tile data of a map layer from text into 32-bit ids. decodeGids is the entry that
 * ties the steps together: CSV is read straight into numbers, while Base64 text goes through
 * decodeBase64, then decompress if a compression is named, and is then put together four bytes at
 * a time. The two helpers report failure as nullopt, which decodeGids turns into a message; an
 * empty message means success.
 */
#include "engine/map/TmxData.h"

#include <zlib.h>
#include <zstd.h>

#include <cctype>
#include <charconv>

namespace eng::tmx {

// Each character adds 6 bits to acc, and a byte is taken off the top whenever 8 or more are
// waiting. "TWFu" has the values 19, 22, 5 and 46: after two characters acc is 1238 with 12 bits,
// and 1238 >> 4 gives 77, the letter M. Bits already used stay in acc, but the cast to a byte cuts
// them off.
std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text) {
    auto value = [](unsigned char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0, pad = 0;
    for (unsigned char c : text) {
        if (std::isspace(c)) continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        const int v = value(c);
        if (v < 0 || pad > 0) return std::nullopt;  // a stray character, or data after padding
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    // Two characters leave 4 spare bits and three leave 2, both normal endings; a lone last
    // character leaves 6, too few for a byte, and is refused. Padding may be missing: "TQ" decodes
    // like "TQ==".
    if (pad > 2 || bits >= 6) return std::nullopt;
    return out;
}

// Unpacks piece by piece and gives up once the output would pass maxBytes, so a small input cannot
// grow without bound in memory. A result shorter than maxBytes is not an error here; the caller
// compares the size.
std::optional<std::vector<std::uint8_t>> decompress(const std::vector<std::uint8_t>& data,
                                                    const std::string& compression, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    if (compression == "zstd") {
        ZSTD_DStream* s = ZSTD_createDStream();
        if (!s) return std::nullopt;
        ZSTD_initDStream(s);
        ZSTD_inBuffer in{data.data(), data.size(), 0};
        std::vector<std::uint8_t> chunk(ZSTD_DStreamOutSize());
        bool ok = true;
        while (in.pos < in.size) {
            ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
            const std::size_t rc = ZSTD_decompressStream(s, &o, &in);
            // Tested before the append, so out itself never grows past maxBytes.
            if (ZSTD_isError(rc) || out.size() + o.pos > maxBytes) {
                ok = false;
                break;
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(o.pos));
            // A result of 0 means a frame is complete and flushed; with input left, the loop goes
            // on to the next frame.
            if (rc == 0 && in.pos == in.size) break;
            if (o.pos == 0 && rc != 0 && in.pos == in.size) {
                ok = false;  // a cut frame
                break;
            }
        }
        ZSTD_freeDStream(s);
        if (!ok) return std::nullopt;
        return out;
    }
    if (compression != "zlib" && compression != "gzip") return std::nullopt;
    z_stream z{};
    // 15 + 32: the window size with the header detected (zlib or gzip).
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    std::vector<std::uint8_t> chunk(16384);
    int rc = Z_OK;
    // Z_OK means there is more to come. Errors break out instead of returning, so that inflateEnd
    // below frees the state on every path.
    while (rc == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = chunk.size() - z.avail_out;
        if ((rc != Z_OK && rc != Z_STREAM_END) || out.size() + got > maxBytes) {
            rc = Z_DATA_ERROR;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (rc == Z_OK && got == 0 && z.avail_in == 0) {
            rc = Z_DATA_ERROR;  // the stream ends early
            break;
        }
    }
    inflateEnd(&z);
    // Only a stream that reached its own end counts, so cut data is refused even if some output
    // came out.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// On an error out may already hold some of the tiles, so use it only when the returned text is
// empty.
std::string decodeGids(const std::string& text, const std::string& encoding, const std::string& compression,
                       std::size_t count, std::vector<std::uint32_t>& out) {
    out.clear();
    out.reserve(count);
    if (encoding == "csv") {
        if (!compression.empty()) return "CSV data cannot be compressed";
        const char* p = text.data();
        const char* end = p + text.size();
        // Spaces, line breaks and commas all separate, in any number: "1,,2" gives two tiles, not
        // three.
        while (p < end) {
            while (p < end && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
            if (p >= end) break;
            std::uint32_t v = 0;
            // Reading into an unsigned 32-bit number makes a minus sign or a value above
            // 4294967295 an error instead of wrapping.
            auto [q, ec] = std::from_chars(p, end, v);
            if (ec != std::errc()) return "bad number in CSV data";
            if (out.size() == count) return "more tiles than the layer holds";
            out.push_back(v);
            p = q;
        }
    } else if (encoding == "base64") {
        auto bytes = decodeBase64(text);
        if (!bytes) return "bad Base64 data";
        if (!compression.empty()) {
            // Four bytes per tile: a layer of 100 tiles may unpack to 400 bytes at most.
            bytes = decompress(*bytes, compression, count * 4);
            if (!bytes) return "cannot decompress the " + compression + " data";
        }
        if (bytes->size() != count * 4) return "the data holds " + std::to_string(bytes->size() / 4) + " tiles, not " +
                                               std::to_string(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* b = bytes->data() + i * 4;
            // Lowest byte first, whatever the machine's own order: 1, 2, 0, 0 gives 1 + 2 * 256 =
            // 513. Each byte is widened before its shift, as a top byte of 128 or more would not
            // fit a signed int. All 32 bits are passed on, none masked.
            out.push_back(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                          std::uint32_t(b[3]) << 24);
        }
    } else {
        return "unknown encoding \"" + encoding + "\"";
    }
    // Catches CSV with too few numbers; too many were refused in the loop.
    if (out.size() != count) return "the data holds " + std::to_string(out.size()) + " tiles, not " + std::to_string(count);
    return {};
}

} // namespace eng::tmx
