/*
 * Parses an input script from text into a list of ScriptCommand values. parseInputScript walks the
 * lines, drops blanks and comments, and passes the rest to parseLine, which splits a line into
 * words and fills one command according to the first word. Errors travel back as text, with an
 * empty string for success, and the line number is added on the way out. The parse is all or
 * nothing: one bad line discards the commands read before it.
 */
#include "engine/platform/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace eng {
namespace {
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts a finite number that fills the whole word; "1.5s", "inf" and "nan" fail. The out value
// may already be written when this returns false, as with "1.5s", so callers must go by the
// result.
bool toDouble(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

// The range is that of Int: a value too large for it fails instead of wrapping.
template <typename Int>
bool toInt(const std::string& s, Int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

std::string trim(const std::string& s) {
    // The same white space the word split uses, so a trimmed line always has a first word.
    constexpr const char* kSpace = " \t\r\n\v\f";
    auto b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// Parses one line into cmd; an error text otherwise.
std::string parseLine(const std::string& raw, ScriptCommand& cmd) {
    const std::string line = trim(raw);
    const auto w = splitWords(line);
    if (w.empty()) return "no command";
    const std::string& op = w[0];
    if (op == "wait") {
        if (w.size() != 2 || !toDouble(w[1], cmd.seconds) || cmd.seconds < 0.0) return "wait needs SECONDS >= 0";
        cmd.kind = ScriptCommand::Kind::Wait;
        return {};
    }
    if (op == "tap") {
        double x = 0, y = 0;
        // The word count picks the form: "tap 10 20" is a point, while "tap 10" is a path to a
        // node named "10". Words split at white space, so a path here cannot contain any.
        if (w.size() == 3 && toDouble(w[1], x) && toDouble(w[2], y)) {
            cmd.kind = ScriptCommand::Kind::TapPoint;
            cmd.point = {static_cast<float>(x), static_cast<float>(y)};
            return {};
        }
        if (w.size() == 2) {
            cmd.kind = ScriptCommand::Kind::TapPath;
            cmd.text = w[1];
            return {};
        }
        return "tap needs NAME/PATH or X Y";
    }
    if (op == "touch") {
        constexpr const char* kUsage = "touch needs down|move|up ID X Y or down|move|up ID NAME/PATH [DX DY]";
        // The counts include the command word: 5 words are "touch down 1 10 20" (a point), 4 are
        // "touch down 1 hud/fire" (a path), and 6 are "touch down 1 hud/fire 5 -3" (a path with an
        // offset).
        if (w.size() < 4 || w.size() > 6 || !toInt(w[2], cmd.touchId)) return kUsage;
        if (w[1] == "down") cmd.kind = ScriptCommand::Kind::TouchDown;
        else if (w[1] == "move") cmd.kind = ScriptCommand::Kind::TouchMove;
        else if (w[1] == "up") cmd.kind = ScriptCommand::Kind::TouchUp;
        else return kUsage;
        double x = 0, y = 0;
        const bool atPoint = w.size() == 5;  // ID X Y; else ID PATH, or ID PATH DX DY
        if (atPoint ? !toDouble(w[3], x) || !toDouble(w[4], y)
                    : w.size() == 6 && (!toDouble(w[4], x) || !toDouble(w[5], y)))
            return kUsage;
        // An empty text is what marks a touch at a point for ScriptRunner::touch; a path word is
        // never empty, so the two cannot be mixed up.
        if (!atPoint) cmd.text = w[3];
        cmd.point = {static_cast<float>(x), static_cast<float>(y)};
        return {};
    }
    if (op == "request") {
        constexpr const char* kRequestUsage = "request needs ID [INT ...]: an id >= 0, then whole numbers of 32 bits";
        cmd.kind = ScriptCommand::Kind::Request;
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::int32_t v = 0;
            if (!toInt(w[i], v)) return kRequestUsage;
            cmd.words.push_back(v);
        }
        // Guarantees at least the id in words, which ScriptRunner relies on when it logs
        // words.at(0).
        if (cmd.words.empty() || cmd.words[0] < 0) return kRequestUsage;
        return {};
    }
    if (op == "until") {
        if (w.size() != 3 || !toDouble(w[2], cmd.seconds) || cmd.seconds < 0.0) return "until needs EVENT SECONDS >= 0";
        cmd.kind = ScriptCommand::Kind::Until;
        cmd.text = w[1];
        return {};
    }
    if (op == "key") {
        if (w.size() != 2 || w[1] != "back") return "key knows only back";
        cmd.kind = ScriptCommand::Kind::KeyBack;
        return {};
    }
    if (op == "log") {
        cmd.kind = ScriptCommand::Kind::Log;
        // Cut from the line and not joined from the words, so the spacing inside the text
        // survives. A log without text is allowed; a shot without a file name is not.
        cmd.text = trim(line.substr(3));
        return {};
    }
    if (op == "shot") {
        cmd.kind = ScriptCommand::Kind::Shot;
        cmd.text = trim(line.substr(4));
        if (cmd.text.empty()) return "shot needs FILE";
        return {};
    }
    if (op == "quit") {
        if (w.size() != 1) return "quit takes no arguments";
        cmd.kind = ScriptCommand::Kind::Quit;
        return {};
    }
    return "unknown command";
}
} // namespace

ScriptParseResult parseInputScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++lineNo;
        std::string line = trim(raw);
        // Only a line that starts with '#' is a comment. In "wait 1 # pause" the extra words reach
        // parseLine and make the line an error.
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string err = parseLine(line, cmd);
        if (!err.empty()) {
            result.commands.clear();
            result.error = "script line " + std::to_string(lineNo) + ": " + err + ": \"" + line + "\"";
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

} // namespace eng
