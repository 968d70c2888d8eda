#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "crowd/population/PopulationCensus.h"

// A PNG chart of the town's statistics over game time, in four panels that share the time
// axis: citizens by life state, mean energy and connectedness, the Shannon index and evenness,
// and the interactions so far. Each panel has its own labelled value axis and a legend; the
// bottom one labels the time. Text needs the game's font (fonts-dejavu-core); without it the
// chart is drawn without words.
class StatisticsChart {
public:
    static constexpr int kWidth = 1200, kHeight = 900;

    // The picture as ARGB8888 pixels, kWidth x kHeight.
    static std::vector<std::uint32_t> render(const std::vector<Crowd::PopulationCensus::Row>& rows);
    static bool write(const std::filesystem::path& file,
                      const std::vector<Crowd::PopulationCensus::Row>& rows, std::string& error);

    // Where panel `k` (0 at the top) plots, in pixels: left, top, right, bottom.
    struct Box {
        float left, top, right, bottom;
    };
    static Box panel(int k);
    // The series' colours, for a reader of the picture (and its tests).
    static constexpr std::uint32_t kAlive = 0xFF2E9E4Fu, kZombie = 0xFFC8372Du,
                                   kOther = 0xFF8A8A8Au, kEnergy = 0xFFE08020u,
                                   kConnectedness = 0xFF8E44ADu, kShannon = 0xFF1F5FBFu,
                                   kEvenness = 0xFF17A2A2u, kInteractions = 0xFF444444u;
};
