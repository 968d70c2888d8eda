#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "platform/objects/GameObject.h"
#include "platform/window/PngWriter.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Window.h"
#include "support/SceneHarness.h"

namespace wf::test {

// The shipped game as a player sees it: a scene harness and hidden software windows (SDL's
// dummy driver, no display needed) to draw it into at the sizes a test asks for.
struct ScreenFixture : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override { registerGameTypes(); }

    // A window of that size with its renderer; kept for the test's length.
    SceneRenderer& screen(int width, int height) {
        Window::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        o.software = true;
        o.resizable = false;
        std::string error;
        auto w = Window::open(o, error);
        EXPECT_TRUE(w) << error;
        if (!w) std::abort();
        auto r = std::make_unique<SceneRenderer>(w->renderer());
        windows.push_back(std::move(w));
        renderers.push_back(std::move(r));
        return *renderers.back();
    }
    // Draws the harness' scenes into the window of `r` and reads the picture back.
    void draw(SceneRenderer& r) {
        r.render(SceneRenderer::scenesOf(game.engine()));
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i].get() == &r) pixels = windows[i]->readPixels(width, height);
        // WF_TEST_SHOTS=folder keeps every frame a test draws, to look at when one fails.
        if (const char* dir = std::getenv("WF_TEST_SHOTS")) {
            auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name =
                std::string(dir) + "/" + info->name() + "-" + std::to_string(++shots) + ".png";
            std::string error;
            PngWriter::write(name, width, height, pixels.data(), width, error);
        }
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    static std::string pathOf(const GameObject& o) {
        std::string path = o.name();
        for (const Transform* t = o.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    SceneHarness game;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<SceneRenderer>> renderers;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    int shots = 0;
};

}  // namespace wf::test
