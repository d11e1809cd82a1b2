#pragma once
// The game program's options, read through CLI11 into a HostOptions (see CommandLine.h for the
// shared form of help, version and errors).
#include "engine/platform/CommandLine.h"
#include "engine/platform/HeadlessHost.h"

#include <string>
#include <utility>
#include <vector>

namespace eng {

class HostCommandLine {
public:
    HostCommandLine();
    HostCommandLine(const HostCommandLine&) = delete;  // the app holds pointers into this object
    HostCommandLine& operator=(const HostCommandLine&) = delete;

    [[nodiscard]] CLI::App& app() { return m_app; }
    // After a parse: reads the numbers and checks what the parse itself does not (empty values,
    // options that exclude each other). The error's text, or empty when the options hold.
    [[nodiscard]] std::string check();
    [[nodiscard]] const HostOptions& options() const { return m_options; }

private:
    CLI::App m_app;
    HostOptions m_options;
    std::string m_frames;  // the numbers, as given: check() reads them
    std::string m_seed;
    std::string m_clock;
    std::vector<std::pair<CLI::Option*, const std::string*>> m_texts;  // values that may not be empty
};

} // namespace eng
