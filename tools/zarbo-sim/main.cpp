// zarbo-sim: runs a scene headless for tests, replays, benchmarks and level designers (see SimOptions.h
// and engine/data/HeadlessRunner.h). Exit status 0; 2 with one line on stderr for bad arguments, a
// missing or unreadable scene, or a bad input file.

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCatalog.h"
#include "engine/data/HeadlessRunner.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "tools/zarbo-sim/SimOptions.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {
// A fresh store in memory unless --store names a file, with the --pref values set before the scene loads.
std::unique_ptr<engine::SettingsStore> OpenStore(engine::World& world, const SimOptions& options) {
    auto store = std::make_unique<engine::SettingsStore>(options.store);
    for (const auto& pref : options.prefs) pref.WriteTo(*store);
    // The world gets a bare pointer while the caller gets ownership, so the caller has to hold the
    // result for as long as the world uses its settings.
    world.SetSettings(store.get());
    return store;
}

int Fail(const std::string& message) {
    std::cerr << "zarbo-sim: " << message << '\n';
    return 2;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The types whose name holds `text` (any case), or every type when none does.
std::string TypesLike(const std::string& text) {
    std::vector<std::string> names = engine::TypeRegistry::Instance().Names();
    // These two are added by hand, ahead of the registry's names, so that they can be suggested
    // too.
    names.insert(names.begin(), {"Transform", "SceneObject"});
    std::string like;
    std::string all;
    for (const auto& name : names) {
        // Both sides are lowered, so "FORM" finds Transform. The separator goes in only once the
        // list has an entry.
        if (Lower(name).find(Lower(text)) != std::string::npos) like += (like.empty() ? "" : ", ") + name;
        all += (all.empty() ? "" : ", ") + name;
    }
    return like.empty() ? "known: " + all : "did you mean " + like;
}

// Returns false, with `text` untouched, when the file can't be opened. An empty file gives empty
// text and true. Binary mode keeps line endings as they are in the file.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Fail(error);
    // Help and version come first because Parse returns them without checking the rest of the
    // options.
    if (options->help) {
        std::cout << SimOptions::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "zarbo-sim " << ZARBO_VERSION << '\n';
        return 0;
    }
    // Answered before the assets folder is looked at or a world is built, so a listing works
    // without either.
    if (!options->fields.empty()) {
        const auto listing = engine::FieldCatalog::Describe(options->fields);
        if (!listing)
            return Fail("no component type \"" + options->fields + "\"; " + TypesLike(options->fields));
        std::cout << *listing;
        return 0;
    }

    engine::HeadlessRunner::Options run;
    run.fps = options->fps;
    run.seconds = options->seconds;
    run.ticks = options->ticks;
    run.every = options->every;
    run.measureBox2D = options->bench;
    // Watches and input are parsed before the world exists, so a typo in them fails without
    // loading a scene.
    if (!options->watch.empty()) {
        auto watches = engine::WatchList::Parse(options->watch, error);
        if (!watches) return Fail("--watch: " + error);
        run.watches = std::move(*watches);
    }
    if (!options->input.empty()) {
        std::string text;
        if (!ReadFile(options->input, text)) return Fail("cannot read input file " + options->input);
        auto script = engine::InputScript::Parse(text, error);
        if (!script) return Fail(options->input + ":" + error);
        run.input = std::move(*script);
    }
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends in
    // the same message as a missing folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(options->assets, ec))
        return Fail("no assets folder " + options->assets);

    // Declared ahead of the world, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the world goes first.
    engine::AssetDatabase assets(options->assets);
    engine::SceneLoader loader(assets);
    // The scene must exist and be JSON before anything runs.
    if (!loader.CheckFile(options->scene, error)) return Fail(error);

    engine::World world;
    world.SetAssets(&assets);
    world.Seed(options->seed);
    engine::ProjectSettings::Load(assets).ApplyTo(world);
    loader.Install(world);
    engine::InputOf(world).SetScreenSize(options->screenWidth, options->screenHeight);
    // Held in a local until main ends, since the world has only a pointer to it. This has to come
    // before LoadScene for the --pref values to be there when the scene loads.
    const auto store = OpenStore(world, *options);

    if (!world.LoadScene(options->scene)) return Fail("cannot load scene \"" + options->scene + "\"");

    // Lets cout buffer on its own instead of in step with C stdio, which helps with many lines of
    // output. It belongs before main's first write to cout on this path.
    std::ios::sync_with_stdio(false);
    const auto summary = engine::HeadlessRunner::Run(world, std::move(run), std::cout);
    // Pushes the results out before the error or bench line goes to stderr, so the two keep their
    // order on a shared terminal.
    std::cout.flush();
    // An input error can surface during the run, so exit status 2 may follow lines that were
    // already printed.
    if (!summary.inputError.empty()) return Fail(options->input + ":" + summary.inputError);
    if (options->bench) {
        // Seconds to microseconds: 0.5 s over 1000 ticks is 500 us per tick, and with 0.2 s of it
        // in Box2D the line shows 200 us and 2.50x.
        const double us = summary.wallSeconds * 1e6;
        const double box2d = summary.box2dSeconds * 1e6;
        const double ticks = static_cast<double>(summary.ticks);
        // Goes to stderr so that stdout holds just the run's output. Each division is guarded, so
        // a run with no frames, ticks or Box2D time prints 0.00.
        std::fprintf(
            stderr,
            "bench: %llu frames, %llu ticks: %.2f us per frame, %.2f us per physics tick, %.2f us of "
            "it inside Box2D (%.2fx Box2D)\n",
            static_cast<unsigned long long>(summary.frames), static_cast<unsigned long long>(summary.ticks),
            summary.frames ? us / static_cast<double>(summary.frames) : 0.0, ticks > 0 ? us / ticks : 0.0,
            ticks > 0 ? box2d / ticks : 0.0, box2d > 0 ? us / box2d : 0.0);
    }
    return 0;
}
