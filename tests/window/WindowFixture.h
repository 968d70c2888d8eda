#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/PngWriter.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Window.h"

namespace wf::test {

// Counts the clicks that reach it through a button's binding.
struct ClickTarget : Component {
    static void describe(TypeBuilder<ClickTarget>& t) { t.op("Hit", &ClickTarget::hit); }
    void hit() { ++hits; }
    int hits = 0;
};

// A hidden 1280x720 window on SDL's dummy video driver (no display needed), an engine with an
// empty live scene, and helpers to build fixture scenes and read back what was drawn.
struct WindowFixture : ::testing::Test {
    static void SetUpTestSuite() {
        // Always the dummy drivers, so a developer's desktop gets no windows and no sound.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        registerPlatformTypes();
        TypeRegistry::global().add<ClickTarget>("ClickTarget");
        Window::Options o;
        o.hidden = true;
        o.vsync = false;
        o.software = true;
        std::string error;
        window = Window::open(o, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<SceneRenderer>(window->renderer());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    Scene& scene() { return engine.scene(); }

    GameObject& camera(Vec3 position, Vec3 euler, bool orthographic = false) {
        GameObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        auto* c = o.addComponent<Camera>();
        c->orthographic = orthographic;
        c->clearColor = kSky;
        return o;
    }
    GameObject& box(const char* name, Vec3 position, Color color, Transform* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent);
        o.transform().setPosition(position);
        auto* s = o.addComponent<Shape>();
        s->size = {2, 2, 2};
        s->color = color;
        return o;
    }
    GameObject& canvas() {
        GameObject& o = scene().createObject("Canvas");
        o.addComponent<Canvas>();
        o.addComponent<RectTransform>();
        return o;
    }
    // An element anchored at the canvas' bottom left: x, y, w, h in canvas pixels.
    GameObject& element(const char* name, GameObject& parent, UiRect r) {
        GameObject& o = scene().createObject(name, &parent.transform());
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }
    GameObject& button(const char* name, GameObject& parent, UiRect r, ClickTarget* target) {
        GameObject& o = element(name, parent, r);
        o.addComponent<Image>()->color = Color::white();
        auto* b = o.addComponent<Button>();
        if (target) b->onClick.push_back(OpBinding{target, "Hit", {}});
        return o;
    }

    // Draws the scene and reads back the whole window.
    void draw() {
        renderer->render(SceneRenderer::scenesOf(engine));
        pixels = window->readPixels(width, height);
        ASSERT_EQ(width, 1280);
        ASSERT_EQ(height, 720);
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
    // Output pixel of a canvas point (origin bottom left, 1280x720 reference, unscaled).
    std::uint32_t atCanvas(float x, float y) const {
        return at(static_cast<int>(x), static_cast<int>(720 - y));
    }

    static int red(std::uint32_t p) { return (p >> 16) & 0xff; }
    static int green(std::uint32_t p) { return (p >> 8) & 0xff; }
    static int blue(std::uint32_t p) { return p & 0xff; }
    // Roughly the hue of `c` (each channel within 0.25 of the brightest, scaled).
    static bool looksLike(std::uint32_t p, Color c) {
        float m = static_cast<float>(std::max({red(p), green(p), blue(p)}));
        if (m < 40) return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f;
        float cm = std::max({c.r, c.g, c.b});
        auto near = [&](int v, float want) { return std::abs(v / m - want / cm) < 0.25f; };
        return near(red(p), c.r) && near(green(p), c.g) && near(blue(p), c.b);
    }

    static constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};

    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> renderer;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    int shots = 0;
};

}  // namespace wf::test
