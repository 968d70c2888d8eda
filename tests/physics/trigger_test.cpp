// Trigger contacts: when they begin and end, who hears them, and in what order.
#include <functional>

#include "PhysicsFixture.h"

namespace wf::test {
namespace {

using Log = std::vector<std::string>;

// How the visitor moves: without a body (static, moved by its transform), as a kinematic
// body moved by its transform, or as a dynamic body carried by its velocity.
enum class Mover { Static, Kinematic, Dynamic };

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TriggerPassTest, BeginsAndEndsOnceForBothSides) {
    GameObject& gate = object("Gate", {0, 0, 0});
    box(gate, {1, 1, 1}, true);
    record(gate);
    GameObject& ball = object("Ball", {-3, 0, 0});
    sphere(ball, 0.25f);
    record(ball);
    Rigidbody* rb = nullptr;
    if (GetParam() != Mover::Static) {
        rb = ball.addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setKinematic(GetParam() == Mover::Kinematic);
    }
    // 5 m/s along x: inside the gate from x = -0.75 to 0.75, i.e. for about 0.3 s.
    auto advance = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            if (GetParam() == Mover::Dynamic)
                rb->setVelocity({5, 0, 0});
            else
                ball.transform().translate({5 * 0.02f, 0, 0});
            fixedSteps(1);
        }
    };

    advance(20);  // x = -1: not yet touching
    EXPECT_EQ(takeLog(), Log{});
    advance(10);  // x = 0: inside
    EXPECT_EQ(takeLog(), (Log{"Gate enter Ball", "Ball enter Gate"}));
    EXPECT_EQ(physics().openContactCount(), 1u);
    advance(30);  // x = 3: long gone
    EXPECT_EQ(takeLog(), (Log{"Gate exit Ball", "Ball exit Gate"}));
    EXPECT_EQ(physics().openContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(Mover::Static, Mover::Kinematic, Mover::Dynamic),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Mover::Static:
                                     return "Static";
                                 case Mover::Kinematic:
                                     return "Kinematic";
                                 default:
                                     return "Dynamic";
                             }
                         });

// Contacts that begin in the same step are reported in collider creation order, not in name or
// position order, and exits come before begins.
TEST_F(PhysicsTest, ContactsOfOneStepComeInCreationOrder) {
    GameObject& cat = object("Cat", {0, 0, 0});
    sphere(cat, 0.5f);
    record(cat);
    for (const char* name : {"Zed", "Alf", "Mid"}) {
        GameObject& t = object(name, {100, 0, 0});
        box(t, {1, 1, 1}, true);
    }
    GameObject& old = object("Old", {0, 0, 0});
    box(old, {1, 1, 1}, true);
    fixedSteps(1);
    EXPECT_EQ(takeLog(), Log{"Cat enter Old"});

    // Leave "Old" and meet the three others in one step.
    cat.transform().setPosition({100, 0, 0});
    scene().find("Zed")->transform().setPosition({100.4f, 0, 0});
    scene().find("Alf")->transform().setPosition({99.6f, 0, 0});
    scene().find("Mid")->transform().setPosition({100, 0, 0});
    fixedSteps(1);
    EXPECT_EQ(takeLog(), (Log{"Cat exit Old", "Cat enter Zed", "Cat enter Alf", "Cat enter Mid"}));
}

// Every way a contact can end while the two still overlap.
struct EndCase {
    const char* name;
    std::function<void(GameObject& gate, GameObject& ball)> act;
    Log heard;  // reports caused by the action, up to the end of the next step
};

class TriggerEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndsTheContactAndTellsWhoIsStillThere) {
    auto [gate, ball] = ballInsideGate();
    ASSERT_EQ(takeLog(), (Log{"Gate enter Ball", "Ball enter Gate"}));

    GetParam().act(gate, ball);
    engine.frame();  // destruction happens at the end of this frame
    fixedSteps(1);
    EXPECT_EQ(takeLog(), GetParam().heard);
    EXPECT_EQ(physics().openContactCount(), 0u);
    fixedSteps(5);
    EXPECT_EQ(takeLog(), Log{}) << "the end is reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    ::testing::Values(EndCase{"DisableTheTrigger",
                              [](GameObject& gate, GameObject&) {
                                  gate.getComponent<Collider>()->setEnabled(false);
                              },
                              {"Gate exit Ball", "Ball exit Gate"}},
                      EndCase{"DisableTheVisitorsCollider",
                              [](GameObject&, GameObject& ball) {
                                  ball.getComponent<Collider>()->setEnabled(false);
                              },
                              {"Gate exit Ball", "Ball exit Gate"}},
                      // A sleeping object's components hear nothing; the other side still does.
                      EndCase{"DeactivateTheVisitor",
                              [](GameObject&, GameObject& ball) { ball.setActive(false); },
                              {"Gate exit Ball"}},
                      EndCase{"DestroyTheVisitor",
                              [](GameObject&, GameObject& ball) { ball.scene().destroy(ball); },
                              {"Gate exit Ball"}},
                      EndCase{"DestroyTheTriggerCollider",
                              [](GameObject& gate, GameObject&) {
                                  gate.scene().destroy(*gate.getComponent<Collider>());
                              },
                              {"Ball exit Gate"}},
                      EndCase{"TurnTheTriggerSolid",
                              [](GameObject& gate, GameObject&) {
                                  gate.getComponent<Collider>()->setTrigger(false);
                              },
                              {"Gate exit Ball", "Ball exit Gate"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, ReenablingWhileOverlappingBeginsAgain) {
    GameObject& gate = object("Gate", {0, 0, 0});
    Collider& trigger = box(gate, {2, 2, 2}, true);
    GameObject& ball = object("Ball", {0, 0, 0});
    sphere(ball, 0.5f);
    record(ball);
    fixedSteps(1);
    trigger.setEnabled(false);
    fixedSteps(1);
    trigger.setEnabled(true);
    fixedSteps(1);
    EXPECT_EQ(takeLog(), (Log{"Ball enter Gate", "Ball exit Gate", "Ball enter Gate"}));
}

// A hook may switch off the very collider it is told about; the contact then ends in the next
// step without anything dangling.
class Disarmer : public Component {
public:
    void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
};

TEST_F(PhysicsTest, HookDisablingTheOtherColliderEndsTheContactNextStep) {
    GameObject& cat = object("Cat", {0, 0, 0});
    sphere(cat, 0.5f);
    cat.addComponent<Disarmer>();
    record(cat);
    GameObject& paw = object("Paw", {0, 0, 0});
    sphere(paw, 0.3f, true);
    record(paw);
    fixedSteps(1);
    EXPECT_EQ(takeLog(), (Log{"Cat enter Paw", "Paw enter Cat"}));
    fixedSteps(1);
    EXPECT_EQ(takeLog(), (Log{"Cat exit Paw", "Paw exit Cat"}));
}

// A strike volume on a fighter's hand: the hand's object and the fighter carrying the body both
// hear the other volume, whose tag they can read. The hand never touches its own fighter.
TEST_F(PhysicsTest, VolumesOfABodyReportToTheBodyAndNeverTouchIt) {
    GameObject& fighter = object("Fighter", {0, 0, 0});
    fighter.addComponent<CapsuleCollider>();
    auto* rb = fighter.addComponent<Rigidbody>();
    rb->setUseGravity(false);
    record(fighter, true);
    GameObject& hand = object("handright", {0.5f, 0, 0}, &fighter);
    hand.setTag("Foot");
    sphere(hand, 0.2f, true);
    record(hand, true);

    GameObject& enemy = object("EnemyRooster", {5, 0, 0});
    enemy.setTag("Enemy");
    enemy.addComponent<CapsuleCollider>();
    record(enemy, true);
    fixedSteps(2);
    EXPECT_EQ(takeLog(), Log{}) << "the hand overlaps its own fighter only";

    enemy.transform().setPosition({1.1f, 0, 0});
    fixedSteps(1);
    EXPECT_EQ(takeLog(),
              (Log{"handright enter EnemyRooster#Enemy", "Fighter enter EnemyRooster#Enemy",
                   "EnemyRooster enter handright#Foot"}));
}

TEST_F(PhysicsTest, SolidsAloneNeverReportContacts) {
    GameObject& floor = object("Floor", {0, 0, 0});
    box(floor, {10, 1, 10});
    record(floor);
    GameObject& crate = object("Crate", {0, 0.9f, 0});
    box(crate, {1, 1, 1});
    crate.addComponent<Rigidbody>();
    record(crate);
    GameObject& wall = object("Wall", {0.5f, 0, 0});
    box(wall, {1, 3, 1});
    record(wall);
    fixedSteps(10);
    EXPECT_EQ(takeLog(), Log{});
}

// A rigid body with two volumes: a contact with its second volume names that volume.
TEST_F(PhysicsTest, ContactNamesTheVolumeOfACompoundBodyThatTouched) {
    GameObject& cart = object("Cart", {0, 0, 0});
    cart.addComponent<Rigidbody>()->setUseGravity(false);
    box(cart, {1, 1, 1});
    GameObject& bumper = object("Bumper", {0, 0, 3}, &cart);
    sphere(bumper, 0.5f);
    GameObject& gate = object("Gate", {0, 0, 3.6f});
    box(gate, {1, 1, 0.5f}, true);
    record(gate);
    fixedSteps(1);
    EXPECT_EQ(takeLog(), Log{"Gate enter Bumper"});
}

}  // namespace
}  // namespace wf::test
