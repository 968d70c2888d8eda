/*
 * Runs the Town scene and checks how its crowd lives, whether a seed repeats its statistics, and
 * which settings decide the population. The first two tests go through runTown, which steps the
 * scene frame by frame, feeds a census and hands back plain results once the harness is gone. The
 * last test drives the harness itself. All of them set the static overrides before the load and
 * clear them after the harness's block.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Log.h"
#include "crowd/population/PopulationCensus.h"
#include "platform/engine/Engine.h"
#include "support/SceneHarness.h"
#include "support/TempDir.h"

namespace {

struct TownRun {
    std::vector<std::string> statistics;  // one line a simulated minute
    Crowd::PopulationCensus census;
    int workers = 0;
    bool quit = false;
    std::vector<std::string> errors;
};

// The shipped town, 100 citizens, `minutes` simulated minutes from a fresh process state.
TownRun runTown(std::uint64_t seed, int minutes) {
    // These statics survive from one run to the next in the same process, so a second run with the
    // same seed would otherwise not start from the same state as the first.
    Crowd::CitizenFactory::resetAll();
    Crowd::Global::resetAll();
    Crowd::FactoryWorld::agentsOverride = 100;
    TownRun run;
    {
        wf::test::SceneHarness h({.seed = seed, .assetsDir = {}});
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns a TownRun.
        EXPECT_TRUE(h.load("Town"));
        for (int m = 1; m <= minutes; ++m) {
            // 60 frames a second for 60 seconds: 3600 observed frames per line of statistics, so
            // ten minutes make 36000.
            for (int f = 0; f < 60 * 60; ++f) {
                h.frames(1);
                run.census.observe();
            }
            run.statistics.push_back(
                Crowd::Log::line(static_cast<float>(wf::Time::time()), Crowd::Log::compute()) +
                " " + Crowd::PopulationCensus::csvLine(run.census.row(0)));
        }
        run.workers = static_cast<int>(Crowd::CitizenFactory::listaProdutores.size());
        run.quit = h.engine().quitRequested();
        for (auto& l : h.log().lines())
            if (l.level == wf::LogLevel::Error) run.errors.push_back(l.text);
    }
    Crowd::FactoryWorld::agentsOverride.reset();
    Crowd::CitizenFactory::resetAll();
    return run;
}

// The checks of a living town over ten minutes. (Split from the repeat check below so that the
// two run side by side: a ten-minute town is slow in an unoptimised build.)
TEST(TownScene, TenMinutesOfAHundredCitizensLive) {
    const TownRun a = runTown(7, 10);
    EXPECT_FALSE(a.quit);
    EXPECT_TRUE(a.errors.empty()) << (a.errors.empty() ? "" : a.errors.front());
    EXPECT_EQ(a.workers, 5);
    EXPECT_GE(a.census.citizensSeen(), 100);
    // Every citizen seen must have walked; the check above keeps this from passing as 0 equal to
    // 0.
    EXPECT_EQ(a.census.citizensWalked(0.5f), a.census.citizensSeen());
    EXPECT_EQ(a.census.offMeshFrames, 0);
    EXPECT_GT(a.census.zombiesSeen, 0);
    EXPECT_GT(a.census.rebirths, 0);
    EXPECT_GT(a.census.socialInteractions, 0);
    EXPECT_GT(a.census.tradingInteractions, 0);
    EXPECT_EQ(a.census.flagsLeftSet, 0);
    for (const std::string& s : a.statistics) std::printf("%s\n", s.c_str());
}

TEST(TownScene, TwoRunsWithTheSameSeedGiveTheSameStatistics) {
    const TownRun a = runTown(11, 3);
    const TownRun b = runTown(11, 3);
    // Two empty lists would also compare equal, so the length is checked first.
    ASSERT_EQ(a.statistics.size(), 3u);
    EXPECT_EQ(a.statistics, b.statistics);
    EXPECT_GT(a.census.socialInteractions + a.census.tradingInteractions, 0);
}

// A population file read at start-up (and the runner's number of adults) decides the town, not
// the manager's own copy of the scene's settings, whichever of the two starts first.
TEST(TownScene, APopulationFileAndTheRunnersCountWinOverTheScenesSettings) {
    wf::test::TempDir dir;
    const auto file = dir / "population.xml";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the scene loads.
    std::ofstream(file) << R"(<populationDB><Population>
  <ActorData Quantos_x003A_="7" AnchorRadius_x003A_="4" AnchorHeight_x003A_="0">
    <Citizens><Adultos_x003A_>Prefabs/Citizen</Adultos_x003A_></Citizens>
    <Position_x003A_><Anchors_x003A_><x>30</x><y>0</y><z>-30</z></Anchors_x003A_></Position_x003A_>
  </ActorData></Population></populationDB>)";
    // With no override the file's count of 7 stands; an override of 3 beats it and gives 3 adults.
    struct Case {
        std::optional<int> agents;
        size_t adults;
    } cases[] = {{std::nullopt, 7}, {3, 3}};
    for (const Case& c : cases) {
        Crowd::CitizenFactory::resetAll();
        Crowd::Global::resetAll();
        Crowd::FactoryWorld::populationFile = file;
        Crowd::FactoryWorld::agentsOverride = c.agents;
        {
            wf::test::SceneHarness h({.seed = 5, .assetsDir = {}});
            ASSERT_TRUE(h.load("Town"));
            h.frames(120);
            EXPECT_EQ(Crowd::CitizenFactory::anchors_Production.size(), 1u);
            // The file names no workers, so none may appear, although the scene's own settings
            // give five in the ten-minute run.
            EXPECT_EQ(Crowd::CitizenFactory::listaDefinicaoWorkers.size(), 0u);
            EXPECT_EQ(Crowd::CitizenFactory::listaProdutores.size(), 0u);
            size_t adults = 0;
            // rfind from position 0 is a prefix test, so other kinds of agent in the list are not
            // counted; empty references are skipped.
            for (auto& g : Crowd::CitizenFactory::listaGajos)
                if (g && g->gameObject().name().rfind("Citizen", 0) == 0) ++adults;
            EXPECT_EQ(adults, c.adults);
        }
        // runTown doesn't touch populationFile, so a path left here would still be set for later
        // tests in this process.
        Crowd::FactoryWorld::populationFile.reset();
        Crowd::FactoryWorld::agentsOverride.reset();
        Crowd::CitizenFactory::resetAll();
    }
}

}  // namespace
