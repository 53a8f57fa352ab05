/*
 * Turns the program's arguments into a set of options or a one-line error. Parse walks the list
 * once from left to right, writes each option as it meets it and returns at the first bad
 * argument. Rules about combinations are checked after the walk, so the order of the options does
 * not matter to them. Callers should look at the error first, since the options then hold only
 * what was read before the failure. An option given twice keeps its last value.
 */
#include "app/core/CommandLine.h"

#include <charconv>

namespace app {

namespace {

// A whole number from 1 to `max`, all of `text`.
std::optional<int> PositiveInt(const std::string& text, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12a" fails on ptr != end;
    // empty text and numbers too big for an int fail through ec.
    if (ec != std::errc() || ptr != end || value < 1 || value > max) return std::nullopt;
    return value;
}

} // namespace

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    // A reference into the result, so every return below carries the options read so far.
    AppOptions& o = result.options;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value read the next argument.
        auto value = [&](std::string& out) {
            // An empty argument counts as missing, which keeps an empty string free to mean "not
            // given" in AppOptions.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            // Moving i on consumes the value, so the loop does not go on to read it as an option.
            out = args[++i];
            return true;
        };
        std::string text;
        // Parsing goes on after this, so a bad argument later in the list still yields an error
        // along with the help flag.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return result;
        } else if (arg == "--assets") {
            if (!value(o.assets)) return result;
        } else if (arg == "--record") {
            if (!value(o.record)) return result;
        } else if (arg == "--input") {
            if (!value(o.input)) return result;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return result;
        } else if (arg == "--size") {
            if (!value(text)) return result;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" for
            // the height, which PositiveInt refuses. "x720" fails on its empty width.
            const size_t x = text.find('x');
            const auto w = x == std::string::npos ? std::nullopt : PositiveInt(text.substr(0, x), 16384);
            const auto h = x == std::string::npos ? std::nullopt : PositiveInt(text.substr(x + 1), 16384);
            if (!w || !h) {
                result.error =
                    "--size wants WIDTHxHEIGHT in pixels (for example 1280x720), not '" + text + "'";
                return result;
            }
            // Written only when both halves are good, so a bad size never changes just one of
            // them.
            o.width = *w;
            o.height = *h;
        } else if (arg == "--frames") {
            if (!value(text)) return result;
            const auto n = PositiveInt(text, 1000000);
            if (!n) {
                result.error = "--frames wants a whole number of frames from 1 up, not '" + text + "'";
                return result;
            }
            o.frames = *n;
            // The frame count has a default of 60, so its value alone cannot tell whether the
            // option was given.
            framesGiven = true;
        } else {
            result.error = "unknown option '" + arg + "' (zarbo --help lists the options)";
            return result;
        }
    }
    // Both checks write the same one-line error, so when both fail the second message is the one
    // returned.
    if (framesGiven && o.screenshot.empty()) result.error = "--frames goes with --screenshot FILE";
    // A replay takes no input from the devices, so there would be nothing to record.
    if (!o.record.empty() && !o.input.empty()) result.error = "--record and --input do not go together";
    return result;
}

std::string CommandLine::Usage() {
    // The defaults named in this text are typed by hand and have to be kept in step with
    // AppOptions: 1280x720 and 60 frames.
    return "usage: zarbo [options]\n"
           "  --scene NAME|PATH    start at this scene (default: the first of the game's scenes there is)\n"
           "  --windowed           open a window instead of going full screen\n"
           "  --size WxH           window size in pixels (default 1280x720)\n"
           "  --assets DIR         read scenes, sprites and sounds from DIR\n"
           "  --record FILE        write the player's input to FILE, for zarbo-sim --input\n"
           "  --input FILE         watch a zarbo-sim --input file play, frame for frame as zarbo-sim runs "
           "it\n"
           "                       (1/60 s frames, the game's screen at --size), from fresh settings; Tab\n"
           "                       plays it four times faster and back\n"
           "  --screenshot FILE    render frames without showing them, write the last as a PNG, exit\n"
           "  --frames N           how many frames --screenshot renders (default 60)\n"
           "  --verbose            print the game's log lines too (errors are always printed)\n"
           "  --help, --version\n"
           "In the game: F11 or Alt+Enter toggles full screen, F3 shows the debug overlay.\n";
}

std::string CommandLine::Version() {
    return std::string("zarbo ") + ZARBO_VERSION;
}

} // namespace app
