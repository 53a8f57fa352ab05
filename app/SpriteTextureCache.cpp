/*
 * Keeps pictures of vector drawings as textures, by path and by size step. TextureFor makes a
 * drawing's first picture at once, but answers later size changes with the nearest step it has
 * while a worker makes the exact one. Jobs travel through queued_ to the worker and back through
 * finished_, both under mutex_; pending_ marks those on the way. Textures and pictures_ are
 * handled only on the calling side, since SDL's renderer belongs to one thread.
 */
#include "app/SpriteTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace app {

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, Rasterise rasterise)
    : renderer_(renderer), rasterise_(std::move(rasterise)), worker_([this] { Work(); }) {}

SpriteTextureCache::~SpriteTextureCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker finishes the job in hand and ends before the textures are destroyed.
    worker_.join();
    for (auto& [path, pictures] : pictures_)
        for (auto& [step, texture] : pictures.byStep) SDL_DestroyTexture(texture);
}

// Measures how many pixels one world unit covers for the enabled, rendering camera of greatest
// depth; between equals the first one found stays. Returns 0 when there is no such camera or a
// point cannot be projected.
float SpriteTextureCache::LevelScale(engine::World& world) {
    const engine::Camera* drawn = nullptr;
    world.ForEachRegistered<engine::Camera>([&drawn](engine::Camera& c) {
        if (c.IsActiveAndEnabled() && c.Renders() && (!drawn || c.Depth() > drawn->Depth())) drawn = &c;
    });
    if (!drawn) return 0.0f;
    const engine::CameraProjection view = drawn->Projection();
    const engine::Vec3 at = drawn->GetTransform().Position();
    engine::Vec2 a;
    engine::Vec2 b;
    // Projects two points one unit apart on the plane z = 0: if they land at x 640 and 700, the
    // scale is 60.
    if (!view.Project({at.x, at.y, 0.0f}, a) || !view.Project({at.x + 1.0f, at.y, 0.0f}, b)) return 0.0f;
    return (b - a).Length();
}

int SpriteTextureCache::StepOf(float pixelsPerUnit) {
    // Keeps the logarithm finite: a scale of 0 becomes 1/64, so log2 runs from -6 to 13 and steps
    // can be negative.
    const float scale = std::clamp(pixelsPerUnit, 1.0f / 64.0f, 8192.0f);
    // The small allowance keeps an exact step from rounding up to the next one.
    return static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-3f));
}

size_t SpriteTextureCache::TextureCount() const {
    size_t n = 0;
    for (const auto& [path, pictures] : pictures_) n += pictures.byStep.size();
    return n;
}

// Copies all that the rasteriser needs out of the sprite, so a queued job does not depend on the
// sprite staying alive.
SpriteTextureCache::Raster SpriteTextureCache::Job(const engine::Sprite& art, int step) {
    const engine::Vec2 size = art.RectMax() - art.RectMin();
    const float scale = ScaleOf(step);
    auto side = [scale](float units) {
        // Rounds up, so a fraction of a pixel is not lost; a side of no length still gets one
        // pixel.
        return std::clamp(static_cast<int>(std::ceil(units * scale)), 1, kMaxSide);
    };
    Raster job;
    job.path = art.ArtPath();
    job.step = step;
    job.width = side(size.x);
    job.height = side(size.y);
    return job;
}

void SpriteTextureCache::Upload(Raster& job) {
    Pictures& pictures = pictures_[job.path];
    if (!job.ok) {
        if (!pictures.failed) engine::Log::Error("Art", job.error);
        // Marks the whole drawing, not just this step: it is logged once, never asked for again
        // and no longer shown.
        pictures.failed = true;
        return;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, job.width, job.height);
    if (!texture) {
        if (!pictures.failed) engine::Log::Error("Art", job.path + ": no texture: " + SDL_GetError());
        pictures.failed = true;
        return;
    }
    SDL_UpdateTexture(texture, nullptr, job.rgba.data(), job.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A new step starts as a null slot. The same step can arrive twice, from Prepare and from the
    // worker, and then the older texture is freed.
    SDL_Texture*& slot = pictures.byStep[job.step];
    if (slot) SDL_DestroyTexture(slot);
    slot = texture;
}

void SpriteTextureCache::Prepare(const std::vector<const engine::Sprite*>& drawings, int step) {
    std::vector<Request> requests;
    for (const engine::Sprite* art : drawings) requests.push_back({art, step});
    Prepare(requests);
}

void SpriteTextureCache::PrepareLater(const std::vector<const engine::Sprite*>& drawings, int step) {
    // Only queues: the pictures appear once a later TextureFor collects them.
    for (const engine::Sprite* art : drawings)
        if (art && art->IsArt()) Queue(*art, step);
}

// Makes all missing pictures before it returns. Null sprites, sprites that are not drawings,
// repeats within the list, failed drawings and steps already held are passed over.
void SpriteTextureCache::Prepare(const std::vector<Request>& requests) {
    std::vector<Raster> jobs;
    std::set<std::pair<std::string, int>> seen;
    for (const Request& r : requests) {
        if (!r.art || !r.art->IsArt() || !seen.insert({r.art->ArtPath(), r.step}).second) continue;
        const auto have = pictures_.find(r.art->ArtPath());
        if (have != pictures_.end() && (have->second.failed || have->second.byStep.contains(r.step)))
            continue;
        jobs.push_back(Job(*r.art, r.step));
    }
    if (jobs.empty()) return;
    // librsvg's parsing and drawing on as many threads as the machine lends, eight at most.
    const size_t threads =
        std::min<size_t>({jobs.size(), 8, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back([&, t] {
            // Each thread takes every threads-th job: with 10 jobs on 4 threads, the caller runs
            // 0, 4, 8 and thread 1 runs 1, 5, 9. No job is shared, so no lock is needed.
            for (size_t i = t; i < jobs.size(); i += threads) Run(jobs[i]);
        });
    for (size_t i = 0; i < jobs.size(); i += threads) Run(jobs[i]);
    // Every job must be finished before Upload reads it, and uploading stays on this thread.
    for (std::thread& t : pool) t.join();
    for (Raster& job : jobs) Upload(job);
}

std::vector<SpriteTextureCache::Request>
SpriteTextureCache::Unseen(const std::vector<Request>& requests) const {
    std::vector<Request> out;
    for (const Request& r : requests) {
        const auto have = pictures_.find(r.art->ArtPath());
        // Keeps drawings with no picture at any step. One that has another step is left to
        // TextureFor, which shows that step meanwhile, so a zoom does not stall the frame.
        if (have == pictures_.end() || (!have->second.failed && have->second.byStep.empty()))
            out.push_back(r);
    }
    return out;
}

SDL_Texture* SpriteTextureCache::TextureFor(const engine::Sprite& art, float pixelsPerUnit) {
    // Collects the worker's results first, so a step asked for in an earlier frame can be found
    // below.
    TakeFinished();
    const int step = StepOf(pixelsPerUnit);
    auto found = pictures_.find(art.ArtPath());
    if (found == pictures_.end() || (found->second.byStep.empty() && !found->second.failed)) {
        // With nothing to show in its place, the first picture is worth the wait. Upload leaves an
        // entry even on failure, so the second lookup finds one.
        Prepare({{&art, step}});
        found = pictures_.find(art.ArtPath());
    }
    Pictures& pictures = found->second;
    if (pictures.failed || pictures.byStep.empty()) return nullptr;
    if (auto exact = pictures.byStep.find(step); exact != pictures.byStep.end()) return exact->second;
    Queue(art, step);
    // The nearest step stands in, stretched: wanting 6 with 4 and 9 at hand, it takes 4 (2 away
    // against 3).
    auto nearest = std::min_element(pictures.byStep.begin(), pictures.byStep.end(), [step](auto& a, auto& b) {
        return std::abs(a.first - step) < std::abs(b.first - step);
    });
    return nearest->second;
}

void SpriteTextureCache::Queue(const engine::Sprite& art, int step) {
    if (const auto have = pictures_.find(art.ArtPath());
        have != pictures_.end() && (have->second.failed || have->second.byStep.contains(step)))
        return;
    {
        std::lock_guard lock(mutex_);
        // TextureFor asks again each frame until the picture arrives; pending_ lets only the first
        // request through.
        if (!pending_.insert({art.ArtPath(), step}).second) return;
        queued_.push_back(Job(art, step));
    }
    wake_.notify_one();
}

void SpriteTextureCache::TakeFinished() {
    std::vector<Raster> done;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Takes the whole list in one swap, so the slow uploads below run without the lock and the
        // worker can go on.
        done.swap(finished_);
        for (const Raster& job : done) pending_.erase({job.path, job.step});
    }
    for (Raster& job : done) Upload(job);
}

void SpriteTextureCache::Work() {
    // The lock is held everywhere in the loop except while waiting and during Run, so the game can
    // queue and collect while a picture is drawn.
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
        // Tested before the queue, so jobs still waiting at shutdown are dropped.
        if (stop_) return;
        Raster job = std::move(queued_.front());
        queued_.erase(queued_.begin());
        lock.unlock();
        Run(job);
        lock.lock();
        // Failed jobs come back too, so that Upload can log them and pending_ is cleared.
        finished_.push_back(std::move(job));
    }
}

} // namespace app
