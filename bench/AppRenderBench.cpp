// Drawing frames of Level-0 off screen with the software renderer, against raw SDL_RenderGeometry
// calls of the same triangles in the same batches, in the same run (goal: the frame within 1.1x of the
// raw calls). "Frame" builds the draw list from the world and paints it, text included; "DrawList" is
// the building alone and "Paint" the painting alone. Until Level-0 exists a stand-in scene is drawn (the
// label says which): the background grid over the whole screen, 60 robots, 40 crystals and a line of text.

#include "app/DrawListPainter.h"
#include "app/GameWindow.h"
#include "app/TextPainter.h"
#include "app/core/GameSession.h"

#include "engine/input/InputSystem.h"
#include "engine/render/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string Sprite(const std::string& sprite, float x, float y, float scale) {
    return R"({"name":")" + sprite + R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) +
           R"(,0],"scale":[)" + std::to_string(scale) + "," + std::to_string(scale) +
           R"(,1],"components":[{"type":"SpriteRenderer","sprite":{"sprite":")" + sprite + R"("}}]})";
}

std::string WriteStandIn() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zarbo-render-bench-" + std::to_string(::getpid()) + ".json");
    std::ofstream scene(path);
    scene << R"({"scene":"StandIn","objects":[)"
          << R"({"name":"Camera","position":[0,0,-20],"components":[{"type":"Camera"}]},)"
          << R"({"name":"Background","position":[0,0,6],"scale":[2,2,1],"components":[)"
          << R"({"type":"SpriteRenderer","sprite":{"sprite":"background-grid"}}]})";
    for (int i = 0; i < 60; ++i)
        scene << ","
              << Sprite("zarbo", -18.0f + 3.0f * static_cast<float>(i % 12), -8.0f + 4.0f * (i / 12), 2.0f);
    for (int i = 0; i < 40; ++i)
        scene << ","
              << Sprite("crystal", -19.0f + 4.0f * static_cast<float>(i % 10), -9.0f + 5.0f * (i / 10), 1.5f);
    scene << R"(,{"name":"HUD","components":[{"type":"Canvas"}],"children":[{"name":"Title","components":[)"
          << R"({"type":"UiRect","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],)"
          << R"("anchoredPosition":[20,-20],"sizeDelta":[400,40]},)"
          << R"({"type":"Text","text":"Crystals 12 / 40","fontSize":28}]}]}]})";
    return path.string();
}

// The window, the game and the painter, made once for every benchmark.
struct Stage {
    std::unique_ptr<app::GameWindow> window;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::TextPainter> text;
    std::unique_ptr<app::DrawListPainter> painter;
    std::string scene = "Level-0";
    std::string standIn;
    std::string error;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = app::GameWindow::Open({kWidth, kHeight, false, true}, error);
        session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
        if (!window || !session) return;
        engine::InputOf(session->World()).SetScreenSize(kWidth, kHeight);
        std::string missing;
        if (!session->LoadFirstScene(scene, missing)) {
            standIn = WriteStandIn();
            scene = "stand-in";
            if (!session->LoadFirstScene(standIn, error)) return;
        }
        for (int i = 0; i < 30; ++i) session->RunFrame(1.0f / 60.0f);
        text = std::make_unique<app::TextPainter>(window->Renderer());
        painter = std::make_unique<app::DrawListPainter>(window->Renderer(), *text);
    }
    ~Stage() {
        painter.reset();
        text.reset();
        session.reset();
        window.reset();
        SDL_Quit();
        if (!standIn.empty()) std::filesystem::remove(standIn);
    }
    bool Ready(benchmark::State& state) const {
        if (painter) return true;
        state.SkipWithError(("cannot set up: " + error).c_str());
        return false;
    }
    engine::DrawList Render() const { return engine::SceneRenderer(session->World()).Render(); }
    // As the program draws: one list kept across frames, moving bodies drawn between physics steps.
    const engine::DrawList& RenderReused() {
        engine::SceneRenderer renderer(session->World());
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
    state.SetLabel(TheStage().scene);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}

void BM_Frame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready(state)) return;
    SDL_Renderer* r = s.window->Renderer();
    for (auto _ : state) {
        s.painter->Paint(s.RenderReused());
        SDL_RenderFlush(r);
    }
    Label(state, s.Render());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready(state)) return;
    SDL_Renderer* r = s.window->Renderer();
    const engine::DrawList list = s.Render();
    for (auto _ : state) {
        s.painter->Paint(list);
        SDL_RenderFlush(r);
    }
    Label(state, list);
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

void BM_DrawList(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(s.RenderReused());
    Label(state, s.Render());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready(state)) return;
    SDL_Renderer* r = s.window->Renderer();
    const engine::DrawList list = s.Render();
    std::vector<SDL_Vertex> vertices;
    app::DrawListPainter::Convert(list, kHeight, vertices);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const engine::DrawCommand& c : list.Commands())
            if (c.kind == engine::DrawCommand::Kind::Triangles)
                SDL_RenderGeometry(r, nullptr, vertices.data() + c.first, static_cast<int>(c.count), nullptr,
                                   0);
        SDL_RenderFlush(r);
    }
    Label(state, list);
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

// Prints the frame's cost over the raw calls' after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One run each, or the medians of repeated runs.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double raw = times_["BM_RawGeometry"];
        if (raw <= 0) return;
        for (const char* name : {"BM_Frame", "BM_Paint"})
            if (times_.contains(name))
                std::printf("%s / raw SDL_RenderGeometry: %.3fx (goal: at most 1.1x)\n", name,
                            times_[name] / raw);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
