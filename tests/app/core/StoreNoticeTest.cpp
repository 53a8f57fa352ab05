// The notice about a settings store that fell back to memory: said for a file the store cannot use,
// never for a working file or for a store asked to keep to memory.

#include "app/core/StoreNotice.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(StoreNotice, SpeaksOnlyWhenTheStoreFellBackToMemory) {
    const std::string dir = ::testing::TempDir() + "zarbo-notice-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/a-file") << "not a folder";
    const std::string unusable = dir + "/a-file/settings.db"; // its folder is a file: it cannot be made
    {
        engine::LogCapture quiet;
        engine::SettingsStore fallen(unusable);
        const std::string text = app::StoreNotice::Text(fallen);
        EXPECT_NE(text.find("Progress will not be kept"), std::string::npos) << text;
        EXPECT_NE(text.find(unusable), std::string::npos) << text;
    }
    engine::SettingsStore good(dir + "/settings.db");
    EXPECT_EQ(app::StoreNotice::Text(good), "");
    engine::SettingsStore memory(":memory:");
    EXPECT_EQ(app::StoreNotice::Text(memory), "");
    std::filesystem::remove_all(dir);
}

} // namespace
