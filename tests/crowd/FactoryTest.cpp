#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "CrowdFixture.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoFollower.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflection/Resources.h"
#include "support/LogMatchers.h"

namespace {
using namespace Crowd;
using crowdtest::CrowdFixture;
using ::testing::HasSubstr;
using wf::test::HasLine;

// The factory on walkable ground: a floor of the given size at the origin, the shipped adult
// and child templates, and the fixture's two anchors 50 to either side.
class FactoryTest : public CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        installWalking();
        CitizenFactory::listaTemplates_Adults_Production = {
            engine.resources().load<wf::Template>("Prefabs/Citizen")};
        CitizenFactory::listaTemplates_Children_Production = {
            engine.resources().load<wf::Template>("Prefabs/Child")};
        ASSERT_TRUE(CitizenFactory::listaTemplates_Adults_Production[0]);
        ASSERT_TRUE(CitizenFactory::listaTemplates_Children_Production[0]);
    }
    // A bare agent body standing at `p`: what the placement counts as company.
    void bodyAt(wf::Vec3 p) {
        auto& o = engine.scene().createObject("body");
        o.transform().setPosition(p);
        o.addComponent<Gajo>();
    }
    static float flat(wf::Vec3 a, wf::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

// A placement lands on the ground within the range (never less than 5) of the point asked.
TEST_F(FactoryTest, PlacementLandsOnTheGroundWithinTheRangeRaisedToFive) {
    floor({120, 1, 120});
    const wf::Vec3 around{10, 0, -10};
    for (float range : {0.0f, 2.0f, 5.0f, 12.0f, 30.0f}) {
        const float reach = std::max(range, 5.0f);
        float farthest = 0;
        for (int k = 0; k < 100; ++k) {
            const wf::Vec3 p = CitizenFactory::v3GetValidCoordinate(around, range);
            wf::NavMeshHit hit;
            ASSERT_TRUE(wf::NavMesh::samplePosition(p, 0.01f, &hit)) << "range " << range;
            farthest = std::max(farthest, flat(p, around));
        }
        EXPECT_LE(farthest, reach + 1e-3f) << "range " << range;
        // The spread of a hundred draws uses the range: a range below 5 still spreads to 5.
        EXPECT_GT(farthest, 0.5f * reach) << "range " << range;
    }
}

// On a patch of ground too small to get away from the bodies on it (2.5 across once the
// agents' radius is taken off its sides): one neighbour within 2 is company enough to stand
// by, two send every try away, and after the last try the point asked comes back unchanged.
TEST_F(FactoryTest, ACrowdedSpotIsRefusedAndThePointAskedComesBack) {
    floor({3.5f, 1, 3.5f});
    const wf::Vec3 above{0, 4, 0};  // off the ground, so an unchanged answer shows
    bodyAt({0, 0, 0});
    const wf::Vec3 withOne = CitizenFactory::v3GetValidCoordinate(above, 5);
    EXPECT_LT(std::fabs(withOne.y), 0.5f) << "one neighbour: a point on the patch";
    EXPECT_LE(flat(withOne, {0, 0, 0}), 2.0f);

    bodyAt({0, 0, 0});
    EXPECT_EQ(CitizenFactory::v3GetValidCoordinate(above, 5), above);
}

TEST_F(FactoryTest, WithoutGroundThePlacementGivesBackThePointAsked) {
    const wf::Vec3 asked{3, 2, 1};
    EXPECT_EQ(CitizenFactory::v3GetValidCoordinate(asked, 10), asked);
}

// An adult brings an adult companion one time in forty and otherwise a child one time in
// twenty, one unit to its right; counted over a thousand adults of a fixed seed, with a margin
// of three standard deviations.
TEST_F(FactoryTest, FollowersComeAtTheirOddsBesideTheirLeader) {
    floor({120, 1, 120});
    constexpr int kAdults = 1000;
    for (int k = 0; k < kAdults; ++k) CitizenFactory::Instance()->criaGajo_Producao(k, 40);
    ASSERT_EQ(static_cast<int>(CitizenFactory::listaGajos.size()), kAdults);
    int adults = 0, children = 0;
    for (GajoFollower* f : engine.scene().findObjectsOfType<GajoFollower>()) {
        (f->walkingMode == GajoFollower::WalkingMode::ADULT ? adults : children)++;
        GajoCitizen* leader = dynamic_cast<GajoCitizen*>(f->_pai.get());
        ASSERT_TRUE(leader);
        EXPECT_LT(wf::Vec3::distance(f->transform().position(), leader->position()), 1.5f);
    }
    auto expectAround = [](int seen, double p, const char* what) {
        const double mean = kAdults * p, sd = std::sqrt(kAdults * p * (1 - p));
        EXPECT_NEAR(seen, mean, 3 * sd) << what;
    };
    expectAround(adults, 0.025, "adult companions");
    expectAround(children, 0.975 * 0.05, "children");
    // Names carry the place in the starting population; the registration numbers count up.
    for (int k : {0, 1, 537, kAdults - 1}) {
        GajoCitizen* c = CitizenFactory::listaGajos[static_cast<std::size_t>(k)].get();
        EXPECT_EQ(c->gameObject().name(), "Citizen" + std::to_string(k));
        EXPECT_EQ(c->id, k);
    }
}

TEST_F(FactoryTest, NoChildTemplatesNoChildrenAndANullOneIsNamed) {
    floor({120, 1, 120});
    CitizenFactory::listaTemplates_Children_Production.clear();
    for (int k = 0; k < 200; ++k) CitizenFactory::Instance()->criaGajo_Producao(k, 40);
    for (GajoFollower* f : engine.scene().findObjectsOfType<GajoFollower>())
        EXPECT_EQ(f->walkingMode, GajoFollower::WalkingMode::ADULT);

    CitizenFactory::listaTemplates_Children_Production = {nullptr};
    wf::LogCapture log;
    for (int k = 0; k < 40; ++k) CitizenFactory::Instance()->criaGajo_Producao(k, 40);
    EXPECT_THAT(log, HasLine(wf::LogLevel::Error, "Children template is null!"));
}

// The starting population comes one adult every 0.05 s and marks the game ready after each
// step, even a step that made nobody; with nobody to make it stays initialising.
TEST_F(FactoryTest, TheStartingPopulationComesStepByStep) {
    floor({120, 1, 120});
    struct Case {
        int quantity;
        bool anchors;
        int made;
        int anchorErrors;
        Global::GameStateType state;
    };
    const Case cases[] = {
        {0, true, 0, 0, Global::GameStateType::GAME_INITIALIZING},
        {3, true, 3, 0, Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER},
        {3, false, 0, 3, Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER},
    };
    const auto anchors = CitizenFactory::anchors_Production;
    for (const Case& c : cases) {
        SCOPED_TRACE("quantity " + std::to_string(c.quantity) + (c.anchors ? "" : ", no anchors"));
        CitizenFactory::listaGajos.clear();
        CitizenFactory::anchors_Production = c.anchors ? anchors : decltype(anchors){};
        CitizenFactory::quantity_Production = c.quantity;
        Global::gameState = Global::GameStateType::GAME_INITIALIZING;
        wf::LogCapture log;
        auto& holder = engine.scene().createObject("factory");
        auto* factory = holder.addComponent<CitizenFactory>();
        factory->begin();
        if (c.quantity > 0) {
            // Nobody before the first 0.05 s.
            engine.frame(0.03f);
            EXPECT_TRUE(CitizenFactory::listaGajos.empty());
        }
        seconds(0.05f * static_cast<float>(c.quantity) + 0.2f);
        EXPECT_EQ(static_cast<int>(CitizenFactory::listaGajos.size()), c.made);
        EXPECT_EQ(log.count("Please add at least one anchor to the scene, to define where "
                            "characters should appear"),
                  c.anchorErrors);
        EXPECT_EQ(Global::gameState, c.state);
        engine.scene().destroy(holder);
        engine.frame(1.0f / 60);
    }
}

}  // namespace
