/*
 * Runs the town from one set of options, in a window or headless. The window path gives the game's
 * own runner a system that puts a CrowdView over the chosen scene. The headless path steps an
 * engine and shows each frame to a census, whose rows go to the CSV file as they are taken and
 * stay in memory for the plot. The population file is written while the engine still lives; the
 * CSV is closed and the plot drawn after it is gone. The first failure decides the exit code.
 */
#include "crowd/CrowdRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "crowd/CrowdView.h"
#include "crowd/StatisticsChart.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/Log.h"
#include "crowd/population/PopulationCensus.h"
#include "crowd/population/XMLSaver.h"
#include "game/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "whiskerfield/GameRunner.h"
#include "whiskerfield/WindowRunner.h"

namespace {

// The time series goes to its file a row at a time, so that a long run stopped before its end
// leaves what it counted until then.
class CsvSeries {
public:
    bool open(const std::filesystem::path& file) {
        file_ = file;
        out_.open(file, std::ios::trunc);
        out_ << Crowd::PopulationCensus::csvHeader() << "\n";
        return check();
    }
    // False when no CSV was asked for; `add` and `close` then do nothing, so runCrowd calls them
    // without asking.
    bool isOpen() const { return out_.is_open(); }
    void add(const Crowd::PopulationCensus::Row& r) {
        if (!isOpen()) return;
        out_ << Crowd::PopulationCensus::csvLine(r) << "\n";
        out_.flush();
    }
    // Stream error flags stick, so a row that failed to write in `add` is still found here, at the
    // end of the run. A series that was never opened counts as a success.
    bool close() {
        if (!isOpen()) return true;
        const bool ok = check();
        out_.close();
        return ok;
    }

private:
    bool check() {
        out_.flush();
        if (out_) return true;
        if (!failed_) wf::Log::error("Cannot write the CSV file " + file_.string());
        failed_ = true;
        return false;
    }

    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

// Puts the crowd's view (colours, chart, inspector) over the town whenever it is shown.
class CrowdViewSystem : public wf::EngineSystem {
public:
    explicit CrowdViewSystem(const CrowdOptions& o) : options_(o) {}

    void sceneActivated(wf::Scene& scene) override {
        if (scene.name() != options_.scene) return;
        auto* view = scene.createObject("CrowdView").addComponent<CrowdView>();
        view->mode = options_.genotypeColours ? ColourMode::Genotype : ColourMode::LifeState;
        if (options_.zoom != 1.0f) view->zoom(options_.zoom);
        if (options_.inspect) {
            view->inspect(*options_.inspect);
            view->followInspected = true;
        }
    }

private:
    CrowdOptions options_;
};

}  // namespace

int runCrowd(const CrowdOptions& o) {
    // These are statics: they must be set before either path loads a scene, and assigning them
    // even when empty keeps an earlier call's values out of this run.
    Crowd::FactoryWorld::agentsOverride = o.agents;
    Crowd::FactoryWorld::populationFile = o.load;
    if (o.window) {
        GameOptions g;
        g.scene = o.scene;
        g.seed = o.seed;
        g.addSystems = [&o](wf::Engine& engine) {
            engine.addSystem(std::make_unique<CrowdViewSystem>(o));
        };
        if (o.screenshot) {
            ScreenshotOptions shot;
            shot.file = *o.screenshot;
            shot.frames = o.frames;
            return runScreenshot(g, shot);
        }
        return runWindowed(g);
    }

    wf::StdoutLogSink printer;
    if (o.seed) wf::Random::seed(*o.seed);
    registerGameTypes();
    int code = 0;
    std::vector<Crowd::PopulationCensus::Row> rows;
    CsvSeries csv;
    if (o.csv && !csv.open(*o.csv)) return 1;  // before the run, not after an hour of it
    {
        wf::Engine engine;
        installEngineSystems(engine);
        if (!engine.scenes().loadNow(o.scene)) return 1;
        Crowd::PopulationCensus census;
        const double frame = engine.config().headlessFrameTime;
        // Adding a half rounds to the nearest frame where the cast alone would cut: with a frame
        // of 0.02 s, 60 s becomes 3000 frames even if the division gives 2999.9999.
        const long long total = static_cast<long long>(o.seconds / frame + 0.5);
        // Rows are needed for the CSV and the plot even when no statistics lines are printed, so
        // an interval of 0 falls back to 10 s.
        const double every = o.statsEvery > 0 ? o.statsEvery : 10.0;
        // At least 1, since `f % rowEvery` would divide by zero for an interval under half a
        // frame.
        const long long rowEvery = std::max(1LL, static_cast<long long>(every / frame + 0.5));
        const auto began = std::chrono::steady_clock::now();
        auto lastProgress = began;
        for (long long f = 1; f <= total; ++f) {
            engine.frame();
            census.observe();
            const float t = static_cast<float>(wf::Time::time());
            // The last frame gets a row whatever the interval: a run of 25 s with a row every 10 s
            // has them at 10, 20 and 25.
            if (f % rowEvery == 0 || f == total) {
                rows.push_back(census.row(t));
                csv.add(rows.back());
                if (o.statsEvery > 0)
                    std::printf("%s\n", Crowd::Log::line(t, rows.back().indices).c_str());
            }
            const auto now = std::chrono::steady_clock::now();
            // Paced by the wall clock, not game time, and sent to stderr so that stdout can be
            // redirected without it.
            if (now - lastProgress > std::chrono::seconds(2) || f == total) {
                lastProgress = now;
                const double real = std::chrono::duration<double>(now - began).count();
                const auto r = census.row(t);
                std::fprintf(stderr,
                             "\r%.0f / %.0f s simulated, %d alive, %d zombies, %.1fx real time   ",
                             t, o.seconds, r.vivo, r.zombie, real > 0 ? t / real : 0.0);
                if (f == total) std::fprintf(stderr, "\n");
            }
            // Only the loop ends here: the summary, population file, CSV and plot still follow
            // with what was counted so far. Code 3 survives later failures, which set 1 only where
            // the code is still 0.
            if (engine.quitRequested()) {
                std::fprintf(stderr, "\n");
                wf::Log::error("The town stopped: a body left every navigation mesh");
                rows.push_back(census.row(t));
                csv.add(rows.back());
                code = 3;
                break;
            }
        }
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%d citizens seen, %d walked more than 0.5, %lld turned zombie, %lld reborn, "
                     "%lld social and %lld trading interactions, %d left with a flag set, %d "
                     "off-mesh sightings\n",
                     census.citizensSeen(), census.citizensWalked(0.5f), census.zombiesSeen,
                     census.rebirths, census.socialInteractions, census.tradingInteractions,
                     census.flagsLeftSet, census.offMeshFrames);
        if (o.save) {
            try {
                Crowd::XMLSaver saver;
                saver.loadDataFromCitizenFactoryData();
                saver.writeFile(*o.save);
                wf::Log::info("Population file written to " + o.save->string());
            } catch (const std::exception& e) {
                wf::Log::error(std::string("Population file not written: ") + e.what());
                code = code ? code : 1;
            }
        }
    }
    if (!csv.close()) code = code ? code : 1;
    if (o.plot) {
        std::string error;
        if (!StatisticsChart::write(*o.plot, rows, error)) {
            wf::Log::error("Plot not written: " + error);
            code = code ? code : 1;
        }
    }
    return code;
}
