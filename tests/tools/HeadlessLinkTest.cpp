// The headless side never loads the drawing library: zarbo-sim and the tests run without librsvg (and
// the cairo it brings), which only the desktop program links to rasterise its SVG sprites.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

bool LinksTheDrawingLibrary(const std::string& text) {
    return text.find("librsvg") != std::string::npos || text.find("libcairo") != std::string::npos;
}

} // namespace

TEST(HeadlessLink, TheTestsAndTheRunnerRunWithoutLibrsvg) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream loaded;
    loaded << maps.rdbuf();
    ASSERT_FALSE(loaded.str().empty());
    EXPECT_FALSE(LinksTheDrawingLibrary(loaded.str())) << "the test program has librsvg loaded";
#ifdef ZARBO_SIM_PATH
    const auto sim = tools::test::ToolRun::Of("/usr/bin/ldd", {ZARBO_SIM_PATH});
    ASSERT_EQ(sim.status, 0) << sim.err;
    EXPECT_FALSE(LinksTheDrawingLibrary(sim.out)) << sim.out;
#endif
#ifdef ZARBO_APP_PATH
    // The check finds the library where it is linked.
    const auto app = tools::test::ToolRun::Of("/usr/bin/ldd", {ZARBO_APP_PATH});
    ASSERT_EQ(app.status, 0) << app.err;
    EXPECT_TRUE(LinksTheDrawingLibrary(app.out)) << app.out;
#endif
}
