#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/CrowdColours.h"
#include "crowd/CrowdFixture.h"
#include "crowd/CrowdView.h"
#include "crowd/DiversitySeries.h"
#include "crowd/population/Log.h"
#include "platform/animation/Figure.h"
#include "platform/animation/FigureModel.h"
#include "platform/input/Input.h"
#include "platform/objects/Camera.h"
#include "platform/window/CameraView.h"

using namespace Crowd;

namespace {

// The runner's view over a few citizens seen from above, in the 1280x720 drawing a run without
// a window assumes.
class CrowdViewTest : public crowdtest::CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        auto& eye = engine.scene().createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 40, 0});
        eye.transform().setRotation(wf::Quat::euler({90, 0, 0}));
        auto* cam = eye.addComponent<wf::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 20;
        view = engine.scene().createObject("View").addComponent<CrowdView>();
    }

    // A citizen with a figure for a body, as the town's templates make them.
    GajoCitizen* person(wf::Vec3 at, std::array<int, 3> seeks) {
        GajoCitizen* g = citizen(at, genes({1, 0, 0}, seeks));
        auto& body = engine.scene().createObject("Body", &g->transform());
        auto* f = body.addComponent<wf::Figure>();
        f->model = engine.resources().load<wf::FigureModel>("Figures/Person");
        return g;
    }
    static wf::Color shirt(GajoCitizen* g) {
        auto* f = g->transform().find("Body")->gameObject().getComponent<wf::Figure>();
        return f->material ? f->material->color : wf::Color{};
    }
    wf::Input& input() { return engine.service<wf::Input>(); }
    void frame() { engine.frame(1.0f / 60.0f); }
    void press(const char* key) {
        input().setKeyState(key, true);
        frame();
        input().setKeyState(key, false);
        frame();
    }
    // The button goes down at the last frame run; the panel is read before anything else runs.
    void clickAt(wf::Vec2 windowPixel) {
        input().setMouseButton(0, false);
        frame();
        input().setMousePosition(windowPixel);
        input().setMouseButton(0, true);
        frame();
    }

    CrowdView* view = nullptr;
};

TEST_F(CrowdViewTest, PaintsCitizensByLifeStateOrGenotypeAndTheLegendSaysWhich) {
    GajoCitizen* a = person({-4, 0, 0}, {0, 0, 1});
    GajoCitizen* b = person({0, 0, 0}, {1, 1, 0});
    GajoCitizen* c = person({4, 0, 0}, {1, 1, 1});
    c->iEstado = GajoState::DECOMPOS;  // a state the citizen keeps on its own
    frame();
    EXPECT_EQ(shirt(a), CrowdColours::ofLifeState(GajoState::VIVO));
    EXPECT_EQ(shirt(c), CrowdColours::ofLifeState(GajoState::DECOMPOS));
    EXPECT_NE(view->legendTitle().find("life state"), std::string::npos) << view->legendTitle();

    press("c");
    EXPECT_EQ(view->mode, ColourMode::Genotype);
    EXPECT_EQ(shirt(a), CrowdColours::ofGenotype(1));
    EXPECT_EQ(shirt(b), CrowdColours::ofGenotype(6));
    EXPECT_EQ(shirt(c), CrowdColours::ofGenotype(7));
    EXPECT_NE(view->legendTitle().find("genes 13-15"), std::string::npos) << view->legendTitle();

    press("c");
    EXPECT_EQ(shirt(b), CrowdColours::ofLifeState(GajoState::VIVO));
}

TEST(CrowdColours, EveryLegendRowHasItsOwnColour) {
    for (ColourMode mode : {ColourMode::LifeState, ColourMode::Genotype}) {
        const auto rows = CrowdColours::legend(mode);
        EXPECT_EQ(rows.size(), mode == ColourMode::LifeState ? 5u : 8u);
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(rows[i].color == rows[j].color) << rows[i].label << rows[j].label;
    }
    const auto states = CrowdColours::legend(ColourMode::LifeState);
    EXPECT_EQ(states[0].label, "VIVO");
    EXPECT_EQ(states[0].color, CrowdColours::ofLifeState(GajoState::VIVO));
    EXPECT_EQ(CrowdColours::legend(ColourMode::Genotype)[6].label, "110");
}

TEST_F(CrowdViewTest, GenotypeClassesAreTheOnesTheStatisticsCount) {
    struct Row {
        std::array<int, 3> seeks;
        int cls;
    };
    const Row rows[] = {{{0, 0, 0}, 0}, {{0, 0, 1}, 1}, {{0, 1, 0}, 2}, {{0, 1, 1}, 3},
                        {{1, 0, 0}, 4}, {{1, 0, 1}, 5}, {{1, 1, 0}, 6}, {{1, 1, 1}, 7},
                        {{2, 0, 0}, 4}};  // any gene not 0 counts as 1
    std::array<int, 8> ours{};
    float x = -20;
    for (const Row& r : rows) {
        GajoCitizen* g = citizen({x += 4, 0, 0}, genes({1, 0, 0}, r.seeks));
        EXPECT_EQ(CrowdColours::genotypeClass(g->blueprint->dna.get()), r.cls);
        ++ours[static_cast<size_t>(r.cls)];
    }
    EXPECT_EQ(Log::compute().counts, ours);
    EXPECT_EQ(CrowdColours::genotypeClass(nullptr), -1);
}

TEST_F(CrowdViewTest, AClickInspectsTheCitizenUnderTheCursor) {
    GajoCitizen* a = person({-6, 0, 0}, {1, 0, 0});
    GajoCitizen* b = person({3, 0, 2}, {1, 0, 0});
    person({4.5f, 0, 2}, {1, 0, 0});  // close beside b
    frame();
    const auto atB = view->windowPixelOf(*b);
    ASSERT_TRUE(atB.has_value());

    clickAt(*atB + wf::Vec2{-3, 2});
    EXPECT_EQ(view->inspected(), b->id);
    const std::string panel = view->panelText();
    EXPECT_NE(panel.find("Citizen " + std::to_string(b->id) + "  VIVO"), std::string::npos)
        << panel;
    EXPECT_NE(panel.find(mind(b).getDebugString()), std::string::npos) << panel;
    EXPECT_NE(panel.find("action " + mind(b).snapshot.action), std::string::npos) << panel;

    clickAt(*view->windowPixelOf(*a));
    EXPECT_EQ(view->inspected(), a->id);

    // Open ground, well away from everyone, closes the panel; so does Escape.
    clickAt(*view->windowPixelOf(*a) + wf::Vec2{0, 200});
    EXPECT_EQ(view->inspected(), -1);
    EXPECT_EQ(view->panelText(), "");
    view->inspect(b->id);
    frame();
    press("escape");
    EXPECT_EQ(view->inspected(), -1);
}

TEST_F(CrowdViewTest, AClickOnTheViewsOwnPanelsPicksNobodyBehindThem) {
    // Drawn at the top left, under the legend.
    GajoCitizen* hidden = person({-30, 0, 16}, {1, 0, 0});
    frame();
    const auto at = view->windowPixelOf(*hidden);
    ASSERT_TRUE(at.has_value());
    ASSERT_LT(at->x, 250);
    ASSERT_GT(at->y, 560);
    EXPECT_EQ(view->citizenAt(*at), hidden);
    clickAt(*at);
    EXPECT_EQ(view->inspected(), -1);
}

TEST(CrowdViewPick, TheNearestBodyDrawnWithinReachIsPicked) {
    // Looking along +z from the origin: a point straight ahead is drawn at the middle.
    const wf::CameraView eye({0, 0, 0}, wf::Quat::identity(), 60, 800, 600);
    const std::vector<wf::Vec3> points{
        {0, 0, 10},    // 0: the middle
        {2, 0, 10},    // 1: to its right
        {0, 0, 30},    // 2: behind 0, drawn at the same place
        {0, 0, -10},   // 3: behind the camera, would project onto the middle
        {-3, 0, 10}};  // 4: to the left
    const wf::Vec2 middle{400, 300};
    const float right = eye.toScreen(eye.toView(points[1])).x;
    const float left = eye.toScreen(eye.toView(points[4])).x;
    struct Row {
        wf::Vec2 pixel;
        int picked;
    };
    const Row rows[] = {
        {middle, 0},                        // in front of 2, and 3 does not count
        {{right - 4, 303}, 1},              // near 1
        {{left + 2, 300}, 4},               // near 4
        {{(400 + right) / 2 + 1, 300}, 1},  // between 0 and 1, nearer 1
        {{400, 100}, -1},                   // nobody within reach
    };
    for (const Row& r : rows)
        EXPECT_EQ(CrowdView::nearestOnScreen(eye, r.pixel, points, 60), r.picked)
            << r.pixel.x << "," << r.pixel.y;
    // Only the far point left in front: it is picked although drawn small.
    EXPECT_EQ(CrowdView::nearestOnScreen(eye, middle, {points[3], points[2]}, 20), 1);
}

TEST_F(CrowdViewTest, TheChartFollowsTheStatistics) {
    view->chartEvery = 1.0f;
    std::vector<GajoCitizen*> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(person({-6.0f + 4.0f * static_cast<float>(i), 0, 0},
                             {i % 2, 0, 0}));  // half of class 0, half of class 4
    frame();
    ASSERT_EQ(view->series().points().size(), 1u);
    const Log::Indices mixed = Log::compute();
    EXPECT_DOUBLE_EQ(view->series().points().back().shannon, mixed.shannon);
    EXPECT_DOUBLE_EQ(view->series().points().back().evenness, mixed.evenness);
    EXPECT_GT(mixed.shannon, 0.6);

    // Everyone of one class: the next point, a second later, shows no diversity.
    for (GajoCitizen* g : all) (*g->blueprint->dna)[13] = 0;
    seconds(0.5f);
    EXPECT_EQ(view->series().points().size(), 1u);
    seconds(0.6f);
    ASSERT_EQ(view->series().points().size(), 2u);
    EXPECT_DOUBLE_EQ(view->series().points().back().shannon, 0.0);
    EXPECT_NEAR(view->series().points().back().time - view->series().points().front().time, 1.0,
                0.02);
    EXPECT_EQ(view->plotCaption(0), "Shannon 0.0000");
    EXPECT_EQ(view->plotCaption(1), "Evenness 0.0000");

    // Nobody alive: the indices would read 0 by convention, and no point is taken.
    for (GajoCitizen* g : all) g->iEstado = GajoState::DECOMPOS;
    seconds(1.1f);
    EXPECT_EQ(view->series().points().size(), 2u);
}

TEST(DiversitySeries, KeepsTheLatestPointsAndWidensAFlatRange) {
    DiversitySeries s(3, 1.0f);
    Log::Indices i;
    for (int k = 0; k < 5; ++k) {
        i.shannon = 1.0 + 0.1 * k;
        i.evenness = 0.5;
        s.add(static_cast<float>(k), i);
    }
    ASSERT_EQ(s.points().size(), 3u);
    EXPECT_EQ(s.points().front().time, 2.0f);
    const auto shannon = s.range(&DiversitySeries::Point::shannon, 0.01);
    EXPECT_DOUBLE_EQ(shannon.low, 1.2);
    EXPECT_DOUBLE_EQ(shannon.high, 1.4);
    const auto evenness = s.range(&DiversitySeries::Point::evenness, 0.01);
    EXPECT_DOUBLE_EQ(evenness.low, 0.495);
    EXPECT_DOUBLE_EQ(evenness.high, 0.505);
}

}  // namespace
