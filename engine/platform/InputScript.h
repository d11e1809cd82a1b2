#pragma once
// The scripted stand-in for the touch screen (headless and in the window): one command a line.
//   wait SECONDS              let time pass
//   tap NAME/PATH             touch down and up at the centre of the first visible node with
//                             that name path in the running scene
//   tap X Y                   touch down and up at a design point
//   touch down|move|up ID X Y one touch phase
//   key back                  the device's back key (pressed and released)
//   log TEXT                  a log line
//   shot FILE                 a PNG of the current frame (design size); relative names go to
//                             the host's --shots-dir
//   quit                      stop the program
// Blank lines and lines starting with '#' are ignored.
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind { Wait, TapPath, TapPoint, TouchDown, TouchMove, TouchUp, KeyBack, Log, Shot, Quit };
    Kind kind = Kind::Wait;
    double seconds = 0.0;  // Wait
    std::string text;      // TapPath: the path; Log: the text; Shot: the file
    Vec2 point;            // TapPoint, Touch*
    int touchId = 0;       // Touch*
    int line = 0;          // 1-based line number in the script
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when the whole script is valid
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Parses the whole script; the first bad line gives an error naming its number and text, and
// no commands.
[[nodiscard]] ScriptParseResult parseInputScript(const std::string& text);

} // namespace eng
