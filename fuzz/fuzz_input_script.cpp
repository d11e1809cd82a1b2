// The input-script parser: a script is either all commands, with their line numbers rising, or
// an error and no commands.
#include "FuzzSupport.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::ScriptParseResult r = eng::parseInputScript(fuzzsupport::text(data, size));
    if (!r.ok() && !r.commands.empty()) __builtin_trap();
    int line = 0;
    for (const auto& command : r.commands) {
        if (command.line <= line) __builtin_trap();
        line = command.line;
    }
    return 0;
}
