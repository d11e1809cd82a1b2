// varno-save: decodes a save file to its JSON text and encodes JSON back into a save file,
// with the key the game builds from the build's prefix and the device id.
#include "services/Cipher.h"
#include "engine/io/Json.h"
#include "engine/platform/CommandLine.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include "../common/ReadInput.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// True when text is exactly what the game's serialiser would write for its document: no
// whitespace between tokens, no escapes in strings, and only plain integers that fit 64 bits.
// Then the text is stored as it is instead of being parsed into a document and written again.
// Whitespace around the whole value is allowed (trim it first). The text must be valid JSON.
bool isCompact(const std::string& text) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') return false;
            if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case ' ': case '\t': case '\n': case '\r': return false;
        case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
            const std::size_t start = i;
            bool plainInteger = true;
            for (; i + 1 < text.size(); ++i) {
                const char n = text[i + 1];
                if (n >= '0' && n <= '9') continue;
                if (n != '.' && n != 'e' && n != 'E' && n != '+' && n != '-') break;
                plainInteger = false;  // written back as a double
            }
            const std::size_t length = i - start + 1;
            if (!plainInteger || length > 18) return false;  // a long one may not fit 64 bits
            if (length == 2 && c == '-' && text[start + 1] == '0') return false;  // -0 becomes -0.0
            break;
        }
        default: break;
        }
    }
    return true;
}

// Checks the syntax without building a document (a 100 MB file would need several times that).
bool isValidJson(const std::string& text) {
    rapidjson::Reader reader;
    rapidjson::BaseReaderHandler<> ignore;
    rapidjson::MemoryStream stream(text.data(), text.size());
    return !reader.Parse(stream, ignore).IsError();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Decodes a save file into its JSON text, or encodes JSON text into a save file, with the key "
                 "the game builds for a device.",
                 "varno-save");
    eng::setUpCommandLine(app);
    std::string mode, path, deviceId;
    app.add_option("mode", mode, "decode (print the JSON text of a save) or encode (print the save text of JSON)")
        ->required()
        ->check(CLI::IsMember({"decode", "encode"}));
    app.add_option("file", path, "The file to read (\"-\": standard input)")->required();
    app.add_option("--device-id", deviceId, "The device the save belongs to: its key depends on it")
        ->required()
        ->type_name("ID");
    if (const int stop = eng::parseCommandLine(app, argc, argv); stop >= 0) return stop;
    std::string input;
    if (!readAll(path, input)) {
        std::cerr << "varno-save: cannot read " << path << "\n";
        return 1;
    }
    coAesSetKey(buildSaveKeyText(deviceId).c_str());
    rapidjson::Document doc;
    if (mode == "decode") {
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
        // The game writes compact text; store the document the same way.
        // Whitespace around the value is no part of the document.
        const std::size_t last = input.find_last_not_of(" \t\r\n");
        input.erase(last == std::string::npos ? 0 : last + 1);
        input.erase(0, input.find_first_not_of(" \t\r\n"));
        std::string stored;
        if (!input.empty() && isCompact(input) && isValidJson(input)) {
            stored = encode(input);
        } else {
            if (!eng::json::parse(doc, input)) {
                std::cerr << "varno-save: " << path << " is not valid JSON\n";
                return 1;
            }
            stored = encode(eng::json::toString(doc));
        }
        std::cout.write(stored.data(), static_cast<std::streamsize>(stored.size()));
        std::cout.flush();
    }
    return std::cout ? 0 : 1;
}
