#include "whiskerfield/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/CountryTable.h"
#include "core/HealthBar.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "farm/MainScript.h"
#include "farm/Player.h"
#include "farm/PlayerCar.h"
#include "farm/TargetArrow.h"
#include "game/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Transform.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "shop/PlayerRoosterSelection.h"
#include "shop/VehicleSelection1.h"

bool parseAutoplayMode(const std::string& text, AutoplayOptions::Mode& mode) {
    if (text == "career")
        mode = AutoplayOptions::Mode::Career;
    else if (text == "fightonly")
        mode = AutoplayOptions::Mode::FightOnly;
    else
        return false;
    return true;
}

namespace {

using wf::GameObject;

std::string clock(double seconds) {
    char text[32];
    const int whole = static_cast<int>(seconds);
    std::snprintf(text, sizeof text, "%02d:%02d.%d", whole / 60, whole % 60,
                  static_cast<int>((seconds - whole) * 10));
    return text;
}

std::map<std::string, std::string> snapshot(const wf::PreferenceStore& store) {
    std::map<std::string, std::string> all;
    for (const auto& e : store.entries())
        all[e.key] = e.isInt ? "i" + std::to_string(e.intValue) : "s" + e.stringValue;
    return all;
}

// Buttons that open outside pages or quit: never pressed by the player.
bool offLimits(const std::string& name) {
    static const std::set<std::string> kNames{"RateUs", "MoreGames", "Privacy", "Policy"};
    return kNames.count(name) > 0;
}

// Side trips from the menu after the first won fight: the roster (shop) and the garage
// through their buttons, the title screen, and the town, which no button leads to, so the
// player goes there directly and comes back to the menu.
const char* const kTour[] = {"Roster", "Garage", "StartScreen", "Town"};
constexpr double kTownSeconds = 15;

// Seconds between two of the player's taps on a screen, so counters and dialogs settle.
constexpr double kTapSeconds = 0.4;

class Autoplayer {
public:
    Autoplayer(wf::Engine& engine, const AutoplayOptions& options, std::uint64_t seed)
        : engine_(engine), options_(options), rng_(static_cast<std::mt19937::result_type>(seed)) {}

    int won = 0;
    int lost = 0;
    int thrown = 0;   // fights the player chose to lose
    int rewards = 0;  // rewarded adverts watched to the end (counted from the game's log)

    void skipSideTrips() { tourDone_ = std::size(kTour); }

    // Called every frame with the scene's time in it.
    void step(const std::string& scene, double inScene) {
        if (scene != scene_) {
            scene_ = scene;
            outcomeTaken_ = false;
            lastStrike_ = -1;
            stuckSince_ = 0;
            nextTap_ = 0;
            visit_ = {};
            setAxes(0, 0);
            if (scene == "GameOver") fought_ = lastWasFight_;
            lastWasFight_ = isFight(scene);
            if (isFight(scene)) {
                // Some fights are given up, by a choice drawn from the seed.
                throwing_ = rng_() % 4 == 0;
                if (throwing_) ++thrown;
            }
        }
        inScene_ = inScene;
        if (scene == "StartScene")
            press("Canvas/Play");
        else if (scene == "MainMenu")
            menu();
        else if (scene == "Gameplay")
            farm();
        else if (scene == "PlayerSelection")
            roster();
        else if (isFight(scene))
            fight();
        else if (scene == "GameOver")
            results();
        else if (scene == "LevelSelection")
            levels();
        else if (scene == "Garage")
            garage();
        else if (scene == "Town")
            town();
        // A scene this policy cannot get out of: any usable button, drawn from the seed.
        if (inScene - stuckSince_ > 120) {
            stuckSince_ = inScene;
            anyButton();
        }
    }

private:
    static bool isFight(const std::string& scene) {
        return scene == "Gameplayfighting" || scene == "Gameplayfighting1";
    }
    bool shown(const std::string& path) {
        GameObject* o = engine_.find(path);
        return o && o->activeInHierarchy();
    }
    bool usable(const std::string& path) {
        GameObject* o = engine_.find(path);
        auto* b = o ? o->getComponent<wf::Button>() : nullptr;
        return b && b->usable();
    }
    bool press(const std::string& path) {
        GameObject* o = engine_.find(path);
        auto* b = o ? o->getComponent<wf::Button>() : nullptr;
        return b && b->usable() && b->press();
    }
    // One tap at a time on the shop screens: true when it is the player's turn and `path` took it.
    bool tap(const std::string& path) {
        if (inScene_ < nextTap_ || !press(path)) return false;
        nextTap_ = inScene_ + kTapSeconds;
        return true;
    }
    bool myTurn() const { return inScene_ >= nextTap_; }
    void setAxes(float horizontal, float vertical) {
        auto& input = engine_.service<wf::Input>();
        input.setVirtualAxis("Horizontal", horizontal);
        input.setVirtualAxis("Vertical", vertical);
    }
    static int stored(std::string_view key) { return wf::Prefs::getInt(std::string(key)); }

    void menu() {
        if (shown("Canvas/PrivacyDialog")) {
            press("Canvas/PrivacyDialog/Panel/Accept");
            return;
        }
        if (!myTurn()) return;
        // Back from a won fight: the side trips, one after the other, before playing on.
        if (tripDue_ && touring()) {
            const std::string trip = kTour[tourDone_++];
            nextTap_ = inScene_ + kTapSeconds;
            if (trip == "Town")
                engine_.scenes().loadSceneAsync("Town");
            else
                press("Canvas/" + trip);
            return;
        }
        if (options_.mode == AutoplayOptions::Mode::FightOnly) {
            press("Canvas/FightOnly");
            return;
        }
        if (shown("Canvas/NewGameDialogue")) {
            press("Canvas/NewGameDialogue/Panel/Yes");
            return;
        }
        // A career already on the store goes on; otherwise a new one starts.
        if (!press("Canvas/Continue")) press("Canvas/NewGame");
    }
    // Coins the career keeps back from the shops: the farm's next stage must stay affordable,
    // since once the car is out the farm's videos pay nothing.
    int reserve() const {
        return options_.mode == AutoplayOptions::Mode::Career ? MainScript::kBuildPrice : 0;
    }
    bool touring() const { return tourDone_ < std::size(kTour); }

    void farm() {
        for (const char* dialog : {"Canvas/Objective/Ok", "Canvas/Help/Ok",
                                   "Canvas/PauseScreen/Resume", "Canvas/Settings/Ok"})
            if (press(dialog)) return;
        // A farm stage, the car: paid when the coins suffice, else a rewarded video on the farm
        // (or the car offer's own), else later / no.
        const int coins = stored(PrefKeys::kCoins);
        if (shown("Canvas/BuildDialogue")) {
            if (coins >= MainScript::kBuildPrice) {
                press("Canvas/BuildDialogue/Build");
            } else if (!myTurn() || (visit_.farmVideos < 2 && press("Canvas/WatchAdButton") &&
                                     ++visit_.farmVideos)) {
                // Two videos at most: once the car is out they pay nothing.
                nextTap_ = std::max(nextTap_, inScene_ + 3);
            } else {
                press("Canvas/BuildDialogue/Later");
            }
            return;
        }
        if (shown("Canvas/CarOffer")) {
            if (coins < ::PlayerCar::kOfferPrice || !press("Canvas/CarOffer/Pay"))
                if (!press("Canvas/CarOffer/WatchAd")) press("Canvas/CarOffer/Close");
            return;
        }
        // One spin a wheel: the button stays usable while the prize is shown.
        if (shown("Canvas/Wheel")) {
            setAxes(0, 0);
            if (!visit_.spun) visit_.spun = press("Canvas/Wheel/SpinButton");
            return;
        }
        visit_.spun = false;
        GameObject* arrow = engine_.find("TargetArrow");
        auto* pointer = arrow ? arrow->getComponent<TargetArrow>() : nullptr;
        GameObject* farmer = engine_.find("Farmer");  // found only while shown
        GameObject* car = engine_.find("Car");
        const bool driving = !farmer && car;  // the farmer is hidden while he drives
        GameObject* me = driving ? car : farmer;
        if (!pointer || !me) return setAxes(0, 0);
        // The car's dealer first, when he waits; then what the arrow points at.
        GameObject* target = driving ? nullptr : engine_.find("Objectives/Dealer");
        // Short of the pickup's price: a rewarded video pays on the farm, a tap every few seconds.
        if (target && coins < ::Player::kPickupPrice && myTurn() && press("Canvas/WatchAdButton"))
            nextTap_ = inScene_ + 3;
        if (!target) target = pointer->nearest(me->transform().position());
        if (!target) return setAxes(0, 0);
        wf::Vec3 to = target->transform().position() - me->transform().position();
        to.y = 0;
        const float length = std::sqrt(to.x * to.x + to.z * to.z);
        if (length < 1e-3f) return setAxes(0, 0);
        if (!driving) return setAxes(to.x / length, to.z / length);
        // Steer the car's nose onto the target: the sign of the turn from forward to the target.
        wf::Vec3 f = car->transform().forward();
        const float cross = f.z * to.x - f.x * to.z;  // > 0: the target is to the right
        const float dot = (f.x * to.x + f.z * to.z) / length;
        setAxes(std::clamp(cross / length * 2, -1.0f, 1.0f), dot < -0.2f ? 0.4f : 1.0f);
    }

    // The roster: buy the first fighter not owned yet (paying, or with a rewarded video when one
    // can be watched, by the seed), then one accessory it can afford, then play, or go home when
    // no cat waits (the roster opened from the menu).
    void roster() {
        if (!myTurn()) return;
        if (tap("Canvas/NotEnoughCoins/Ok") || tap("Canvas/NotEnoughCoinsShop/Ok")) return;
        if (shown("Canvas/BuyDialog")) {
            const bool video = usable("Canvas/BuyDialog/WatchAd") && rng_() % 2 == 0;
            if (tap(video ? "Canvas/BuyDialog/WatchAd" : "Canvas/BuyDialog/Pay")) return;
        }
        const int coins = stored(PrefKeys::kCoins);
        if (!visit_.fighterTried) {
            visit_.fighterTried = true;
            for (const Country& c : CountryTable::byNumberOrder())
                if (stored(c.ownershipKey) != 1) {
                    if (coins >= PlayerRoosterSelection::kFighterPrice + reserve())
                        tap("Canvas/Countries/" + std::string(c.rosterOperation));
                    break;
                }
            return;
        }
        if (!visit_.accessoryTried) {
            // One purchase a visit: the accessories in turn until one is bought or all refused.
            if (!shown("Canvas/ShopPanel")) {
                tap("Canvas/ShopButton");
                return;
            }
            while (visit_.accessory < PrefKeys::kAccessories.size()) {
                std::string_view key = PrefKeys::kAccessories[visit_.accessory++];
                if (stored(key) == 1 ||
                    coins < PlayerRoosterSelection::accessoryPrice(key) + reserve())
                    continue;
                if (tap("Canvas/ShopPanel/" + std::string(key)) && stored(key) == 1)
                    visit_.accessoryTried = true;
                return;
            }
            visit_.accessoryTried = true;
            return;
        }
        if (shown("Canvas/ShopPanel")) {
            tap("Canvas/ShopButton");
            return;
        }
        if (OpponentKeys::anyPending())
            tap("Canvas/PlayButton");
        else
            tap("Canvas/Home");
    }

    // The garage: page through to the last vehicle, trying to buy each locked one; then back to
    // the best owned one and leave with it.
    void garage() {
        if (!myTurn()) return;
        if (tap("Canvas/NotEnoughCoins/Ok") || tap("Canvas/UnlockDialog/Yes")) return;
        if (!visit_.pagedToEnd) {
            VehicleSelection1* garage = VehicleSelection1::inst.get();
            if (shown("Canvas/Buy") && !visit_.buyTried) {
                visit_.buyTried = true;
                if (garage && stored(PrefKeys::kCoins) >=
                                  garage->priceOf(garage->selectedVehicle) + reserve())
                    tap("Canvas/Buy");
                return;
            }
            visit_.buyTried = false;
            if (!tap("Canvas/Right")) visit_.pagedToEnd = !shown("Canvas/Right");
            return;
        }
        if (!tap("Canvas/Select")) tap("Canvas/Left");
    }

    void town() {
        if (inScene_ >= kTownSeconds && !visit_.leaving) {
            visit_.leaving = true;
            engine_.scenes().loadSceneAsync("MainMenu");
        }
    }

    std::string rival() {
        GameObject* opponents = engine_.find("Opponents");
        if (!opponents) return {};
        for (wf::Transform* group : opponents->transform().children()) {
            std::string path = "Opponents/" + group->gameObject().name() + "/EnemyRooster";
            if (shown(path)) return path;
        }
        return {};
    }

    void fight() {
        for (const char* dialog : {"Canvas/PauseScreen/Resume", "Canvas/Settings/Ok"})
            if (press(dialog)) return;
        if (shown("Canvas/SpecialOffer")) {
            // Knocked out: a fight being thrown is given up; otherwise the player goes on, with
            // a video when one can be watched (by the seed) or paying the coins.
            if (throwing_ && press("Canvas/SpecialOffer/GiveUp")) return;
            const bool video = usable("Canvas/SpecialOffer/WatchVideo") && rng_() % 2 == 0;
            if (video && press("Canvas/SpecialOffer/WatchVideo")) return;
            if (press("Canvas/SpecialOffer/SpendMoney") ||
                press("Canvas/SpecialOffer/WatchVideo") || press("Canvas/SpecialOffer/GiveUp"))
                return;
        }
        if (throwing_) return setAxes(0, 0);  // stands still and takes the blows
        std::string cat = rival();
        GameObject* me = engine_.find("PlayerCat");
        if (cat.empty() || !me) return;
        GameObject* them = engine_.find(cat);
        wf::Vec3 d = them->transform().position() - me->transform().position();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Strike when the cat is within reach, one blow at a time; close in when it keeps away.
        if (distance <= 2.3f && inScene_ - lastStrike_ >= 0.6) {
            static const char* const kStrikes[] = {"Canvas/Controls/Punch", "Canvas/Controls/Kick",
                                                   "Canvas/Controls/Headbutt"};
            press(kStrikes[strikes_++ % 3]);
            lastStrike_ = inScene_;
        }
        setAxes(distance > 4 ? (d.x > 0 ? 1.0f : -1.0f) : 0, 0);
    }

    void results() {
        if (inScene_ < 2.5) return;  // the coins are counted in first
        bool success = false;
        if (!outcomeTaken_) {
            if (shown("Canvas/LevelSuccess") || shown("Canvas/LevelSuccess1"))
                ++won, outcomeTaken_ = true, success = true;
            else if (shown("Canvas/LevelFail") || shown("Canvas/LevelFail1"))
                ++lost, outcomeTaken_ = true;
            visit_.wonHere = success;
        }
        // The doubling video, by the seed, once a visit; the next tap waits for its reward.
        if (!visit_.videoTried) {
            visit_.videoTried = true;
            if (usable("Canvas/WatchAd") && rng_() % 2 == 0 && press("Canvas/WatchAd")) {
                visit_.rewardsBefore = rewards;
                visit_.videoUntil = inScene_ + 5;
                return;
            }
        }
        if (inScene_ < visit_.videoUntil && rewards == visit_.rewardsBefore) return;
        // After the first won fight (the shops wait until the farm's pickup is bought), home to
        // the menu for the side trips.
        const bool home = visit_.wonHere && fought_ && touring();
        for (const char* panel : {"Canvas/LevelSuccess", "Canvas/LevelSuccess1"})
            if (home && shown(panel) && press(std::string(panel) + "/Home")) {
                tripDue_ = true;
                return;
            }
        for (const char* next : {"Canvas/LevelSuccess/Next", "Canvas/LevelSuccess1/NextStartScene",
                                 "Canvas/LevelFail/Restart", "Canvas/LevelFail1/Restart1"})
            if (press(next)) return;
    }

    void levels() {
        for (int level = 15; level >= 1; --level)
            if (press("Canvas/Levels/Level" + std::to_string(level))) return;
        press("Canvas/Home");
    }

    void anyButton() {
        std::vector<wf::Button*> usable;
        for (const auto& o : engine_.scene().objects()) {
            if (!o->activeInHierarchy() || offLimits(o->name())) continue;
            if (auto* b = o->getComponent<wf::Button>(); b && b->usable()) usable.push_back(b);
        }
        if (!usable.empty()) usable[rng_() % usable.size()]->press();
    }

    // What the player did on the screen it is on; cleared at every scene change.
    struct Visit {
        bool fighterTried = false;
        bool accessoryTried = false;
        size_t accessory = 0;
        bool pagedToEnd = false;
        bool buyTried = false;
        bool leaving = false;
        bool wonHere = false;
        bool videoTried = false;
        int farmVideos = 0;
        bool spun = false;
        int rewardsBefore = 0;
        double videoUntil = 0;
    };

    wf::Engine& engine_;
    AutoplayOptions options_;
    std::mt19937 rng_;
    std::string scene_;
    double inScene_ = 0;
    double lastStrike_ = -1;
    double stuckSince_ = 0;
    double nextTap_ = 0;
    unsigned strikes_ = 0;
    bool outcomeTaken_ = false;
    bool throwing_ = false;
    bool tripDue_ = false;
    bool lastWasFight_ = false;  // the scene before this one was a fight
    bool fought_ = false;        // the results on show are a fight's
    size_t tourDone_ = 0;
    Visit visit_;
};

// Things of the store that were bought during the run: keys that read 1 after and not before.
int bought(const std::map<std::string, std::string>& before,
           const std::map<std::string, std::string>& after, std::string_view key) {
    const std::string k(key);
    auto a = after.find(k);
    auto b = before.find(k);
    return a != after.end() && a->second == "i1" && (b == before.end() || b->second != "i1");
}

}  // namespace

int runAutoplay(const GameOptions& game, const AutoplayOptions& autoplay, std::ostream& out) {
    const std::uint64_t seed = game.seed.value_or(1);
    wf::Random::seed(seed);
    // Only the player's lines are printed; engine errors are counted and shown with the time.
    int errors = 0;
    int rewards = 0;
    double now = 0;
    int sink = wf::Log::addSink([&](const wf::LogLine& line) {
        if (line.level == wf::LogLevel::Error || line.level == wf::LogLevel::Exception) {
            ++errors;
            out << "autoplay: " << clock(now) << " error: " << line.text << '\n';
        }
        // Either network's line for a rewarded video watched to the end and paid.
        if (line.text == "rewared Player" ||
            line.text.rfind("Rewarded ad rewarded the user.", 0) == 0)
            ++rewards;
    });
    auto store = wf::PreferenceStore::open(wf::DataFolders::storeFile(game.dataDir));
    wf::Prefs::bind(store.get());
    const auto before = snapshot(*store);

    registerGameTypes();
    const char* mode = autoplay.mode == AutoplayOptions::Mode::Career ? "career" : "fightonly";
    out << "autoplay: " << mode << ", seed " << seed << ", " << autoplay.minutes << " minutes\n";
    int code = 0;
    std::set<std::string> visited;
    int changes = 0;
    int won = 0, lost = 0, thrown = 0;
    {
        // The engine goes before the store is read and let go: its scenes unload into the bound
        // store, so what they commit on the way out (a coin count still running) is saved and
        // counted.
        wf::Engine engine;
        installEngineSystems(engine);
        startAdNetworks(engine, wf::DataFolders::storeFile(game.dataDir).parent_path());
        const std::string first = game.scene.empty() ? engine.scenes().nameAt(0) : game.scene;
        Autoplayer player(engine, autoplay, seed);
        // A career the store holds beyond its first mission (a run restarted after a crash) goes
        // straight on, without the side trips of a new one.
        if (autoplay.mode == AutoplayOptions::Mode::Career &&
            store->getInt(std::string(PrefKeys::kCareerLevel)) > 1)
            player.skipSideTrips();
        if (first.empty() || !engine.scenes().loadNow(first)) {
            code = 1;
        } else {
            const double end = engine.time().realtime + autoplay.minutes * 60 - 1e-9;
            std::string scene;
            double entered = 0;
            while (engine.time().realtime < end && !engine.quitRequested()) {
                now = engine.time().realtime;
                std::string active = engine.scenes().activeSceneName();
                if (active != scene) {
                    scene = active;
                    entered = now;
                    visited.insert(scene);
                    ++changes;
                    out << "autoplay: " << clock(now) << " scene " << scene << '\n';
                }
                player.rewards = rewards;
                const int wonBefore = player.won, lostBefore = player.lost;
                player.step(scene, now - entered);
                if (player.won != wonBefore || player.lost != lostBefore)
                    out << "autoplay: " << clock(now)
                        << (player.won != wonBefore ? " won" : " lost") << '\n';
                engine.frame();
            }
            now = engine.time().realtime;
        }
        won = player.won, lost = player.lost, thrown = player.thrown;
    }
    const auto after = snapshot(*store);
    std::vector<std::string> changed;
    for (const auto& [key, value] : after)
        if (auto it = before.find(key); it == before.end() || it->second != value)
            changed.push_back(key);
    for (const auto& [key, value] : before)
        if (!after.count(key)) changed.push_back(key);
    std::sort(changed.begin(), changed.end());
    std::string keys;
    for (const auto& k : changed) keys += (keys.empty() ? "" : " ") + k;
    int fighters = 0, accessories = 0, vehicles = 0;
    for (const Country& c : CountryTable::byNumberOrder())
        fighters += bought(before, after, c.ownershipKey);
    for (std::string_view key : PrefKeys::kAccessories) accessories += bought(before, after, key);
    // The first vehicle is owned from the start (the garage writes it when it opens).
    for (size_t i = 1; i < PrefKeys::kVehicleOwned.size(); ++i)
        vehicles += bought(before, after, PrefKeys::kVehicleOwned[i]);
    std::string scenes;
    for (const auto& s : visited) scenes += " " + s;
    out << "autoplay: scenes:" << scenes << '\n';
    out << "autoplay: summary: " << clock(now) << " played, " << changes << " scene changes over "
        << visited.size() << " scenes, missions won " << won << " and lost " << lost << " ("
        << thrown << " thrown), bought " << fighters << " fighters, " << accessories
        << " accessories and " << vehicles << " vehicles, " << rewards
        << " rewarded videos watched, coins " << store->getInt("ToatlEarning") << ", " << errors
        << " errors, " << changed.size() << " store keys changed"
        << (keys.empty() ? "" : ": " + keys) << '\n';
    wf::Prefs::bind(nullptr);
    wf::Log::removeSink(sink);
    return code != 0 ? code : (errors > 0 ? 1 : 0);
}
