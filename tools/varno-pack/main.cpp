// varno-pack: encrypts resources the way the game's file reader decrypts them (sign, then the
// XXTEA ciphertext), and decrypts them back. Uses the build's key and sign unless overridden.
#include "BuildSettings.h"
#include "services/CryptXXTEA.h"
#include "../common/ReadInput.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = CryptXXTEA::Bytes;

int usage() {
    std::cerr << "usage: varno-pack encrypt|decrypt [--key KEY] [--sign SIGN] IN OUT\n"
                 "  IN or OUT may be \"-\" for standard input / output.\n";
    return 2;
}

bool writeAll(const std::string& path, const Bytes& data) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    // Packing a resource tree into a fresh folder is the common case: make the folders.
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string key = build_settings::kResKey;
    std::string sign = build_settings::kResSign;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key" || args[i] == "--sign") {
            if (i + 1 >= args.size()) {
                std::cerr << "varno-pack: " << args[i] << " needs a value\n";
                return usage();
            }
            (args[i] == "--key" ? key : sign) = args[i + 1];
            ++i;
        } else if (args[i] == "-h" || args[i] == "--help") {
            usage();
            return 0;
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") {
            std::cerr << "varno-pack: unknown option " << args[i] << "\n";
            return usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3 || (positional[0] != "encrypt" && positional[0] != "decrypt")) return usage();
    if (key.empty() || key.size() > 16) {
        std::cerr << "varno-pack: the key must have 1 to 16 bytes\n";
        return 2;
    }
    if (sign.empty()) {
        std::cerr << "varno-pack: the sign must not be empty\n";
        return 2;
    }
    const std::string& in = positional[1];
    const std::string& out = positional[2];
    Bytes data;
    if (!readAll(in, data)) {
        std::cerr << "varno-pack: cannot read " << in << "\n";
        return 1;
    }
    Bytes result;
    if (positional[0] == "encrypt") {
        if (CryptXXTEA::decryptFile(data, key, sign, result)) {
            std::cerr << "varno-pack: " << in << " is already encrypted with this key and sign\n";
            return 1;
        }
        result = CryptXXTEA::encryptFile(data, key, sign);  // an empty file stays empty
    } else {
        if (data.size() < sign.size() || !std::equal(sign.begin(), sign.end(), data.begin())) {
            std::cerr << "varno-pack: " << in << " does not start with the sign \"" << sign << "\" (not encrypted)\n";
            return 1;
        }
        if (!CryptXXTEA::decryptFile(data, key, sign, result)) {
            std::cerr << "varno-pack: " << in << " does not decrypt (wrong key or damaged file)\n";
            return 1;
        }
    }
    if (!writeAll(out, result)) {
        std::cerr << "varno-pack: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
