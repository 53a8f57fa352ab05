/*
 * Runs the sound library against small recipe files written to a temporary folder. Each test
 * writes its files, builds a library on that folder, asks for clips by name and compares the
 * captured log with the exact expected lines. Together the tests fix the caching rules: a name is
 * read once whether it succeeds or fails, and names whose recipes have the same text share one set
 * of samples, made on first use.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundRecipe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::LogCapture;
using engine::SoundLibrary;
namespace fs = std::filesystem;

namespace {

// An assets folder of its own for each test, removed afterwards.
class SoundLibraryTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart, and the test name does so
    // for tests within one program. Clearing the folder first drops whatever an interrupted run
    // with the same id left behind.
    SoundLibraryTest()
        : assets_(fs::temp_directory_path() /
                  ("zarbo-sounds-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(assets_);
        fs::create_directories(assets_ / "sounds");
    }
    ~SoundLibraryTest() override { fs::remove_all(assets_); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // library can read the file.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(assets_ / "sounds" / file) << text;
    }
    // The path as text, in the form the log lines contain it.
    std::string PathOf(const std::string& file) const { return (assets_ / "sounds" / file).string(); }

    fs::path assets_;
};

} // namespace

TEST_F(SoundLibraryTest, LoadsOnFirstUseAndKeepsTheClip) {
    Write("beep.json", R"({"wave": "sine", "startFrequency": 660})");
    SoundLibrary library(assets_);
    LogCapture log;
    const auto clip = library.Get("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_FALSE(clip->Samples().empty());
    EXPECT_TRUE(log.Lines().empty());

    // With the file gone, a second read would fail, so getting the clip again proves that it was
    // kept.
    fs::remove(assets_ / "sounds" / "beep.json");
    EXPECT_EQ(library.Get("beep"), clip) << "the same clip, without reading the file again";
    EXPECT_EQ(library.PathOf("beep"), assets_ / "sounds" / "beep.json");
}

TEST_F(SoundLibraryTest, MissingFileIsLoggedOnceAndNotRetried) {
    SoundLibrary library(assets_);
    LogCapture log;
    EXPECT_EQ(library.Get("nothing-here"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Audio: " + PathOf("nothing-here.json") + ": no such sound recipe");

    // A valid recipe now exists under the name, yet the remembered failure still answers.
    Write("nothing-here.json", "{}");
    EXPECT_EQ(library.Get("nothing-here"), nullptr) << "not tried again";
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SoundLibraryTest, FileThatIsNotJsonIsAClearError) {
    // The value after "volume" is missing, so the JSON parser itself fails, before any member is
    // looked at.
    Write("broken.json", R"({"wave": "sine", "volume": })");
    SoundLibrary library(assets_);
    LogCapture log;
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(library.Get("broken"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Just the start is compared, since the rest of the message is the JSON parser's own wording.
    EXPECT_TRUE(
        log.Lines()[0].starts_with("Audio: " + PathOf("broken.json") + ": not JSON: parse error at line 1"))
        << log.Lines()[0];
}

TEST_F(SoundLibraryTest, TopLevelThatIsNotAnObjectIsBroken) {
    Write("list.json", R"([{"wave": "sine"}])");
    // A directory with a recipe's name exists on disk but is not a file to read, so it is reported
    // like a missing one.
    fs::create_directories(assets_ / "sounds" / "folder.json");
    SoundLibrary library(assets_);
    LogCapture log;
    EXPECT_EQ(library.Get("list"), nullptr);
    EXPECT_EQ(library.Get("folder"), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Audio: " + PathOf("list.json") + ": a sound recipe should be a JSON object");
    EXPECT_EQ(log.Lines()[1], "Audio: " + PathOf("folder.json") + ": no such sound recipe");
}

TEST_F(SoundLibraryTest, BadMembersAreLoggedWithTheFileAndTheClipIsStillMade) {
    Write("odd.json", R"({"wave": "sine", "loudness": 2})");
    SoundLibrary library(assets_);
    LogCapture log;
    // An unknown member costs a log line, not the clip: the other members still make a sound.
    EXPECT_NE(library.Get("odd"), nullptr);
    EXPECT_NE(library.Get("odd"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u) << "logged once, when the recipe is read";
    EXPECT_EQ(log.Lines()[0], "Audio: " + PathOf("odd.json") + ": loudness: unknown member");
}

TEST_F(SoundLibraryTest, AClipKnowsItsLengthBeforeItsSamplesAreMadeAndOneRecipeIsMadeOnce) {
    // A recipe of its own (its text is the key), with a layer that outlasts the base sound.
    const std::string recipe = R"({"wave": "saw", "startFrequency": 301.5, "envelope": {"sustain": 0.3},
        "layers": [{"delay": 0.25, "wave": "sine", "envelope": {"attack": 0, "sustain": 0.4, "decay": 0.1}}]})";
    Write("a.json", recipe);
    Write("b.json", recipe);
    SoundLibrary library(assets_);
    const auto a = library.Get("a");
    const auto b = library.Get("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Must come before the first call to Samples(), which makes the samples and turns Ready()
    // true.
    EXPECT_FALSE(a->Ready()) << "nothing synthesised until something asks for the samples";
    // The base lasts 0.01 + 0.3 + 0.2 = 0.51 s with the default attack and decay. The layer ends
    // at 0.25 + 0.4 + 0.1 = 0.75 s, so it sets the length.
    EXPECT_NEAR(a->LengthSeconds(), 0.75, 1.0 / engine::SoundClip::kSampleRate);

    EXPECT_EQ(a->Samples().size(), a->SampleCount());
    EXPECT_TRUE(b->Ready()) << "the other name of the same recipe shares the samples";
    // Compares addresses: both clips hold the very same vector, not equal copies.
    EXPECT_EQ(&a->Samples(), &b->Samples());
    EXPECT_EQ(engine::SoundRecipe::FromJson(nlohmann::json::parse(recipe), "").Synthesize("x").Samples(),
              a->Samples())
        << "the same samples as synthesising at once";
}
