#pragma once
// The programs' command lines (varno, varno-save, varno-pack), read through CLI11 in one form:
// --help lists every option with a line each, --version prints the version (with the commit in
// a build from a git checkout), and a bad option prints one line naming the fault, the usage
// line and a pointer to --help, with exit status 2.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace eng {

// "<program> <version>", and " (commit <hash>)" when the build knew its commit.
[[nodiscard]] std::string versionText(const std::string& program);

// Adds --version and the shared look (a lower-case "usage:" line) to a program's app.
void setUpCommandLine(CLI::App& app);

// A parse error as the programs word it: CLI11's text, except that a missing value reads
// "option --x needs a value".
[[nodiscard]] std::string commandLineError(const CLI::ParseError& error);

// Parses argv, then runs check (when given), whose non-empty result is a bad option too.
// Returns -1 when the program goes on; 0 after printing the help or the version to stdout; 2
// after printing the error to stderr.
[[nodiscard]] int parseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                   const std::function<std::string()>& check = {});

} // namespace eng
