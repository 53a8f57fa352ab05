/*
 * Turns zarbo-sim's arguments into a SimOptions value, or into a one-line error and no value.
 * Parse walks the list once: switches are handled on the spot, and a flag that takes a value goes
 * through TakesValue and then, with the next argument, to ReadValue, which converts and stores it.
 * Complete then checks the flags against each other, which can't be done until the last one is
 * read. A request for help or the version skips that check, so its other fields may be unset.
 */
#include "tools/zarbo-sim/SimOptions.h"

#include "engine/data/ParseNumber.h"

namespace {
// What a display or a recording can hold. Outside it is a slip: frames longer than a second are cut to
// the longest frame anyway, and more than a thousand a second only make a run slower.
constexpr float kMinFps = 1.0f;
constexpr float kMaxFps = 1000.0f;
} // namespace

// The flags, limits and defaults are written out by hand here, so a change to TakesValue or
// ReadValue needs its match in this text.
const char* SimOptions::Usage() {
    return "usage: zarbo-sim --scene NAME|PATH [--assets DIR] [--store PATH|:memory:] [--pref KEY=VALUE]...\n"
           "                 [--seed N] [--fps F] (--seconds S | --ticks N) [--input FILE] [--watch LIST]\n"
           "                 [--every N] [--screen WxH] [--bench]\n"
           "       zarbo-sim --fields COMPONENT | --help | --version\n"
           "Runs a scene headless and prints watched values as JSON lines, one every N physics ticks and "
           "one\n"
           "every frame while the game is paused, then a closing line with the run's totals and the watched\n"
           "values at its end.\n"
           "  --watch LIST      Object.Component.field[.member...], comma-separated; Object is a path a/b, "
           "a\n"
           "                    name, or * for the first object carrying the component\n"
           "  --input FILE      events, one a line: <run-seconds> key down|up NAME, mouse ..., call\n"
           "                    Object.Component.Operation [ARGS], frame SECONDS; # starts a comment\n"
           "  --fields TYPE     a component's fields (what --watch reads) and operations (what call runs)\n"
           "  --pref KEY=VALUE  a setting in the fresh store, e.g. --pref difficulty=3\n"
           "The level format and how to prove a level with a replay: docs/levels.md.\n";
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Returns before Complete, so --help works without a scene. Arguments are read left to
        // right, so a bad one ahead of it still ends in an error.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return o;
        }
        if (flag == "--version") {
            o.version = true;
            return o;
        }
        if (flag == "--bench") {
            o.bench = true;
            continue;
        }
        if (!TakesValue(flag)) {
            error = "unknown argument \"" + flag + "\"";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Steps over the value, so the loop doesn't read it as a flag. `flag` still refers to the
        // earlier element.
        const std::string& value = args[++i];
        if (const char* expected = o.ReadValue(flag, value)) {
            error = flag + ": expected " + expected + ", got \"" + value + "\"";
            return std::nullopt;
        }
    }
    if (!o.Complete(error)) return std::nullopt;
    return o;
}

// Keep this list in step with ReadValue: a flag missing here is reported as unknown, and one
// listed only here is accepted and its value dropped.
bool SimOptions::TakesValue(const std::string& flag) {
    static const char* const kWithValue[] = {"--scene", "--assets",  "--store", "--pref",  "--seed",
                                             "--fps",   "--seconds", "--ticks", "--input", "--watch",
                                             "--every", "--screen",  "--fields"};
    for (const char* f : kWithValue)
        if (flag == f) return true;
    return false;
}

// Returns nullptr on success, otherwise a literal that Parse puts after "expected". A repeated
// flag overwrites the earlier value, except --pref, which adds to the list.
const char* SimOptions::ReadValue(const std::string& flag, const std::string& value) {
    if (flag == "--scene") {
        scene = value;
    } else if (flag == "--assets") {
        assets = value;
    } else if (flag == "--store") {
        store = value;
    } else if (flag == "--pref") {
        auto pref = engine::SettingValue::Parse(value);
        if (!pref) return "KEY=VALUE";
        prefs.push_back(std::move(*pref));
    } else if (flag == "--seed") {
        if (!engine::ParseNumber(value, seed)) return "a whole number";
    } else if (flag == "--fps") {
        // The message spells out kMinFps and kMaxFps, so change them together.
        if (!engine::ParseNumber(value, fps) || fps < kMinFps || fps > kMaxFps)
            return "frames per second from 1 to 1000";
    } else if (flag == "--seconds") {
        // Read into a local first, so the optional is filled only by a good value.
        double s = 0.0;
        if (!engine::ParseNumber(value, s) || s < 0.0) return "seconds, 0 or more";
        seconds = s;
    } else if (flag == "--ticks") {
        uint64_t n = 0;
        if (!engine::ParseNumber(value, n)) return "a whole number of ticks";
        ticks = n;
    } else if (flag == "--input") {
        input = value;
    } else if (flag == "--watch") {
        watch = value;
    } else if (flag == "--fields") {
        fields = value;
    } else if (flag == "--every") {
        if (!engine::ParseNumber(value, every) || every < 1) return "a whole number above 0";
    } else if (flag == "--screen") {
        // Splits at the first x: 1280x720 has it at index 4, giving "1280" and "720".
        const size_t x = value.find('x');
        if (x == std::string::npos || !engine::ParseNumber(value.substr(0, x), screenWidth) ||
            !engine::ParseNumber(value.substr(x + 1), screenHeight) || screenWidth <= 0 || screenHeight <= 0)
            return "WIDTHxHEIGHT";
    }
    return nullptr;
}

bool SimOptions::Complete(std::string& error) const {
    // A listing runs no scene, so it needs neither --scene nor a length.
    if (!fields.empty()) return true;
    if (scene.empty()) {
        error = "--scene is required";
        return false;
    }
    // Equal means both or neither was given. It tests presence, not value, so --seconds 0 counts
    // as a length.
    if (seconds.has_value() == ticks.has_value()) {
        error = "give one of --seconds and --ticks";
        return false;
    }
    return true;
}
