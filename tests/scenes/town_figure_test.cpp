/*
 * Loads the Town scene with the agent count set to twelve, lets it run, then tells whether a
 * walking citizen's limbs move by comparing its figure's part positions before and after a few
 * frames. The crowd's lists and the agent override are static and outlive the harness, so the test
 * resets them first and clears them again after the harness's block ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "platform/animation/Figure.h"
#include "support/SceneHarness.h"

namespace {

wf::Figure* figureOf(wf::Component& agent) {
    wf::Transform* body = agent.transform().find("Body");
    return body ? body->gameObject().getComponent<wf::Figure>() : nullptr;
}

// Where the figure's parts are drawn now, in its own space.
std::vector<wf::Vec3> partPositions(wf::Figure& f) {
    std::vector<wf::Vec3> at;
    for (const auto& p : f.parts()) at.push_back(p.position);
    return at;
}

float largestMove(const std::vector<wf::Vec3>& a, const std::vector<wf::Vec3>& b) {
    float most = 0;
    // Parts are paired by index and the loop ends with the shorter list: moves of 0.01 and 0.08
    // give 0.08, and empty lists give 0.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, wf::Vec3::distance(a[i], b[i]));
    return most;
}

// The town's people are figures that follow their bodies' animators: the walkers swing their
// limbs, and the workers and merchants have figures too.
TEST(TownFigures, CitizensWalkWithTheirFiguresAndWorkersHaveThemToo) {
    Crowd::CitizenFactory::resetAll();
    Crowd::Global::resetAll();
    Crowd::FactoryWorld::agentsOverride = 12;
    {
        wf::test::SceneHarness h({.seed = 3, .assetsDir = {}});
        ASSERT_TRUE(h.load("Town"));
        h.frames(8 * 60);
        int walking = 0, swinging = 0;
        for (auto& ref : Crowd::CitizenFactory::listaGajos) {
            Crowd::GajoCitizen* g = ref.get();
            if (!g) continue;
            wf::Figure* f = figureOf(*g);
            ASSERT_NE(f, nullptr) << "citizen " << g->id << " has no figure";
            ASSERT_FALSE(f->parts().empty());
            if (f->poseForState() != "walk") continue;
            ++walking;
            const auto before = partPositions(*f);
            h.frames(15);  // a quarter of a stride
            // The pose is read again because a walker can stop during the 15 frames; it then stays
            // in walking without adding to swinging.
            if (f->poseForState() == "walk" && largestMove(before, partPositions(*f)) > 0.05f)
                ++swinging;
        }
        // Tells a town where nobody walked from one whose walkers kept their limbs still, since
        // both leave swinging at 0.
        EXPECT_GT(walking, 0);
        EXPECT_GT(swinging, 0);
        for (auto& ref : Crowd::CitizenFactory::listaProdutores) {
            if (Crowd::GajoWorker* w = ref.get()) {
                EXPECT_NE(figureOf(*w), nullptr);
            }
        }
        EXPECT_NE(h.get<wf::Figure>("Market/FruitStall/Body"), nullptr);
    }
    Crowd::FactoryWorld::agentsOverride.reset();
    Crowd::CitizenFactory::resetAll();
}

}  // namespace
