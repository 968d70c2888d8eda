#pragma once

namespace Crowd {

class GajoCitizen;

// What a citizen's mind sees round it: the nearest citizen to trade with and the nearest mate
// (each swapped for another one elsewhere when six or more agents crowd it), their distances,
// and how many citizens are near. The walk through every citizen and every agent body is the
// rule; `nearby` gives the same answer, ties and their order included, through two grids of
// the ground (citizens, agent bodies) that are built again whenever any transform moved or an
// agent body came or went since they were built.
struct NeighbourScan {
    static constexpr float kFar = 999999.0f;

    GajoCitizen* prey = nullptr;
    float preyDistance = kFar;
    GajoCitizen* mate = nullptr;
    float mateDistance = kFar;
    int numNeighbours = 0;          // within the citizen's proxemia
    int interactingNeighbours = 0;  // within its hit distance + 1

    static NeighbourScan everyone(const GajoCitizen& me);
    static NeighbourScan nearby(const GajoCitizen& me);

    // How often `nearby` built its grids since the process started (for measuring).
    static long long gridBuilds();
};

}  // namespace Crowd
