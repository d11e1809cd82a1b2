/*
 * Gives CLI11's parsing the programs' own wording and exit codes. setUpCommandLine prepares an
 * app; parseCommandLine then turns CLI11's exceptions into printed text and a status. Parse errors
 * pass through commandLineError for rewording, and both these and a failed check end in
 * printError.
 */
#include "engine/platform/CommandLine.h"

#include "BuildSettings.h"
#include "GitCommit.h"

#include <iostream>

namespace eng {
namespace {

void printError(const CLI::App& app, const std::string& message) {
    // An app with a formatter of another type gets no usage line, only the message and the hint.
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app.get_formatter());
    std::cerr << app.get_name() << ": " << message << "\n"
              << (formatter ? formatter->make_usage(&app, app.get_name()) : std::string()) << "Run \""
              << app.get_name() << " --help\" to see every option.\n";
}

} // namespace

std::string versionText(const std::string& program) {
    std::string text = program + " " + build_settings::kVersion;
    if (*build_settings::kGitCommit) text += std::string(" (commit ") + build_settings::kGitCommit + ")";
    return text;
}

void setUpCommandLine(CLI::App& app) {
    app.set_version_flag("--version", versionText(app.get_name()), "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.get_formatter()->label("Usage", "usage");
    app.get_formatter()->column_width(28);
}

std::string commandLineError(const CLI::ParseError& error) {
    const std::string text = error.what();
    const std::size_t colon = text.find(':');
    // CLI11 says "--x: 1 required TYPE missing".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && colon != std::string::npos && text.size() > 8 &&
        text.compare(text.size() - 8, 8, " missing") == 0) {
        // "--seed: 1 required INT missing" becomes "option --seed needs a value".
        return "option " + text.substr(0, colon) + " needs a value";
    }
    // And "The following argument was not expected: --x" for a single stray one.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && colon != std::string::npos &&
        text.find(" argument was ") != std::string::npos) {
        // colon + 2 skips the ": ". A lone "-" fails the size test below and so counts as an
        // argument, not an option.
        const std::string arg = text.substr(colon + 2);
        return (arg.size() > 1 && arg[0] == '-' ? "unknown option \"" : "unexpected argument \"") + arg + "\"";
    }
    return text;
}

int parseCommandLine(CLI::App& app, int argc, const char* const* argv, const std::function<std::string()>& check) {
    // The help and version exceptions derive from CLI::ParseError, so their handlers must stand
    // before its own; otherwise asking for help would end as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        printError(app, commandLineError(error));
        return 2;
    }
    if (check) {
        // Runs only after a successful parse, so check sees the final option values.
        if (const std::string error = check(); !error.empty()) {
            printError(app, error);
            return 2;
        }
    }
    return -1;
}

} // namespace eng
