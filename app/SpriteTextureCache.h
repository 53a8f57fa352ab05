#pragma once
// The drawings' pictures as textures, rasterised at the scale the camera shows them and kept per scale
// step (steps of a quarter octave, always the step at or above the scale asked for, so a picture is
// never stretched up by more than a step's worth and stays sharp).
//
// Nothing waits for librsvg during play: the program prepares the level's drawings at its camera's scale
// in one parallel batch before the level's first frame (and every other drawing on the worker thread,
// for enemies and pickups still to come), the painter prepares what a frame shows that
// has no picture yet (the HUD's icons at their size) in one batch before painting it, and a drawing
// shown at a scale it has no picture for (the camera zoomed) is drawn with its nearest picture while a
// worker thread rasterises the right one, which the next frames use.

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace app {

class SpriteTextureCache {
public:
    // Fills `rgba` (rows from the top, straight alpha) with the drawing at path; false with a message.
    using Rasterise = std::function<bool(const std::string& path, int width, int height,
                                         std::vector<uint8_t>& rgba, std::string& error)>;

    SpriteTextureCache(SDL_Renderer* renderer, Rasterise rasterise);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    struct Request {
        const engine::Sprite* art;
        int step;
    };
    // Rasterises now, in parallel, what is asked for and has no picture at that step, and makes the
    // textures; pictures that cannot be made are said once and drawn as nothing.
    void Prepare(const std::vector<Request>& requests);
    void Prepare(const std::vector<const engine::Sprite*>& drawings, int step);
    // The same on the worker thread, for drawings that no frame shows yet.
    void PrepareLater(const std::vector<const engine::Sprite*>& drawings, int step);
    // Of the requests, those whose drawing has no picture at any step (as Prepare takes them).
    std::vector<Request> Unseen(const std::vector<Request>& requests) const;
    // The picture to draw `art` with at `pixelsPerUnit` (screen pixels per sprite unit): the one at its
    // step, else the nearest (the right one queued), rasterised now if there is none; nullptr when it
    // cannot be drawn.
    SDL_Texture* TextureFor(const engine::Sprite& art, float pixelsPerUnit);

    // Screen pixels per world unit on the plane of play (z = 0) under the world's nearest-drawn camera,
    // the scale of a level's sprites; 0 without a camera.
    static float LevelScale(engine::World& world);
    static int StepOf(float pixelsPerUnit);
    static float ScaleOf(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }
    size_t TextureCount() const;

private:
    static constexpr int kStepsPerOctave = 4;
    static constexpr int kMaxSide = 4096;

    struct Raster {
        std::string path;
        int step = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        bool ok = false;
    };
    struct Pictures {
        std::map<int, SDL_Texture*> byStep;
        bool failed = false;
    };

    static Raster Job(const engine::Sprite& art, int step);
    void Run(Raster& job) const { job.ok = rasterise_(job.path, job.width, job.height, job.rgba, job.error); }
    void Upload(Raster& job);
    void Queue(const engine::Sprite& art, int step);
    void TakeFinished();
    void Work();

    SDL_Renderer* renderer_;
    Rasterise rasterise_;
    std::map<std::string, Pictures> pictures_; // by the drawing's path

    // The worker thread's queue and what it finished, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Raster> queued_;
    std::vector<Raster> finished_;
    std::set<std::pair<std::string, int>> pending_;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace app
