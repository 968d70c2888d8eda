#pragma once
// What the town's benchmarks share: the shipped town in an engine of its own, and a bare
// DetourCrowd beside it with the same agents on the same mesh, sent to the same targets (the
// floor they measure against).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/Global.h"
#include "game/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/SceneManager.h"

namespace benchtown {

// Drops every log line: the town's lines are not the benchmark's output, and a long run must
// not keep them.
class QuietLog {
public:
    QuietLog() : id_(wf::Log::addSink([](const wf::LogLine&) {})) {}
    ~QuietLog() { wf::Log::removeSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int id_;
};

// The shipped town. Its factory makes `citizens` of its own, one every 0.05 s as in play; with
// 0 it makes none and `makeCitizens` makes them faster, by the factory's own step.
class Town {
public:
    explicit Town(int citizens, const std::function<void(wf::Engine&)>& beforeLoad = {}) {
        registerGameTypes();
        wf::Random::seed(3);
        Crowd::CitizenFactory::resetAll();
        Crowd::Global::resetAll();
        Crowd::FactoryWorld::agentsOverride = citizens;
        engine_ = std::make_unique<wf::Engine>();
        installEngineSystems(*engine_);
        if (beforeLoad) beforeLoad(*engine_);
        ok_ = engine_->scenes().loadNow("Town");
    }
    ~Town() {
        engine_.reset();
        Crowd::FactoryWorld::agentsOverride.reset();
        Crowd::CitizenFactory::resetAll();
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    bool ok() const { return ok_; }
    wf::Engine& engine() { return *engine_; }
    wf::NavigationSystem& nav() { return *engine_->system<wf::NavigationSystem>(); }
    float frameTime() const { return static_cast<float>(engine_->config().headlessFrameTime); }
    void frames(int n) {
        for (int f = 0; f < n; ++f) engine_->frame();
    }
    void seconds(float s) { frames(static_cast<int>(s / frameTime() + 0.5f)); }
    // Long enough for the factory's own citizens to be made and start walking.
    void untilMade(int citizens) { seconds(0.05f * static_cast<float>(citizens) + 1.0f); }

    // `n` citizens made as the factory makes each one (anchors, templates, followers and
    // children by the same odds), `perFrame` of them each frame so that their minds do not all
    // step on the same frame.
    void makeCitizens(int n, int perFrame) {
        Crowd::CitizenFactory* factory = Crowd::CitizenFactory::Instance();
        for (int made = 0; made < n;) {
            for (int k = 0; k < perFrame && made < n; ++k, ++made)
                factory->criaGajo_Producao(made, Crowd::CitizenFactory::anchorRadius_Production);
            engine_->frame();
        }
    }

private:
    QuietLog quiet_;
    std::unique_ptr<wf::Engine> engine_;
    bool ok_ = false;
};

// A bare DetourCrowd: a copy of each agent of the town's crowd (position, settings) on the same
// mesh, sent where its twin is going.
class BareCrowd {
public:
    explicit BareCrowd(wf::NavigationSystem& nav) : ours_(nav.detourCrowd()) {
        crowd_.reset(dtAllocCrowd());
        crowd_->init(std::max(ours_->getAgentCount(), 1), 0.5f, nav.detourMesh());
        for (int i = 0; i < 4; ++i)
            crowd_->setObstacleAvoidanceParams(i, ours_->getObstacleAvoidanceParams(i));
        for (int i = 0; i < ours_->getAgentCount(); ++i) {
            const dtCrowdAgent* ag = ours_->getAgent(i);
            if (!ag || !ag->active) continue;
            pairs_.emplace_back(i, crowd_->addAgent(ag->npos, &ag->params));
        }
        copyTargets();
    }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // Sends each bare agent where its twin in the town is going now.
    void copyTargets() {
        for (auto [mine, theirs] : pairs_) {
            const dtCrowdAgent* ag = ours_->getAgent(mine);
            if (theirs >= 0 && ag->active && ag->targetRef)
                crowd_->requestMoveTarget(theirs, ag->targetRef, ag->targetPos);
        }
    }
    void update(float dt) { crowd_->update(dt, nullptr); }
    std::size_t agents() const { return pairs_.size(); }

private:
    struct Free {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    dtCrowd* ours_;
    std::unique_ptr<dtCrowd, Free> crowd_;
    std::vector<std::pair<int, int>> pairs_;  // our slot, bare slot
};

}  // namespace benchtown
