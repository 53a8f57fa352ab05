// zarbo: the desktop program.

#include "app/App.h"
#include "app/SvgRasteriser.h"
#include "app/core/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto parsed = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // Tested before help and version, so a command line with an error exits with 2 whatever else
    // it asks for.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zarbo: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::puts(app::CommandLine::Version().c_str());
        return 0;
    }
    // The App is made only here; help and version return without one.
    app::App app(parsed.options, app::SvgRasteriser::Rasterise);
    return app.Run();
}
