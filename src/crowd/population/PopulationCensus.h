#pragma once
#include <map>
#include <string>
#include <vector>

#include "crowd/population/Log.h"
#include "platform/base/Math.h"

namespace Crowd {

// Watches the factory's citizens frame by frame for the crowd runner and the town's checks:
// how many are in each life state, their mean energy and connectedness, the interactions they
// began (social and trading), deaths and rebirths, how far each has walked, and any left off the
// mesh or with an interaction flag still set while not interacting.
class PopulationCensus {
public:
    struct Row {
        float time = 0;
        int vivo = 0, zombie = 0, other = 0;
        double meanEnergy = 0, meanConnectedness = 0;
        Log::Indices indices;
        long long interactions = 0;
    };

    // Call once after every frame.
    void observe();
    // The series' values now.
    Row row(float time) const;

    long long socialInteractions = 0;
    long long tradingInteractions = 0;
    long long zombiesSeen = 0;
    long long rebirths = 0;
    // Citizens seen, and how many of them moved more than `walkedDistance` from where they began.
    int citizensSeen() const { return static_cast<int>(tracks_.size()); }
    int citizensWalked(float walkedDistance) const;
    int offMeshFrames = 0;
    // Citizens that kept an interaction flag on for more than `kFlagGrace` simulated seconds
    // while neither interacting nor in any phase of an interaction (a flag the mind sets for
    // its next step lives a frame or two; one left over lives on).
    int flagsLeftSet = 0;
    static constexpr float kFlagGrace = 5.0f;

    static std::string csvHeader();
    static std::string csvLine(const Row& r);

private:
    struct Track {
        wf::Vec3 start;
        float farthest = 0;
        int interactions = 0;
        int state = 0;
        float flaggedSince = -1;  // when its flags were last seen on while idle; -1: off
        bool flagCounted = false;
    };
    std::map<int, Track> tracks_;
};

}  // namespace Crowd
