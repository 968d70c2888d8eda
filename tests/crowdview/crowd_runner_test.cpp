#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crowd/CrowdRunner.h"
#include "crowd/population/CitizenFactory.h"
#include "platform/base/Log.h"
#include "support/LogMatchers.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"

using ::testing::StartsWith;
using wf::test::HasLine;

namespace {

// The town with a population file of three citizens around one anchor.
std::string populationAround(float x, float z) {
    std::ostringstream s;
    s << R"(<populationDB><Population>
  <ActorData Quantos_x003A_="3" AnchorRadius_x003A_="2" AnchorHeight_x003A_="0">
    <Citizens><Adultos_x003A_>Prefabs/Citizen</Adultos_x003A_></Citizens>
    <Position_x003A_><Anchors_x003A_><x>)"
      << x << "</x><y>0</y><z>" << z << R"(</z></Anchors_x003A_></Position_x003A_>
  </ActorData></Population></populationDB>)";
    return s.str();
}

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A citizen made far from every walkable surface (its anchor lies off the town's ground) stops
// the run at once with the navigation error and exit code 3; what was counted until then is
// still written. The same town with its anchor on the ground runs its whole time.
TEST(CrowdRunner, ABodyOffEveryMeshEndsTheRunWithCodeThreeAndTheStatisticsSoFar) {
    struct Case {
        float anchorX, anchorZ;
        int code;
        bool endsEarly;
    } cases[] = {{500, 500, 3, true}, {10, 10, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor at " << c.anchorX << ", " << c.anchorZ);
        wf::test::ProcessGuard guard;  // the factory's lists and the runner's settings
        wf::test::TempDir dir;
        CrowdOptions o;
        o.load = dir.write("population.xml", populationAround(c.anchorX, c.anchorZ));
        o.csv = dir / "town.csv";
        o.seconds = 3;
        o.statsEvery = 0.5;
        o.seed = 3;
        wf::LogCapture log;
        EXPECT_EQ(runCrowd(o), c.code);
        const auto rows = lines(*o.csv);
        ASSERT_GE(rows.size(), 2u) << "a header and at least one row";
        EXPECT_THAT(rows.front(), StartsWith("time,alive,"));
        const float last = std::stof(rows.back().substr(0, rows.back().find(',')));
        const int alive = std::stoi(rows.back().substr(rows.back().find(',') + 1));
        EXPECT_GE(alive, 1);
        const auto navmeshError = HasLine(wf::LogLevel::Error,
                                          "Please define a navmesh! / Place the population anchors "
                                          "on the soil");
        if (c.endsEarly) {
            EXPECT_LT(last, 1.0f);
            EXPECT_THAT(log, navmeshError);
        } else {
            EXPECT_NEAR(last, 3.0f, 0.02f);
            EXPECT_EQ(rows.size(), 7u);  // header, then a row every half second
            EXPECT_THAT(log, testing::Not(navmeshError));
        }
    }
}

// A CSV that cannot be written is said before the run, not at the end of it.
TEST(CrowdRunner, AnUnwritableCsvFailsBeforeTheRun) {
    wf::test::ProcessGuard guard;
    wf::test::TempDir dir;
    CrowdOptions o;
    o.csv = dir / "no such folder" / "town.csv";
    o.seconds = 3600;
    wf::LogCapture log;
    EXPECT_EQ(runCrowd(o), 1);
    EXPECT_THAT(log, HasLine(wf::LogLevel::Error, StartsWith("Cannot write the CSV file ")));
    EXPECT_TRUE(Crowd::CitizenFactory::listaGajos.empty()) << "the town was not made";
}

}  // namespace
