// Drawing frames off screen with the software renderer, against raw SDL_RenderGeometry calls of the
// same triangles with the same textures in the same batches, in the same run (goal: the frame within
// 1.1x of the raw calls), on four scenes: Level-0 as it is, with 300 crystals in view, with 1,000 enemy
// robots off screen and with 5,000 static meshes (bench/support/ScaledScenes.h). "Frame" builds the
// draw list from the world and paints it, text included; "DrawList" is the building alone and "Paint"
// the painting alone. "Rasterise" draws Level-0's SVG sprites at its camera's scale, as the program does
// before the level's first frame (goal: at most 50 ms), and every SVG sprite of the game, which the
// program leaves to its worker thread.

#include "app/DrawListPainter.h"
#include "app/GameWindow.h"
#include "app/SpriteTextureCache.h"
#include "app/SvgRasteriser.h"
#include "app/TextPainter.h"
#include "app/core/GameSession.h"
#include "bench/support/ScaledScenes.h"

#include "engine/input/InputSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Scene {
    const char* label;
    bench::Extra extra;
    int count; // 0: Level-0 as it is
};
constexpr std::array<Scene, 4> kScenes{{{"Level-0", bench::Extra::Pickups, 0},
                                        {"300 crystals in view", bench::Extra::Pickups, 300},
                                        {"1,000 enemies off screen", bench::Extra::Enemies, 1000},
                                        {"5,000 static meshes", bench::Extra::Statics, 5000}}};

// The window and the painter, made once for every benchmark, and each scene's game, made when first used.
struct Stage {
    std::unique_ptr<app::GameWindow> window;
    std::unique_ptr<app::TextPainter> text;
    std::unique_ptr<app::SpriteTextureCache> art;
    std::unique_ptr<app::DrawListPainter> painter;
    std::map<int, std::unique_ptr<app::GameSession>> sessions;
    std::string dir;
    std::string error;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = app::GameWindow::Open({kWidth, kHeight, false, true}, error);
        if (!window) return;
        text = std::make_unique<app::TextPainter>(window->Renderer());
        art = std::make_unique<app::SpriteTextureCache>(window->Renderer(), app::SvgRasteriser::Rasterise);
        painter = std::make_unique<app::DrawListPainter>(window->Renderer(), *text, art.get());
        dir = (std::filesystem::temp_directory_path() / ("zarbo-render-bench-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
    }
    ~Stage() {
        sessions.clear();
        painter.reset();
        art.reset();
        text.reset();
        window.reset();
        SDL_Quit();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // The scene's game half a second in, or nullptr with the state told why.
    app::GameSession* Session(benchmark::State& state) {
        const int index = static_cast<int>(state.range(0));
        auto& session = sessions[index];
        if (!session && painter) {
            const Scene& scene = kScenes[static_cast<size_t>(index)];
            const std::string path =
                scene.count ? bench::WriteScaledScene(scene.extra, scene.count, dir) : "Level-0";
            session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
            if (session) engine::InputOf(session->World()).SetScreenSize(kWidth, kHeight);
            if (session && !session->LoadFirstScene(path, error)) session.reset();
            if (session)
                for (int i = 0; i < 30; ++i) session->RunFrame(1.0f / 60.0f);
            // Every picture made before timing, as the program's first frame of a level makes them.
            if (session) painter->Paint(RenderReused(*session));
        }
        if (!session) state.SkipWithError(("cannot set up: " + error).c_str());
        return session.get();
    }
    static engine::DrawList Render(app::GameSession& session) {
        return engine::SceneRenderer(session.World()).Render();
    }
    // As the program draws: one list kept across frames, moving bodies drawn between physics steps.
    const engine::DrawList& RenderReused(app::GameSession& session) {
        engine::SceneRenderer renderer(session.World());
        renderer.SetInterpolation(true);
        renderer.Render(frame);
        return frame;
    }
    engine::DrawList frame;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void Label(benchmark::State& state, const engine::DrawList& list) {
    state.SetLabel(kScenes[static_cast<size_t>(state.range(0))].label);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}

void BM_Frame(benchmark::State& state) {
    Stage& s = TheStage();
    app::GameSession* session = s.Session(state);
    if (!session) return;
    SDL_Renderer* r = s.window->Renderer();
    for (auto _ : state) {
        s.painter->Paint(s.RenderReused(*session));
        SDL_RenderFlush(r);
    }
    Label(state, Stage::Render(*session));
}
BENCHMARK(BM_Frame)->DenseRange(0, kScenes.size() - 1)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state) {
    Stage& s = TheStage();
    app::GameSession* session = s.Session(state);
    if (!session) return;
    SDL_Renderer* r = s.window->Renderer();
    const engine::DrawList list = Stage::Render(*session);
    for (auto _ : state) {
        s.painter->Paint(list);
        SDL_RenderFlush(r);
    }
    Label(state, list);
}
BENCHMARK(BM_Paint)->DenseRange(0, kScenes.size() - 1)->Unit(benchmark::kMillisecond);

void BM_DrawList(benchmark::State& state) {
    Stage& s = TheStage();
    app::GameSession* session = s.Session(state);
    if (!session) return;
    for (auto _ : state) benchmark::DoNotOptimize(s.RenderReused(*session));
    Label(state, Stage::Render(*session));
}
BENCHMARK(BM_DrawList)->DenseRange(0, kScenes.size() - 1)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
    Stage& s = TheStage();
    app::GameSession* session = s.Session(state);
    if (!session) return;
    SDL_Renderer* r = s.window->Renderer();
    const engine::DrawList list = Stage::Render(*session);
    std::vector<SDL_Vertex> vertices;
    app::DrawListPainter::Convert(list, kHeight, vertices);
    // The textures the painter would pick, looked up once.
    std::vector<SDL_Texture*> textures;
    for (const engine::DrawCommand& c : list.Commands())
        textures.push_back(c.art ? s.art->TextureFor(*c.art, app::DrawListPainter::PixelsPerUnit(list, c))
                                 : nullptr);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < list.Commands().size(); ++i) {
            const engine::DrawCommand& c = list.Commands()[i];
            if (c.kind == engine::DrawCommand::Kind::Triangles && (!c.art || textures[i]))
                SDL_RenderGeometry(r, textures[i], vertices.data() + c.first, static_cast<int>(c.count),
                                   nullptr, 0);
        }
        SDL_RenderFlush(r);
    }
    Label(state, list);
}
BENCHMARK(BM_RawGeometry)->DenseRange(0, kScenes.size() - 1)->Unit(benchmark::kMillisecond);

// Level-0's drawings (those of every sprite in it, shown or not) rasterised at its camera's scale into
// a fresh cache each time: the parallel batch that the program runs before the level's first frame
// (arg 0); and every drawing of the game so (arg 1), which the program leaves to its worker thread.
void BM_Rasterise(benchmark::State& state) {
    Stage& s = TheStage();
    app::GameSession* session = s.Session(state);
    if (!session) return;
    engine::World& world = session->World();
    std::vector<const engine::Sprite*> drawings;
    if (state.range(1) == 0) {
        world.ForEachRegistered<engine::SpriteRenderer>([&drawings](engine::SpriteRenderer& r) {
            if (r.GetSprite() && r.GetSprite()->IsArt()) drawings.push_back(r.GetSprite().asset.get());
        });
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(world.Assets().Root() + "/art"))
            if (const auto sprite = engine::Sprite::Load(world.Assets(), entry.path().stem().string());
                sprite && sprite->IsArt())
                drawings.push_back(sprite.get());
    }
    std::sort(drawings.begin(), drawings.end());
    drawings.erase(std::unique(drawings.begin(), drawings.end()), drawings.end());
    const int step = app::SpriteTextureCache::StepOf(app::SpriteTextureCache::LevelScale(world));
    for (auto _ : state) {
        app::SpriteTextureCache cache(s.window->Renderer(), app::SvgRasteriser::Rasterise);
        cache.Prepare(drawings, step);
        benchmark::DoNotOptimize(cache.TextureCount());
    }
    state.SetLabel(std::to_string(drawings.size()) +
                   (state.range(1) ? " drawings of the game" : " drawings of Level-0") + " at " +
                   std::to_string(static_cast<int>(app::SpriteTextureCache::ScaleOf(step))) + " px per unit");
}
BENCHMARK(BM_Rasterise)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints, for each scene, the frame's cost over the raw calls' after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One run each, or the medians of repeated runs.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.report_label][run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [scene, times] : times_) {
            const double raw = times["BM_RawGeometry"];
            if (raw <= 0) continue;
            for (const char* name : {"BM_Frame", "BM_Paint"})
                if (times.contains(name))
                    std::printf("%s: %s / raw SDL_RenderGeometry: %.3fx (goal: at most 1.1x)\n",
                                scene.c_str(), name, times[name] / raw);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
