#include "platform/window/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/window/CameraView.h"

namespace wf {
namespace {

// What shows where a scene has no camera: the world is simply empty.
constexpr Color kNoCamera{0.08f, 0.08f, 0.1f, 1};

// Floating labels smaller than this many output pixels are not drawn: a smudge of letters over
// the picture tells the player nothing.
constexpr int kReadableLabel = 10;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(renderer), ui_(renderer, fonts_) {}

SceneRenderer::~SceneRenderer() {
    if (worldTexture_) SDL_DestroyTexture(worldTexture_);
}

std::vector<Scene*> SceneRenderer::scenesOf(Engine& engine) {
    return {&engine.scene(), &engine.persistentScene()};
}

Viewport SceneRenderer::currentViewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Viewport::fit(w, h);
}

void SceneRenderer::render(const std::vector<Scene*>& scenes, const UiPointerState& pointer) {
    viewport_ = currentViewport();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (viewport_.width <= 0 || viewport_.height <= 0) return;
    SDL_Rect clip{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    drawWorld(scenes);
    hud_ = ui_.drawnTexts();
    drawLabels();
    ui_.render(scenes, viewport_, pointer);
    SDL_RenderSetClipRect(renderer_, nullptr);
    fonts_.endFrame();
}

void SceneRenderer::drawWorld(const std::vector<Scene*>& scenes) {
    SDL_Rect area{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    int quality = QualitySettings::level();
    world_.setQuality(quality);
    // The lowest levels draw the world at half the resolution and stretch it.
    worldScale_ = quality <= 2 ? 2 : 1;
    int w = std::max(1, viewport_.width / worldScale_),
        h = std::max(1, viewport_.height / worldScale_);
    Camera* camera = WorldRenderer::viewingCamera(scenes);
    if (!camera) {
        // Nothing to look through: a plain background, and no labels from an earlier scene.
        SDL_SetRenderDrawColor(renderer_, byte(kNoCamera.r), byte(kNoCamera.g), byte(kNoCamera.b),
                               255);
        SDL_RenderFillRect(renderer_, &area);
        raster_.resize(0, 0);
        world_.render(CameraView({}, {}, 60, 1, 1), {}, kNoCamera, raster_);
        return;
    }
    if (textureWidth_ != w || textureHeight_ != h) {
        if (worldTexture_) SDL_DestroyTexture(worldTexture_);
        worldTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, w, h);
        textureWidth_ = w;
        textureHeight_ = h;
        // The world is opaque: a plain copy, not a blend.
        if (worldTexture_) SDL_SetTextureBlendMode(worldTexture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!worldTexture_ || SDL_LockTexture(worldTexture_, nullptr, &pixels, &pitch) != 0) return;
    raster_.attach(static_cast<std::uint32_t*>(pixels),
                   pitch / static_cast<int>(sizeof(std::uint32_t)), w, h);
    world_.render(CameraView(*camera, w, h), scenes, camera->clearColor, raster_);
    SDL_UnlockTexture(worldTexture_);
    raster_.attach(nullptr, 0, w, h);  // the lock's memory is gone
    SDL_RenderCopy(renderer_, worldTexture_, nullptr, &area);
}

void SceneRenderer::drawLabels() {
    placed_.clear();
    // Side by side with no space between, two names read as one ("YouPakistan"): a label keeps
    // a word's space from the others.
    auto overlaps = [](const PlacedLabel& a, const PlacedLabel& b) {
        float gap = 0.4f * std::max(a.height, b.height);
        return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (const WorldRenderer::Label& label : world_.labels()) {
        const float k = static_cast<float>(worldScale_);
        int size = static_cast<int>(std::lround(label.pixelHeight * k));
        if (size < kReadableLabel) continue;  // too far away to read
        FontCache::Image img =
            fonts_.text(label.text, std::min(size, 200), 0, FontCache::Align::Center);
        if (!img.texture) continue;
        SDL_SetTextureColorMod(img.texture, byte(label.color.r), byte(label.color.g),
                               byte(label.color.b));
        SDL_SetTextureAlphaMod(img.texture, byte(label.color.a));
        PlacedLabel at{label.text,
                       std::round(viewport_.x + label.position.x * k - img.width * 0.5f),
                       std::round(viewport_.y + label.position.y * k - img.height * 0.5f),
                       static_cast<float>(img.width), static_cast<float>(img.height)};
        // Two fighters close together would print their names into each other: the later one
        // climbs above whatever it would cover.
        for (bool moved = true; moved;) {
            moved = false;
            for (const PlacedLabel& p : placed_)
                if (overlaps(at, p)) {
                    at.y = p.y - at.height - 1;
                    moved = true;
                }
        }
        // A world label never prints over the screen's own texts (clock, counters, objective):
        // those stay put from frame to frame, so the last frame's places are good enough.
        bool covers = std::any_of(hud_.begin(), hud_.end(), [&](const UiRenderer::DrawnText& t) {
            return at.x < t.inkX + t.inkWidth && t.inkX < at.x + at.width &&
                   at.y < t.inkY + t.inkHeight && t.inkY < at.y + at.height;
        });
        if (covers) continue;
        placed_.push_back(at);
        SDL_FRect dst{at.x, at.y, at.width, at.height};
        SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
    }
}

}  // namespace wf
