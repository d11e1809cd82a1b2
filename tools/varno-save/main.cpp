// varno-save: decodes a save file to its JSON text and encodes JSON back into a save file,
// with the key the game builds from the build's prefix and the device id.
#include "core/Cipher.h"
#include "engine/io/Json.h"
#include "../common/ReadInput.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: varno-save decode|encode --device-id ID FILE\n"
                 "  decode: prints the JSON text of the save FILE\n"
                 "  encode: prints the save text of the JSON FILE\n"
                 "  FILE may be \"-\" for standard input.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string deviceId;
    bool haveId = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device-id") {
            if (i + 1 >= args.size()) {
                std::cerr << "varno-save: --device-id needs a value\n";
                return usage();
            }
            deviceId = args[++i];
            haveId = true;
        } else if (args[i] == "-h" || args[i] == "--help") {
            usage();
            return 0;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            std::cerr << "varno-save: unknown option " << args[i] << "\n";
            return usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2 || (positional[0] != "decode" && positional[0] != "encode")) return usage();
    if (!haveId) {
        std::cerr << "varno-save: --device-id is required (the save key depends on it)\n";
        return usage();
    }
    const std::string& path = positional[1];
    std::string input;
    if (!readAll(path, input)) {
        std::cerr << "varno-save: cannot read " << path << "\n";
        return 1;
    }
    coAesSetKey(buildSaveKeyText(deviceId).c_str());
    rapidjson::Document doc;
    if (positional[0] == "decode") {
        // Saves are written without a line break; tolerate one added by an editor.
        while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
        if (input.empty()) {
            std::cerr << "varno-save: " << path << " is empty\n";
            return 1;
        }
        if (input.size() % 4 != 0 || input.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") != std::string::npos) {
            std::cerr << "varno-save: " << path << " is not a save file (not Base64 text)\n";
            return 1;
        }
        const std::string json = decode(input);
        if (!eng::json::parse(doc, json)) {
            std::cerr << "varno-save: " << path << " does not decode to JSON (wrong device id or damaged file)\n";
            return 1;
        }
        std::cout << json << "\n";
    } else {
        if (!eng::json::parse(doc, input)) {
            std::cerr << "varno-save: " << path << " is not valid JSON\n";
            return 1;
        }
        // The game writes compact text; store the document the same way.
        std::cout << encode(eng::json::toString(doc));
        std::cout.flush();
    }
    return std::cout ? 0 : 1;
}
