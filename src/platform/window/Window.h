#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace wf {

// The game's desktop window and its SDL renderer.
class Window {
public:
    struct Options {
        std::string title = "Whiskerfield";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;
        // Wait for the display's refresh on present (display-rate frames).
        bool vsync = true;
        // Use SDL's software renderer whatever else the machine offers.
        bool software = false;
        // With no display, carry on in SDL's offscreen video driver (screenshots, tests) instead
        // of failing.
        bool allowOffscreen = false;
    };

    // Starts SDL's video and opens the window; null with `error` when there is no display (and
    // offscreen is not allowed) or SDL refuses.
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The video driver in use ("x11", "wayland", "offscreen", "dummy", ...).
    std::string videoDriver() const;
    std::string rendererName() const;

    // Size of what is drawn, in pixels.
    void outputSize(int& width, int& height) const;
    // Output pixels per window coordinate (mouse events come in window coordinates).
    float pixelRatio() const;

    void toggleFullscreen();
    bool fullscreen() const;

    // Whether present() waits for the display; when not, the caller paces its frames.
    bool presentWaits() const { return vsyncActive_; }
    // The display's refresh rate in Hz (60 when it does not say).
    int refreshRate() const;

    void present();
    // What has been drawn since the last present, as ARGB8888 rows of `width` pixels. Call
    // before present().
    std::vector<std::uint32_t> readPixels(int& width, int& height) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsyncActive_ = false;
};

}  // namespace wf
