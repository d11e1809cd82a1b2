// varno-pack: encrypts resources the way the game's file reader decrypts them (sign, then the
// XXTEA ciphertext), and decrypts them back. Uses the build's key and sign unless overridden.
#include "BuildSettings.h"
#include "services/CryptXXTEA.h"
#include "engine/platform/CommandLine.h"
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

// Stream errors stick, so one check at the end of each branch covers every step before it. Data
// goes out byte for byte, and an existing file is replaced.
bool writeAll(const std::string& path, const Bytes& data) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    // Packing a resource tree into a fresh folder is the common case: make the folders.
    std::error_code ec;
    const std::filesystem::path target(path);
    // A bare file name has no parent, and there is nothing to make. A failure left in ec is not
    // looked at: the open below then fails too, and the caller gets false.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so a full disk may show only here; the state must be read after
    // it.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Encrypts a resource file the way the game's file reader decrypts it (the sign, then the XXTEA "
                 "ciphertext), or decrypts one back.",
                 "varno-pack");
    eng::setUpCommandLine(app);
    std::string mode, in, out;
    // The build's values are set before parsing, so they stay when an option is not given.
    std::string key = build_settings::kResKey;
    std::string sign = build_settings::kResSign;
    app.add_option("mode", mode, "encrypt or decrypt")->required()->check(CLI::IsMember({"encrypt", "decrypt"}));
    app.add_option("in", in, "The file to read (\"-\": standard input)")->required();
    app.add_option("out", out, "The file to write, its folders made (\"-\": standard output)")->required();
    app.add_option("--key", key, "The key, 1 to 16 bytes (default: the build's)")->type_name("KEY");
    app.add_option("--sign", sign, "The sign an encrypted file starts with (default: the build's)")->type_name("SIGN");
    // The lambda returns the complaint, or an empty text when key and sign are usable. A result of
    // 0 or more is the exit code; a negative one means carry on.
    const int stop = eng::parseCommandLine(app, argc, argv, [&] {
        if (key.empty() || key.size() > 16) return std::string("the key must have 1 to 16 bytes");
        if (sign.empty()) return std::string("the sign must not be empty");
        return std::string();
    });
    if (stop >= 0) return stop;
    Bytes data;
    if (!readAll(in, data)) {
        std::cerr << "varno-pack: cannot read " << in << "\n";
        return 1;
    }
    Bytes result;
    if (mode == "encrypt") {
        // A trial decryption guards against packing twice. Only this key and sign are tried.
        if (CryptXXTEA::decryptFile(data, key, sign, result)) {
            std::cerr << "varno-pack: " << in << " is already encrypted with this key and sign\n";
            return 1;
        }
        result = CryptXXTEA::encryptFile(data, key, sign);  // an empty file stays empty
    } else {
        // The size test must come first, as std::equal reads sign.size() bytes of data: a 3-byte
        // file with a 5-byte sign stops here.
        if (data.size() < sign.size() || !std::equal(sign.begin(), sign.end(), data.begin())) {
            std::cerr << "varno-pack: " << in << " does not start with the sign \"" << sign << "\" (not encrypted)\n";
            return 1;
        }
        if (!CryptXXTEA::decryptFile(data, key, sign, result)) {
            std::cerr << "varno-pack: " << in << " does not decrypt (wrong key or damaged file)\n";
            return 1;
        }
    }
    // The output is opened only now, so a failure above leaves an old file untouched, and in and
    // out may be the same path.
    if (!writeAll(out, result)) {
        std::cerr << "varno-pack: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
