#pragma once
// The scripted stand-in for the touch screen (headless and in the window): one command a line.
//   wait SECONDS              let time pass
//   tap NAME/PATH             touch down and up at the centre of the first visible node with
//                             that name path in the running scene
//   tap X Y                   touch down and up at a design point
//   touch down|move|up ID X Y one touch phase at a design point
//   touch down|move|up ID NAME/PATH [DX DY]
//                             one touch phase at the centre of the first visible node with that
//                             name path, moved by DX DY (hold a button, drag a stick)
//   request ID [INT ...]      a view-to-logic record of 32-bit ints, id first, handed to the
//                             program's request hook (ScriptRunner::setRequestHook)
//   until EVENT SECONDS       hold the script until the custom event EVENT is dispatched; past
//                             SECONDS the run fails
//   key back                  the device's back key (pressed and released)
//   log TEXT                  a log line
//   shot FILE                 a PNG of the current frame (design size); relative names go to
//                             the host's --shots-dir
//   quit                      stop the program
// Blank lines and lines starting with '#' are ignored. A name path is the names of direct
// children joined by "/" (a segment "#N" is the child tagged N), as the layouts' lookups walk;
// "the first visible node" is the first of a depth-first walk of the scene in child (draw)
// order, parents before children, whose path resolves to a node shown on screen (see
// Node::findVisibleByPath).
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind { Wait, TapPath, TapPoint, TouchDown, TouchMove, TouchUp, Request, Until, KeyBack, Log, Shot, Quit };
    Kind kind = Kind::Wait;
    double seconds = 0.0;  // Wait; Until: the time limit
    std::string text;      // TapPath, Touch*: the path (empty: at point); Until: the event;
                           // Log: the text; Shot: the file
    Vec2 point;            // TapPoint, Touch*: the point, or with a path the offset
    int touchId = 0;       // Touch*
    std::vector<std::int32_t> words;  // Request: the record, id first
    int line = 0;          // 1-based line number in the script

    // The touch phases, at a point or at a node.
    [[nodiscard]] bool isTouch() const {
        return kind == Kind::TouchDown || kind == Kind::TouchMove || kind == Kind::TouchUp;
    }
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
