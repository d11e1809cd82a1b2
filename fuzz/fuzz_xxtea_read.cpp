// Resource decryption as every file read meets it: the fuzzed bytes (after the sign or not) are
// a resource file read through FileUtils and its read hook; and any data encrypted under the
// build's key reads back as it was.
#include "FuzzSupport.h"
#include "services/CryptXXTEA.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpEngine();
    static const std::string path = fuzzsupport::scratchDir() + "/resource.bin";
    CryptXXTEA* crypt = CryptXXTEA::getInstance();
    crypt->setXXTEAKeyAndSign(build_settings::kResKey, 5, build_settings::kResSign, 5);
    const bool signed_ = size > 0 && (data[0] & 1) != 0;
    eng::FileUtils::Bytes file;
    if (signed_) file.assign(build_settings::kResSign, build_settings::kResSign + 5);
    if (size > 1) file.insert(file.end(), data + 1, data + size);
    auto& files = eng::FileUtils::getInstance();
    if (!files.writeDataToFile(file, path)) return 0;
    const eng::FileUtils::Bytes read = files.getDataFromFile(path);
    if (read.size() > file.size()) __builtin_trap();

    eng::FileUtils::Bytes buffer = file;
    const int length = crypt->decryptData(buffer.data(), static_cast<int>(buffer.size()));
    if (length < 0 || static_cast<std::size_t>(length) > file.size()) __builtin_trap();

    const eng::FileUtils::Bytes plain(data, data + size);
    eng::FileUtils::Bytes back;
    const auto packed = CryptXXTEA::encryptFile(plain, build_settings::kResKey, build_settings::kResSign);
    if (!plain.empty() && (!CryptXXTEA::decryptFile(packed, build_settings::kResKey, build_settings::kResSign, back) ||
                           back != plain))
        __builtin_trap();
    return 0;
}
