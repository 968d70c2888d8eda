// Sphere casts and overlaps answer spheres and capsules in closed form; the answers must be
// Bullet's own, on random worlds of every kind of volume a query may meet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace wf::test {
namespace {

// The closed form runs Bullet's sweep (advancing by the gap over the closing speed until within
// a millimetre) on exact gaps where Bullet's come from GJK, so the two agree to rounding. Where
// the gaps straddle that millimetre, one of them takes one advance more: that moves the hit by
// up to a millimetre over the cosine of the angle of incidence, and must stay rare.
constexpr float kRounding = 1.0e-5f;
constexpr float kClose = 1.0e-3f;
// A query whose answer turns on less than this (a cast grazing a volume, ending or starting
// just at one) may be answered either way.
constexpr float kEdge = 2.0e-3f;

class RoundShapesTest : public PhysicsTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Spheres and capsules (on their own, on kinematic bodies, turned any way, triggers among
    // them), boxes, and bodies made of several volumes, which stay with Bullet whole.
    void populate(std::mt19937& rng, int count) {
        std::uniform_real_distribution<float> across(-12, 12), up(0, 3), size(0.2f, 1.5f),
            turn(-180, 180);
        for (int i = 0; i < count; ++i) {
            GameObject& o = object("o" + std::to_string(i), {across(rng), up(rng), across(rng)});
            o.setLayer(i % 3 == 0 ? 8 : 0);
            if (i % 2) o.transform().setEulerAngles({turn(rng), turn(rng), turn(rng)});
            switch (i % 6) {
                case 0:
                    sphere(o, 0.5f * size(rng), i % 5 == 0);
                    break;
                case 1:
                    box(o, {size(rng), size(rng), size(rng)}, i % 7 == 0);
                    break;
                case 2: {
                    sphere(o, 0.4f * size(rng));
                    o.addComponent<Rigidbody>()->setKinematic(true);
                    movers.push_back(&o);
                    break;
                }
                case 5: {  // a body of two volumes
                    capsule(o, 0.3f * size(rng), 2 * size(rng), 1);
                    GameObject& arm = object("arm" + std::to_string(i),
                                             o.transform().position() + Vec3{0.6f, 0.5f, 0}, &o);
                    sphere(arm, 0.3f * size(rng));
                    o.addComponent<Rigidbody>()->setKinematic(true);
                    movers.push_back(&o);
                    break;
                }
                default: {
                    auto& c = capsule(o, 0.3f * size(rng), 2 * size(rng), i % 3);
                    c.setCenter({0, 0.5f * size(rng), 0});
                    c.setTrigger(i % 11 == 0);
                    if (i % 4 == 0) {
                        o.addComponent<Rigidbody>()->setKinematic(true);
                        movers.push_back(&o);
                    }
                }
            }
        }
    }
    CapsuleCollider& capsule(GameObject& o, float radius, float height, int axis) {
        auto* c = o.addComponent<CapsuleCollider>();
        c->setRadius(radius);
        c->setHeight(height);
        c->setDirection(axis);
        return *c;
    }
    void move(std::mt19937& rng) {
        std::uniform_real_distribution<float> unit(-1, 1);
        for (GameObject* m : movers)
            m->transform().setPosition(m->transform().position() + Vec3{unit(rng), 0, unit(rng)});
    }

    std::vector<GameObject*> movers;
};

struct Query {
    Vec3 from, dir;
    float radius, length;
    std::uint32_t mask;
    const GameObject* ignore;
};

std::vector<RaycastHit> run(const Query& q, float radiusBy = 0, float lengthBy = 0) {
    return Physics::sphereCastAll(q.from, q.radius + radiusBy, q.dir, q.length + lengthBy, q.mask,
                                  QueryTriggers::Collide, q.ignore);
}

const RaycastHit* find(const std::vector<RaycastHit>& hits, const Collider* c) {
    for (const RaycastHit& h : hits)
        if (h.collider == c) return &h;
    return nullptr;
}

// Compares the closed form's answer with Bullet's; `bullet` asks Bullet the query again,
// grown or shrunk, to tell a volume on the edge of the query from one plainly in or out.
struct Worst {
    float distance = 0, point = 0, normal = 0;
    int edges = 0, compared = 0, straddles = 0;
};

void compare(const Query& q, const std::vector<RaycastHit>& ours,
             const std::vector<RaycastHit>& theirs,
             const std::function<std::vector<RaycastHit>(float, float)>& bullet, Worst& worst) {
    const Vec3 dir = q.dir.normalized();
    // Found by one side only: only a volume on the query's edge may be.
    auto onEdge = [&](const Collider* c) {
        const bool grown = find(bullet(kEdge, kEdge), c) != nullptr;
        const bool shrunk = find(bullet(-std::min(kEdge, q.radius * 0.5f), -kEdge), c) != nullptr;
        return grown && !shrunk;
    };
    std::vector<const RaycastHit*> a, b;  // the hits both found, in each side's order
    for (const RaycastHit& h : ours) {
        if (find(theirs, h.collider)) {
            a.push_back(&h);
            continue;
        }
        SCOPED_TRACE("only ours: " + h.gameObject().name());
        EXPECT_TRUE(onEdge(h.collider));
        ++worst.edges;
    }
    for (const RaycastHit& h : theirs) {
        if (find(ours, h.collider)) {
            b.push_back(&h);
            continue;
        }
        SCOPED_TRACE("only Bullet's: " + h.gameObject().name());
        EXPECT_TRUE(onEdge(h.collider));
        ++worst.edges;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const RaycastHit& t = *b[i];
        const RaycastHit& o = *find(ours, t.collider);
        SCOPED_TRACE(t.gameObject().name());
        ++worst.compared;
        if (o.distance == 0 && t.distance == 0) {  // started inside: both report the start
            EXPECT_EQ(o.point, t.point);
            EXPECT_EQ(o.normal, t.normal);
            continue;
        }
        if (o.distance == 0 || t.distance == 0) {  // started just at the surface
            EXPECT_LE(std::max(o.distance, t.distance), kEdge / 0.02f);
            ++worst.edges;
            continue;
        }
        const float dd = std::fabs(o.distance - t.distance);
        const float dp = (o.point - t.point).magnitude();
        const float dn = (o.normal - t.normal).magnitude();
        float slack = kRounding;
        if (dd > kRounding || dp > kRounding || dn > kRounding) {
            ++worst.straddles;
            const float incidence = std::max(-Vec3::dot(dir, o.normal), 0.02f);
            slack = kClose / incidence + kRounding;
            EXPECT_LE(dd, slack);
            EXPECT_LE(dp, slack + kRounding);
            EXPECT_LE(dn, slack / q.radius + kRounding);
        } else {
            worst.distance = std::max(worst.distance, dd);
            worst.point = std::max(worst.point, dp);
            worst.normal = std::max(worst.normal, dn);
        }
        // Ours lists them in Bullet's order, but for hits closer together than the slack.
        for (std::size_t j = i + 1; j < b.size(); ++j)
            if (b[j]->distance > t.distance + 2 * slack) {
                const auto at = [&](const Collider* c) {
                    return std::find_if(a.begin(), a.end(),
                                        [&](const RaycastHit* h) { return h->collider == c; });
                };
                EXPECT_LT(at(t.collider), at(b[j]->collider));
            }
    }
}

TEST_P(RoundShapesTest, ClosedFormsAnswerAsBulletDoes) {
    physics_detail::PhysicsWorld& world = physics().world();
    std::mt19937 rng(GetParam());
    populate(rng, 160);
    box(object("Ground", {0, -0.5f, 0}), {60, 1, 60});
    std::uniform_real_distribution<float> across(-12, 12), up(0, 3), unit(-1, 1), size(0.2f, 1.5f);
    Worst worst;
    for (int round = 0; round < 3; ++round) {
        move(rng);
        fixedSteps(1);
        for (int n = 0; n < 200; ++n) {
            Query q{{across(rng), up(rng), across(rng)},
                    {unit(rng), 0.3f * unit(rng), unit(rng)},
                    0.5f * size(rng),
                    4 * size(rng),
                    n % 3 ? Physics::kAllLayers : LayerMask::bit(8),
                    nullptr};
            if (q.dir.magnitude() < 0.1f) continue;
            // Some start inside a volume and pass over it, as a walker looks from its own.
            if (n % 5 == 0 && !movers.empty()) {
                q.ignore = movers[static_cast<std::size_t>(n) % movers.size()];
                q.from = q.ignore->transform().position();
            }
            SCOPED_TRACE("round " + std::to_string(round) + ", query " + std::to_string(n));
            world.setClosedForms(true);
            const auto ours = run(q);
            const auto overlapOurs = Physics::overlapSphere(q.from, q.radius, q.mask);
            world.setClosedForms(false);
            const auto theirs = run(q);
            const auto overlapTheirs = Physics::overlapSphere(q.from, q.radius, q.mask);
            compare(
                q, ours, theirs, [&](float r, float l) { return run(q, r, l); }, worst);
            if (overlapOurs != overlapTheirs) {
                // Only a volume just at the sphere's surface may be in one and not the other.
                const auto grown = Physics::overlapSphere(q.from, q.radius + kEdge, q.mask);
                const auto shrunk = Physics::overlapSphere(q.from, q.radius - kEdge, q.mask);
                auto in = [](const std::vector<Collider*>& v, const Collider* c) {
                    return std::find(v.begin(), v.end(), c) != v.end();
                };
                for (Collider* c : grown)
                    if (in(overlapOurs, c) != in(overlapTheirs, c)) {
                        EXPECT_FALSE(in(shrunk, c));
                    }
                for (Collider* c : overlapOurs) EXPECT_TRUE(in(grown, c));
                for (Collider* c : overlapTheirs) EXPECT_TRUE(in(grown, c));
                ++worst.edges;
            }
        }
    }
    world.setClosedForms(true);
    std::printf(
        "compared %d hits (%d a step apart), %d on an edge; worst distance %g, point %g, "
        "normal %g\n",
        worst.compared, worst.straddles, worst.edges, worst.distance, worst.point, worst.normal);
    EXPECT_GT(worst.compared, 400) << "the casts should meet the world often enough";
    EXPECT_LE(worst.straddles * 100, worst.compared) << "a step apart only now and then";
    EXPECT_LE(worst.edges * 100, worst.compared) << "on an edge only now and then";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundShapesTest, ::testing::Values(3u, 11u, 29u));

}  // namespace
}  // namespace wf::test
