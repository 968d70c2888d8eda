#include "platform/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"

namespace wf {
namespace {

bool startVideo(bool allowOffscreen, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    if (!allowOffscreen || std::getenv("SDL_VIDEODRIVER")) return false;
    // No display: the offscreen driver still draws and reads back pixels.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Log::info("Window: no display (" + error + "); drawing offscreen");
        return true;
    }
    error += std::string("; offscreen: ") + SDL_GetError();
    return false;
}

// Whether the renderer draws through a GL that runs on the processor (llvmpipe and the like, as
// on machines without a graphics card or under Xvfb).
bool softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    if (!startVideo(options.allowOffscreen, error)) return nullptr;
    std::unique_ptr<Window> w(new Window());
    // Leave the desktop compositor on: a game in a window has no need to bypass it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    if (options.software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Straight to the window system's own framebuffer: going through a GL texture (SDL's
        // default on X11) costs a software GL stack another copy of every frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 rflags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (w->renderer_ && !options.software && softwareGl(w->renderer_) &&
        !std::getenv("SDL_RENDER_DRIVER")) {
        // A GL that rasterizes on the processor only adds copies to a picture we already drew
        // there: SDL's own software renderer on the native framebuffer is several times faster.
        SDL_DestroyRenderer(w->renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | rflags);
    }
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    // The software renderer accepts vsync but does not wait for it.
    w->vsyncActive_ = options.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
                      !(info.flags & SDL_RENDERER_SOFTWARE);
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

void Window::outputSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

float Window::pixelRatio() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    outputSize(ow, oh);
    return ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::present() {
    SDL_RenderPresent(renderer_);
}

std::vector<std::uint32_t> Window::readPixels(int& width, int& height) const {
    outputSize(width, height);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    if (pixels.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        width = height = 0;
        pixels.clear();
    }
    return pixels;
}

}  // namespace wf
