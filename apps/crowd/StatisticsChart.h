#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "crowd/population/PopulationCensus.h"

// A PNG line chart of the town's statistics over time: Shannon index, evenness and the share of
// citizens alive, each scaled to its own range, on a light grid.
class StatisticsChart {
public:
    static bool write(const std::filesystem::path& file,
                      const std::vector<Crowd::PopulationCensus::Row>& rows, std::string& error);
};
