#pragma once
// The desktop program's command line.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool windowed = false;
    std::string scene;  // empty: the preload scene when there is one, else the first level
    std::string assets; // empty: the assets folder the build knows
    int width = 1280;   // window size in windowed mode and for screenshots
    int height = 720;
    std::string record;     // file to write the player's input to, empty for none
    std::string input;      // a zarbo-sim input file to play, empty for none
    std::string screenshot; // render `frames` frames, write this PNG and exit
    int frames = 60;
    bool verbose = false; // the game's informative log lines on stderr too, not only errors
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    struct Result {
        AppOptions options;
        std::string error; // one line; empty when the arguments are good
    };

    // `args` without the program name.
    static Result Parse(const std::vector<std::string>& args);
    static std::string Usage();
    static std::string Version();
};

} // namespace app
