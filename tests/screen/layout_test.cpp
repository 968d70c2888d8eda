// Every shipped scene, as listed in the scene index, drawn at 16:9 and at 4:3 (the game area
// letterboxed): no two usable buttons may overlap, no text may spill out of its box, and no
// floating world label may be drawn over a screen text. Each
// panel that starts hidden is checked too, opened on its own over the scene as it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/UiLayout.h"
#include "screen/ScreenFixture.h"

namespace wf::test {
namespace {

struct Box {
    std::string path;
    float x, y, w, h;
};

bool overlap(const Box& a, const Box& b) {
    // Touching edges are fine; a shared strip of a pixel or more is not.
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) >= 1 &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) >= 1;
}

bool under(const GameObject& o, const GameObject* root) {
    if (!root) return true;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

struct LayoutTest : ScreenFixture {
    // The usable buttons as drawn, limited to those under `root` when given.
    std::vector<Box> buttons(const Viewport& viewport, const GameObject* root) {
        std::vector<Box> out;
        for (Canvas* canvas : UiLayout::canvases(SceneRenderer::scenesOf(game.engine()))) {
            CanvasMapping m = CanvasMapping::fit(canvas->referenceResolution, viewport);
            UiLayout::forEachElement(*canvas, [&](RectTransform& rt) {
                auto* b = rt.gameObject().getComponent<Button>();
                if (!b || !b->usable() || !under(rt.gameObject(), root)) return;
                UiRect r = UiLayout::drawnRect(rt);
                Box box{pathOf(rt.gameObject()), 0, 0, 0, 0};
                m.toScreen(r, box.x, box.y, box.w, box.h);
                if (box.w < 0) box = {box.path, box.x + box.w, box.y, -box.w, box.h};
                if (box.h < 0) box = {box.path, box.x, box.y + box.h, box.w, -box.h};
                out.push_back(box);
            });
        }
        return out;
    }

    void check(const std::string& what, const GameObject* root) {
        for (SceneRenderer* r : {&wide, &square}) {
            draw(*r);
            draw(*r);  // floating labels keep clear of the screen texts of the frame before
            std::string where =
                what + " at " + std::to_string(width) + "x" + std::to_string(height);
            auto boxes = buttons(r->viewport(), root);
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(overlap(boxes[i], boxes[j]))
                        << where << ": " << boxes[i].path << " overlaps " << boxes[j].path;
            for (const auto& t : r->ui().drawnTexts()) {
                if (!under(t.text->gameObject(), root)) continue;
                EXPECT_TRUE(t.inkWidth <= t.width + 1 && t.inkHeight <= t.height + 1)
                    << where << ": \"" << t.text->text << "\" (" << t.inkWidth << "x" << t.inkHeight
                    << ") spills out of " << pathOf(t.text->gameObject()) << " (" << t.width << "x"
                    << t.height << ")";
            }
            if (root) continue;
            for (const auto& label : r->placedLabels())
                for (const auto& t : r->ui().drawnTexts())
                    EXPECT_FALSE(
                        overlap({label.text, label.x, label.y, label.width, label.height},
                                {t.text->text, t.inkX, t.inkY, static_cast<float>(t.inkWidth),
                                 static_cast<float>(t.inkHeight)}))
                        << where << ": floating label \"" << label.text << "\" is drawn over \""
                        << t.text->text << "\"";
        }
    }

    SceneRenderer& wide = screen(1280, 720);
    SceneRenderer& square = screen(1024, 768);
};

std::vector<std::string> shippedScenes(const std::filesystem::path& assets) {
    std::ifstream in(assets / "scenes" / "index.json");
    auto index = nlohmann::json::parse(in);
    return index.at("scenes").get<std::vector<std::string>>();
}

TEST_F(LayoutTest, ShippedScenesKeepButtonsApartAndTextsInside) {
    auto scenes = shippedScenes(game.engine().config().assetsDir);
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.load(name));
        game.frames(2);
        check(name, nullptr);
        // The hidden panels of each root canvas, one at a time.
        std::vector<GameObject*> panels;
        for (Canvas* canvas : UiLayout::canvases(SceneRenderer::scenesOf(game.engine())))
            for (Transform* child : canvas->transform().children())
                if (!child->gameObject().activeSelf()) panels.push_back(&child->gameObject());
        for (GameObject* panel : panels) {
            panel->setActive(true);
            check(name + " with " + pathOf(*panel) + " open", panel);
            panel->setActive(false);
        }
    }
}

}  // namespace
}  // namespace wf::test
