/*
 * Turns the program's arguments into a HostOptions plus a help, version or error outcome. The
 * constructor binds each flag and option to a member, CLI11's parse writes through those bindings,
 * and check() then converts the numbers, which are kept as text until then. parseHostOptions runs
 * these steps in that order on a local HostCommandLine, so check() sees the strings of one parse
 * only.
 */
#include "engine/platform/HostCommandLine.h"

#include <charconv>

namespace eng {

HostCommandLine::HostCommandLine()
    : m_app("Plays the game: in a window when there is a display, else headless.", "varno") {
    setUpCommandLine(m_app);
    m_app.add_flag("--window", m_options.window, "Play in a window (needs a display; the default when there is one)");
    m_app.add_flag("--headless", m_options.headless,
                   "Run without a window, as fast as the machine allows (the default without a display)");
    // Options with a value: the last one given counts, and an empty one is an error (check()).
    const auto text = [this](const char* name, std::string& value, const char* type, const char* help) {
        CLI::Option* option = m_app.add_option(name, value, help)->type_name(type);
        m_texts.emplace_back(option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast), &value);
    };
    text("--frames", m_frames, "N", "Stop after N frames (default: 600 frames after the script's end)");
    text("--script", m_options.scriptPath, "FILE",
         "Play the input script FILE (default: scripts/road_to_hall.txt of the resource folder)");
    text("--res", m_options.resDir, "DIR", "Read the content from DIR (default: the installed content, else res/)");
    text("--save-dir", m_options.saveDir, "DIR",
         "Keep the saves in DIR (default: $XDG_DATA_HOME/varno, else ~/.local/share/varno)");
    text("--device-id", m_options.deviceId, "TEXT", "The device id the saves are keyed to");
    m_app.add_flag("--offline", m_options.offline, "Play as if the network were down");
    text("--shots-dir", m_options.shotsDir, "DIR", "Write the script's shots with relative names into DIR");
    text("--seed", m_seed, "N", "Seed the random numbers with N at the launch");
    text("--clock", m_clock, "SECONDS", "Start the game's clock at this Unix time (headless only)");
    text("--log", m_options.logFile, "FILE",
         "Write the whole log to FILE (default: $XDG_STATE_HOME/varno/varno.log, else ~/.local/state/varno/varno.log; "
         "the previous run's is kept as FILE.1)");
    m_app.add_flag("-v,--verbose", m_options.verbose, "Print every log line on the terminal too");
    m_app.add_flag("-q,--quiet", m_options.quiet, "Print only errors on the terminal");
}

std::string HostCommandLine::check() {
    // The count tells an option given as empty from one not given at all. Past this loop an empty
    // m_frames, m_seed or m_clock can only mean "not given", and the blocks below rely on that to
    // leave the default in place.
    for (const auto& [option, value] : m_texts)
        if (option->count() > 0 && value->empty()) return "option " + option->get_name() + " needs a value";
    if (!m_frames.empty()) {
        std::uint64_t n = 0;
        // from_chars must consume the whole string: "600" passes, while "600x" stops early, "-1"
        // does not fit the unsigned type, and a number beyond 64 bits sets ec.
        auto [p, ec] = std::from_chars(m_frames.data(), m_frames.data() + m_frames.size(), n);
        if (ec != std::errc() || p != m_frames.data() + m_frames.size())
            return "option --frames needs a whole number, not \"" + m_frames + "\"";
        m_options.frames = n;
    }
    if (!m_seed.empty()) {
        // Signed, unlike the frame count, so "-5" is a valid seed.
        long n = 0;
        auto [p, ec] = std::from_chars(m_seed.data(), m_seed.data() + m_seed.size(), n);
        if (ec != std::errc() || p != m_seed.data() + m_seed.size())
            return "option --seed needs a whole number, not \"" + m_seed + "\"";
        m_options.seed = n;
    }
    if (!m_clock.empty()) {
        double t = 0.0;
        auto [p, ec] = std::from_chars(m_clock.data(), m_clock.data() + m_clock.size(), t);
        // The range test is written as a negated "inside", because from_chars also reads "nan",
        // for which each comparison is false; it is refused here together with "inf".
        if (ec != std::errc() || p != m_clock.data() + m_clock.size() || !(t >= 0.0 && t <= kLatestClock)) {
            return "option --clock needs seconds since 1970 from 0 to " +
                   std::to_string(static_cast<long long>(kLatestClock)) + ", not \"" + m_clock + "\"";
        }
        m_options.clock = t;
    }
    if (m_options.window && m_options.headless) return "options --window and --headless exclude each other";
    if (m_options.verbose && m_options.quiet) return "options --verbose and --quiet exclude each other";
    return {};
}

HostOptionsResult parseHostOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Skips the program name. A null entry becomes an empty argument, since a std::string must not
    // be built from a null pointer.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseHostOptions(args);
}

HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult r;
    HostCommandLine line;
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        line.app().parse(reversed);
    } catch (const CLI::CallForHelp&) {
        r.help = true;
        return r;
    } catch (const CLI::CallForVersion&) {
        r.version = true;
        return r;
    } catch (const CLI::ParseError& e) {
        r.error = commandLineError(e);
        return r;
    }
    // The options are copied out even when check() fails, possibly only partly converted, so a
    // caller has to look at the error first.
    r.error = line.check();
    r.options = line.options();
    return r;
}

} // namespace eng
