#pragma once
// zarbo-sim's command line (see Usage()).

#include "engine/data/SettingValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SimOptions {
public:
    std::string scene;
    std::string assets = ZARBO_ASSETS_DIR;
    std::string store = ":memory:";
    std::vector<engine::SettingValue> prefs;
    uint64_t seed = 0;
    float fps = 60.0f;
    std::optional<double> seconds;
    std::optional<uint64_t> ticks;
    std::string input;
    std::string watch;
    int every = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool bench = false;
    bool help = false;
    bool version = false;
    std::string fields; // list this component type's fields and operations instead of running

    // nullopt with `error` set (one line) for arguments that make no run.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();

private:
    static bool TakesValue(const std::string& flag);
    // Stores one flag's value; what was expected when the value is not of the flag's kind.
    const char* ReadValue(const std::string& flag, const std::string& value);
    // Whether the flags make a run (or a --fields listing).
    bool Complete(std::string& error) const;
};
