// Loading a scene of 1,000 objects (goal: under 20 ms): 100 groups of ten, a parent with three
// template instances (a crate and its lid) and three plain children, with a component of ten fields and
// references across the file on most of them. "Cold" reads and parses the file each time; "Warm"
// builds from the file already parsed.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// The reading side of the JSON that Mover writes. The names passed to v.Field match the keys
// there, and the values in the file differ from nearly all the defaults here, so a load has real
// values to store.
class BenchMover final : public engine::Component {
public:
    int program = 0;
    float speed = 1.0f;
    float range = 2.0f;
    bool loop = true;
    std::string moveProgram;
    engine::Vec3 offset;
    engine::Color tint;
    std::vector<float> waits;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> group;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("program", program);
        v.Field("speed", speed);
        v.Field("range", range);
        v.Field("loop", loop);
        v.Field("moveProgram", moveProgram);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("waits", waits);
        v.Field("target", target);
        v.Field("group", group);
    }
};
ZARBO_COMPONENT(BenchMover);

// The JSON of one component as text, with i and two object ids spliced into raw strings. The range
// is i % 7 followed by the literal .25, so Mover(9, ...) gives program 9 and range 2.25. The ids
// go in without escaping, so they must not hold quotes or backslashes.
std::string Mover(int i, const std::string& target, const std::string& group) {
    return R"({"type":"BenchMover","program":)" + std::to_string(i) + R"(,"speed":1.5,"range":)" +
           std::to_string(i % 7) +
           R"(.25,"loop":false,"moveProgram":"walk 3; wait 0.5; turn","offset":[1,2,0],)" +
           R"("tint":"#ff8000","waits":[0.1,0.2,0.3],"target":{"ref":")" + target + R"("},"group":{"ref":")" +
           group + R"("}})";
}

// Writes the template and the scene under a temporary folder named by process id, so two runs at
// once do not share files. Both streams are closed by the time the path is returned, so the files
// are complete before a load opens them.
std::string MakeAssets() {
    const auto root =
        std::filesystem::temp_directory_path() / ("zarbo-scene-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "Crate.json")
        << R"({"name":"Crate","scale":[0.5,0.5,1],"components":[)" << Mover(0, "lid", "lid")
        << R"(],"children":[{"name":"Lid","id":"lid","position":[0,0.5,0]}]})";
    std::ofstream scene(root / "scenes" / "Thousand.json");
    scene << R"({"scene":"Thousand","objects":[)";
    int objects = 0;
    // One group is 1 parent + 3 crates of two objects + 3 plain parts = 10 objects, and 100 groups
    // make the 1,000. Seven of the ten carry a mover: the parent, the crates through their
    // template, and the parts.
    for (int g = 0; g < 100; ++g) {
        const std::string id = "g" + std::to_string(g);
        // The comma goes before each item but the first, which keeps the JSON array valid. Each
        // target is g0, the first group, so later groups refer far back in the file.
        scene << (g ? "," : "") << R"({"name":"Group )" << g << R"(","id":")" << id << R"(","position":[)"
              << g << R"(,0,0],"components":[)" << Mover(g, "g0", id) << R"(],"children":[)";
        ++objects;
        for (int c = 0; c < 6; ++c) {
            scene << (c ? "," : "");
            // A template instance is two objects (the crate and its lid).
            if (c < 3)
                scene << R"({"name":"Crate )" << c << R"(","template":"Crate","position":[0,)" << c << "]}";
            else
                scene << R"({"name":"Part )" << c << R"(","components":[)" << Mover(c, "g0", id) << "]}";
            objects += c < 3 ? 2 : 1;
        }
        scene << "]}";
    }
    scene << "]}";
    // The reported object count and the goal both assume 1,000, so a change to the loops above
    // that alters the total stops the program here.
    if (objects != 1000) std::abort();
    return root.string();
}

// The generated files, removed when the program ends.
struct GeneratedAssets {
    std::string root = MakeAssets();
    ~GeneratedAssets() { std::filesystem::remove_all(root); }
};

// The files are written on the first call and shared by both benchmarks; the static object deletes
// them at normal exit.
const std::string& Assets() {
    static const GeneratedAssets generated;
    return generated.root;
}

// Times LoadScene alone. Tearing down the last world and setting up the next one happen while the
// clock is paused.
void Load(benchmark::State& state, bool cold) {
    auto shared = std::make_unique<engine::AssetDatabase>(Assets());
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::AssetDatabase> assets;
    std::unique_ptr<engine::SceneLoader> loader;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        loader.reset();
        // A cold pass gets a new database, so it cannot reuse what an earlier pass parsed. A warm
        // pass leaves this null and uses the shared one.
        assets = cold ? std::make_unique<engine::AssetDatabase>(Assets()) : nullptr;
        engine::AssetDatabase& db = cold ? *assets : *shared;
        world = std::make_unique<engine::World>();
        world->SetAssets(&db);
        loader = std::make_unique<engine::SceneLoader>(db);
        loader->Install(*world);
        state.ResumeTiming();
        if (!world->LoadScene("Thousand")) state.SkipWithError("the scene did not load");
    }
    // The constant is right because MakeAssets aborts on any other total.
    state.counters["objects"] = 1000;
}

void BM_SceneLoadCold(benchmark::State& state) {
    Load(state, true);
}
void BM_SceneLoadWarm(benchmark::State& state) {
    Load(state, false);
}
BENCHMARK(BM_SceneLoadCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
