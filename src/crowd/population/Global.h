/*
 * Keeps the simulation's settings as static members, so code can read or change them without an
 * instance. Each has a single copy shared by the whole program, and a change is seen by the next
 * reader, with no notification. One function puts settings back to their starting values between
 * runs.
 */
#pragma once
#include <cstdint>
#include <string>

#include "crowd/minds/Actions.h"
#include "crowd/population/Singleton.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// Process-wide settings of the crowd simulation. The minds read `hasProdutores` and
// `normalDispatcherInterval`; the others are carried with their initial values.
class Global : public Singleton<Global> {
public:
    static constexpr const char* kFullName = "Crowd.Global";
    enum class GameStateType : int {
        GAME_INITIALIZING = 0,
        GAME_READY_HAS_AT_LEAST_ONE_CHARACTER = 1
    };

    // Being inline, these members are defined here in the header and need no definition in a
    // source file.
    static inline GameStateType gameState = GameStateType::GAME_INITIALIZING;
    static inline bool hasProdutores = true;
    static inline bool optionBellRing = false;
    static inline bool optionMoveBetweenNurseryAndCemetery = true;
    static inline bool isInhibitingDeathsBirths = false;
    static inline bool hasNurseries = true;
    static inline bool hasCemetery = true;
    static inline bool isMonitoringFPS = false;
    static inline bool followDoubleClickTarget = false;
    static inline int numStartGajos = 50;
    static inline int maxGajos = 150;
    // Both sizes are 8-bit, so they hold 0 to 255; assigning 256 would wrap to 0.
    static inline std::uint8_t maxWidth = 100;
    static inline std::uint8_t maxDepth = 100;
    static inline std::string msg;
    static inline float normalDispatcherInterval = 0.5f;
    static inline int whoIsBeingTracked = 0;
    static inline Actions::TypeOfActionBeingPerformed whatAmIDoing =
        Actions::TypeOfActionBeingPerformed::NEPIA;
    static inline wf::Ref<wf::GameObject> spot;

    // Every setting back to its initial value (a fresh process, for runs and tests).
    static void resetAll() {
        // These values repeat the initializers above by hand, so a changed default has to be
        // changed here too.
        gameState = GameStateType::GAME_INITIALIZING;
        hasProdutores = true;
        hasNurseries = true;
        normalDispatcherInterval = 0.5f;
        whoIsBeingTracked = 0;
        whatAmIDoing = Actions::TypeOfActionBeingPerformed::NEPIA;
        _instance.reset();
        applicationIsQuitting = false;
    }

    static void describe(wf::TypeBuilder<Global>&) {}
};

}  // namespace Crowd
