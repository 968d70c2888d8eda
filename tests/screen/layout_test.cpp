// Every shipped scene, as listed in the scene index, drawn at 16:9 and at 4:3 (the game area
// letterboxed): no two usable buttons may overlap, no text may spill out of its box, no
// floating world label may be drawn over a screen text, and no usable button may sit where a
// banner advert goes. Each panel that starts hidden is checked too, opened on its own over the
// scene as it starts (and given a frame to answer it): nothing from outside the panel may be
// drawn over it, nor a text show through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdMob.h"
#include "ads/AdsInitializer.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/AdOverlay.h"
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

// An element as drawn: where, and its place in the drawing order.
struct Drawn {
    RectTransform* element;
    Box box;
    size_t order;
};

struct LayoutTest : ScreenFixture {
    // Every element in drawing order with its rectangle on screen.
    std::vector<Drawn> elements(const Viewport& viewport) {
        std::vector<Drawn> out;
        for (Canvas* canvas : UiLayout::canvases(SceneRenderer::scenesOf(game.engine()))) {
            CanvasMapping m = CanvasMapping::fit(canvas->referenceResolution, viewport);
            UiLayout::forEachElement(*canvas, [&](RectTransform& rt) {
                UiRect r = UiLayout::drawnRect(rt);
                Box box{pathOf(rt.gameObject()), 0, 0, 0, 0};
                m.toScreen(r, box.x, box.y, box.w, box.h);
                if (box.w < 0) box = {box.path, box.x + box.w, box.y, -box.w, box.h};
                if (box.h < 0) box = {box.path, box.x, box.y + box.h, box.w, -box.h};
                out.push_back({&rt, box, out.size()});
            });
        }
        return out;
    }
    // The usable buttons as drawn, limited to those under `root` when given.
    std::vector<Box> buttons(const Viewport& viewport, const GameObject* root) {
        std::vector<Box> out;
        for (const Drawn& d : elements(viewport)) {
            auto* b = d.element->gameObject().getComponent<Button>();
            if (b && b->usable() && under(d.element->gameObject(), root)) out.push_back(d.box);
        }
        return out;
    }

    // With the panel `root` open: nothing outside it drawn after it over its rectangle (but a
    // cover over the whole game area, which is meant to go over everything), and no text from
    // under it sticking out across its edge, which reads as printed over the panel.
    void checkPanelCovers(const GameObject* root, SceneRenderer& r, const std::string& where) {
        auto* panel = root->getComponent<Image>();
        if (!panel || !panel->enabled() || panel->color.a <= 0) return;
        auto drawn = elements(r.viewport());
        auto self = std::find_if(drawn.begin(), drawn.end(),
                                 [&](const Drawn& d) { return &d.element->gameObject() == root; });
        if (self == drawn.end()) return;
        const Box area = self->box;
        auto orderOf = [&](const GameObject& o) {
            for (const Drawn& d : drawn)
                if (&d.element->gameObject() == &o) return d.order;
            return size_t{0};
        };
        const Viewport v = r.viewport();
        auto wholeArea = [&](const Box& b) {
            return b.x <= v.x && b.y <= v.y && b.x + b.w >= v.x + v.width &&
                   b.y + b.h >= v.y + v.height;
        };
        for (const Drawn& d : drawn) {
            GameObject& o = d.element->gameObject();
            if (d.order <= self->order || under(o, root) || wholeArea(d.box)) continue;
            auto* image = o.getComponent<Image>();
            if (image && image->enabled() && image->color.a > 0) {
                EXPECT_FALSE(overlap(d.box, area))
                    << where << ": " << d.box.path << " is drawn over the open panel";
            }
        }
        for (const auto& t : r.ui().drawnTexts()) {
            const GameObject& o = t.text->gameObject();
            if (under(o, root)) continue;
            Box ink{pathOf(o), t.inkX, t.inkY, static_cast<float>(t.inkWidth),
                    static_cast<float>(t.inkHeight)};
            if (!overlap(ink, area)) continue;
            bool after = orderOf(o) > self->order;
            bool inside = ink.x >= area.x && ink.y >= area.y && ink.x + ink.w <= area.x + area.w &&
                          ink.y + ink.h <= area.y + area.h;
            EXPECT_FALSE(after || !inside)
                << where << ": \"" << t.text->text << "\" (" << ink.path << ") "
                << (after ? "is drawn over" : "sticks out from under") << " the open panel";
        }
    }

    // The banners go where the game's two ad adapters ask for them (the display knows the top
    // left and the top centre); a button there would be covered, and a click meant for it would
    // land on the advert.
    void checkBannersCoverNoButton(const std::vector<Box>& boxes, const Viewport& v,
                                   const std::string& where) {
        using Position = adsdk::AdDisplay::BannerPosition;
        const Position unit = AdMob::kBannerPosition == adsdk::AdPosition::TopLeft
                                  ? Position::TopLeft
                                  : Position::TopCenter;
        const Position placement = AdsInitializer::kBannerPosition == adsdk::BannerPosition::TopLeft
                                       ? Position::TopLeft
                                       : Position::TopCenter;
        for (Position position : {unit, placement}) {
            adsdk::AdDisplay::Banner banner;
            banner.position = position;
            SDL_Rect b = AdOverlay::bannerRect(banner, v);
            Box area{"banner", static_cast<float>(b.x), static_cast<float>(b.y),
                     static_cast<float>(b.w), static_cast<float>(b.h)};
            for (const Box& button : boxes)
                EXPECT_FALSE(overlap(button, area))
                    << where << ": " << button.path << " is under the banner at the "
                    << (position == adsdk::AdDisplay::BannerPosition::TopLeft ? "top left"
                                                                              : "top centre");
        }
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
            checkBannersCoverNoButton(boxes, r->viewport(), where);
            if (root) checkPanelCovers(root, *r, where);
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
        // The panels that catch clicks and are up at the start (a first-run dialog, the
        // mission's objective): one such panel is up at a time, so they step aside while another
        // is checked.
        std::vector<GameObject*> modal;
        for (Canvas* canvas : UiLayout::canvases(SceneRenderer::scenesOf(game.engine())))
            for (Transform* child : canvas->transform().children()) {
                auto* image = child->gameObject().getComponent<Image>();
                if (child->gameObject().activeSelf() && image && image->enabled() &&
                    image->raycastTarget)
                    modal.push_back(&child->gameObject());
            }
        for (GameObject* panel : panels) {
            for (GameObject* m : modal) m->setActive(false);
            panel->setActive(true);
            game.frames(1);
            check(name + " with " + pathOf(*panel) + " open", panel);
            panel->setActive(false);
            for (GameObject* m : modal) m->setActive(true);
            game.frames(1);
        }
    }
}

// Coins can grow large (a results screen's video doubles the balance, as often as it is
// watched): every screen's coin display keeps the largest balance inside its box.
TEST_F(LayoutTest, CoinDisplaysHoldTheLargestBalance) {
    for (const std::string& name : shippedScenes(game.engine().config().assetsDir)) {
        SCOPED_TRACE(name);
        Prefs::setInt("ToatlEarning", std::numeric_limits<int>::max());
        Prefs::setInt("Firsttimeshow", 1);  // the menu's first-run dialog would cover its coins
        ASSERT_TRUE(game.load(name));
        game.frames(2);
        check(name + " with the largest balance", nullptr);
    }
}

}  // namespace
}  // namespace wf::test
