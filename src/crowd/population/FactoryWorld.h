#pragma once
#include <filesystem>
#include <optional>

#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// Starts the crowd: when created it readies the settings; before its first frame it adds the
// factory, applies the packaged population file and starts making the population.
class FactoryWorld : public wf::Component {
public:
    // Whether start-up reads the packaged population file (as the game does on a device).
    static inline bool loadsPopulationFile = true;
    // For the crowd runner: a population file read instead of the packaged one, and a number
    // of adults that replaces the configured one (after any file).
    static inline std::optional<std::filesystem::path> populationFile;
    static inline std::optional<int> agentsOverride;

    void awake() override;
    void start() override;

    static void describe(wf::TypeBuilder<FactoryWorld>&) {}
};

}  // namespace Crowd
