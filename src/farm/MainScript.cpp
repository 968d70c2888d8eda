/*
 * Runs a farm mission from loading to its end. start() resets the results of the last run, finds
 * the player and lets InitializeLevel() apply the MissionTable entry for the current mission; from
 * mission 3 on it also sets out the cats and the farm built so far. update() then drives the
 * clock, the coin text and some panel visibility, while the button handlers switch panels, scenes
 * and settings. A build runs as delayed calls by name that show farm parts. Coins, beaten cats and
 * the paid stage live in Prefs, so they carry over a reload of the scene.
 */
#include "farm/MainScript.h"

#include <cmath>

#include "core/CountryTable.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "farm/FarmFlyover.h"
#include "farm/MissionTable.h"
#include "farm/Player.h"
#include "farm/PlayerCar.h"
#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/kits/FollowCamera.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIAnimation.h"

float MainScript::targetTime = 0;

namespace {

// An empty reference is skipped, so a scene may leave out a panel and the callers below need no
// checks of their own.
void show(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// A missing object counts as not shown; without a PauseScreen, for example, the clock simply runs.
bool shownNow(const wf::Ref<wf::GameObject>& o) {
    return o && o->activeSelf();
}

// Returns null both for an index outside the list and for an empty entry. The sign test comes
// first because a negative int cast to size_t would become a huge number.
wf::GameObject* item(const std::vector<wf::Ref<wf::GameObject>>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get()
                                                          : nullptr;
}

// Missions count from 1, so a list position is the mission less one, as in InitializeLevel().
int mission() {
    return StaticVariables::LevelCounter;
}

// Read afresh on each call, so a change by another writer of the key shows in the next frame. The
// key's spelling must stay the same wherever it is read or written, or the stored coins would be
// lost from view.
int balance() {
    return wf::Prefs::getInt("ToatlEarning");
}

}  // namespace

// The fields leave out player, player1, mAudioScript and holdingreward, which start() fills in.
// Some op names are also used as strings by invoke() and by the steps in MissionTable, so renaming
// one means changing it there too.
void MainScript::describe(wf::TypeBuilder<MainScript>& t) {
    t.field("Positions", &MainScript::Positions)
        .field("Position1", &MainScript::Position1)
        .field("Positions2", &MainScript::Positions2)
        .field("Objectives", &MainScript::Objectives)
        .field("countreyroosters", &MainScript::countreyroosters)
        .field("constructionechievement", &MainScript::constructionechievement)
        .field("constructionprocess", &MainScript::constructionprocess)
        .field("PauseScreen", &MainScript::PauseScreen)
        .field("Objective", &MainScript::Objective)
        .field("qquestiondialogue", &MainScript::qquestiondialogue)
        .field("settingsdialogue", &MainScript::settingsdialogue)
        .field("spinthewheel", &MainScript::spinthewheel)
        .field("icons", &MainScript::icons)
        .field("BuildFarmDialogue", &MainScript::BuildFarmDialogue)
        .field("buildfarmbaar", &MainScript::buildfarmbaar)
        .field("Gameplaybuttons", &MainScript::Gameplaybuttons)
        .field("character", &MainScript::character)
        .field("TimeText", &MainScript::TimeText)
        .field("maincamera", &MainScript::maincamera)
        .field("ObjText", &MainScript::ObjText)
        .field("BlackBg", &MainScript::BlackBg)
        .field("watchadd", &MainScript::watchadd)
        .field("Earning", &MainScript::Earning)
        .field("_counter", &MainScript::_counter)
        .field("BuildFarmFilling", &MainScript::BuildFarmFilling)
        .op("Invokeobjective", &MainScript::Invokeobjective)
        .op("OkButton", &MainScript::OkButton)
        .op("QuestionMark", &MainScript::QuestionMark)
        .op("QuestionOkButton", &MainScript::QuestionOkButton)
        .op("PauseButton", &MainScript::PauseButton)
        .op("resume", &MainScript::resume)
        .op("Settings", &MainScript::Settings)
        .op("SettingsOkButton", &MainScript::SettingsOkButton)
        .op("QualityLow", &MainScript::QualityLow)
        .op("QualityMedium", &MainScript::QualityMedium)
        .op("QualityHigh", &MainScript::QualityHigh)
        .op("HomeButton", &MainScript::HomeButton)
        .op("Restart", &MainScript::Restart)
        .op("nextlevel", &MainScript::nextlevel)
        .op("Respawn", &MainScript::Respawn)
        .op("CarEnter", &MainScript::CarEnter)
        .op("CarExit", &MainScript::CarExit)
        .op("SpendCoins", &MainScript::SpendCoins)
        .op("Coin", &MainScript::Coin)
        .op("WatchAd", &MainScript::WatchAd)
        .op("BildfarmButton", &MainScript::BildfarmButton)
        .op("LaterButton", &MainScript::LaterButton)
        .op("soundsonoff", &MainScript::soundsonoff)
        .op("WatchAds", &MainScript::WatchAds)
        .op("changeSky", &MainScript::changeSky)
        .op("ObjectivefailFun", &MainScript::ObjectivefailFun)
        .op("constructions", &MainScript::constructions)
        .op("constructions1", &MainScript::constructions1)
        .op("Constructions2", &MainScript::Constructions2)
        .op("Constructions3", &MainScript::Constructions3)
        .op("Constructions4", &MainScript::Constructions4)
        .op("Constructions5", &MainScript::Constructions5)
        .op("Constructions6", &MainScript::Constructions6)
        .op("Constructions7", &MainScript::Constructions7)
        .op("Constructions8", &MainScript::Constructions8)
        .op("Constructions9", &MainScript::Constructions9)
        .op("Constructions10", &MainScript::Constructions10)
        .op("Constructions11", &MainScript::Constructions11)
        .op("Constructions12", &MainScript::Constructions12)
        .op("Constructions13", &MainScript::Constructions13);
}

// ---- text formatting ------------------------------------------------------------------------

std::string MainScript::ToDualDigit(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

namespace {

// Whole minutes and the whole seconds left over, both truncated towards zero.
void split(float seconds, int& minutes, int& rest) {
    // Truncation of a float beyond the int range is undefined; such clocks show the end stops.
    double s = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    constexpr double kMax = 2147483647.0;
    // Limits the value to what an int can hold before the cast, so 1e12 seconds becomes 2147483647
    // and thus 35791394 minutes.
    double whole = std::trunc(std::fmax(-kMax, std::fmin(kMax, s)));
    // For 125.7 seconds, whole is 125, which gives 2 minutes, and the remainder below gives 5.
    minutes = static_cast<int>(whole) / 60;
    rest =
        static_cast<int>(std::trunc(std::fmod(static_cast<double>(static_cast<float>(s)), 60.0)));
}

}  // namespace

// Minutes are not carried into hours: 4500 seconds reads 75:00, and 840 reads 14:00.
std::string MainScript::ToHourseMinutesSeconds(float seconds) {
    int minutes = 0, rest = 0;
    split(seconds, minutes, rest);
    return ToDualDigit(minutes) + ":" + ToDualDigit(rest);
}

std::string MainScript::ToMinutesSeconds(float seconds) {
    int minutes = 0, rest = 0;
    split(seconds, minutes, rest);
    std::string r = ToDualDigit(rest);
    // A full minute drops the seconds: 120 gives 02Minutes, while 90 gives 01Min, 30Sec. The test
    // is on the formatted text, so 120.9 also counts as full.
    if (r == "00") return ToDualDigit(minutes) + "Minutes";
    return ToDualDigit(minutes) + "Min, " + r + "Sec";
}

// ---- set-up ---------------------------------------------------------------------------------

void MainScript::awake() {
    wf::Log::info("Mainscript is" + std::to_string(wf::Prefs::getInt("UnlockedLevels")));
    // An opponent chosen on an earlier visit but never fought is free to be met again.
    OpponentKeys::clearPendingOpponent();
}

void MainScript::start() {
    // Clears the previous run's outcome; update() sets TimesUp to 2 when the clock runs out, and
    // that would otherwise survive into this run.
    for (const char* key : {"ThreeStars", "TwoStars", "OneStars", "TimesUp", "LevelSuccess"})
        wf::Prefs::setInt(key, 0);
    holdingreward = balance();
    if (Earning) Earning->text = " " + std::to_string(holdingreward);
    wf::Prefs::setInt("ToatlEarning", holdingreward);
    if (BlackBg) wf::Tween::fadeAlpha(*BlackBg, 0, 2, 0.5f);

    wf::Scene& scene = gameObject().scene();
    // Looked up before InitializeLevel(), which moves player to the start point and skips the move
    // when there is none.
    player = scene.findWithTag("Player");
    player1 = scene.findWithTag("Player1");
    if (!player) wf::Log::warning("MainScript: no object tagged Player");
    wf::Time::setTimeScale(1);
    StaticVariables::reset();
    checkScene();

    InitializeLevel();

    // A stage paid for on an earlier try of this mission stands at once and is not offered again.
    const bool paid = MissionTable::opensBuildDialogue(mission()) &&
                      wf::Prefs::getInt(PrefKeys::kPaidStage) == mission();
    // For a mission with a stage to offer, the objective waits until the dialogue is answered:
    // LaterButton() shows it at once, a build after 7 seconds through Invokeobjective().
    if (MissionTable::opensBuildDialogue(mission()) && !paid) {
        show(BuildFarmDialogue, true);
        show(Gameplaybuttons, false);
    } else {
        show(Objective, true);
    }

    if (wf::GameObject* cam = scene.find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("MainScript: no AudioScript on Main Camera");

    // Missions 1 and 2 set out no cats and restore no farm. Leaving here loses no paid stage,
    // since the first build belongs to mission 4.
    if (mission() < 3) return;
    for (auto& cat : countreyroosters) show(cat, true);
    // A defeated cat (its key holds the integer 1) cannot be challenged again, unless every cat
    // has been beaten: sixteen fight missions meet fifteen cats, and the last mission repeats,
    // so a finished career would otherwise leave nobody to fight and only the clock to lose to.
    int defeated = 0;
    // Counted before a cat is hidden, because the choice depends on the total: with 14 of 15
    // beaten one cat stays, with 15 beaten none is hidden.
    for (const Country* c : CountryTable::bySlotOrder())
        if (wf::Prefs::getInt(c->opponentKey) == 1) ++defeated;
    if (defeated < static_cast<int>(CountryTable::bySlotOrder().size())) {
        for (const Country* c : CountryTable::bySlotOrder())
            if (wf::Prefs::getInt(c->opponentKey) == 1)
                if (wf::GameObject* cat = item(countreyroosters, c->slot)) cat->setActive(false);
    } else {
        wf::Log::info("MainScript: every cat has been beaten, all of them may be met again");
    }
    // Must come before standPaidStage(): for mission 5 it shows marker 0, which the paid stage
    // then hides again. In the other order the marker would stand beside the finished part.
    restoreFarm();
    if (paid) standPaidStage();
}

// One line for each farm part, marker or cat the scene does not provide; the mission plays on
// without it.
void MainScript::checkScene() {
    auto check = [](const std::vector<wf::Ref<wf::GameObject>>& list, int count, const char* what) {
        for (int i = 0; i < count; ++i)
            if (!item(list, i))
                wf::Log::warning(std::string("MainScript: ") + what + " " + std::to_string(i) +
                                 " is missing");
    };
    check(constructionprocess, kFarmParts, "farm part");
    check(constructionechievement, kMarkers, "farm marker");
    // A slot filled with the wrong cat is reported as well, because hiding beaten cats goes by
    // slot and not by name.
    for (const Country* c : CountryTable::bySlotOrder()) {
        wf::GameObject* cat = item(countreyroosters, c->slot);
        if (!cat)
            wf::Log::warning("MainScript: the cat " + std::string(c->opponentKey) + " is missing");
        else if (cat->name() != c->opponentKey)
            wf::Log::warning("MainScript: the cat " + std::string(c->opponentKey) + " is named " +
                             cat->name());
    }
    for (const char* holder : {"strtcon", "strt2con", "strt3con", "strt4con"})
        if (!gameObject().scene().find(holder))
            wf::Log::warning(std::string("MainScript: no ") + holder + " in the scene");
}

void MainScript::InitializeLevel() {
    // Leaves at most one entry active: mission 5 shows Objectives[4] and switches off the rest.
    for (size_t i = 0; i < Objectives.size(); ++i)
        show(Objectives[i], mission() == static_cast<int>(i) + 1);

    MissionTable::Start s = MissionTable::start(mission());
    placeOn(static_cast<int>(s.list), s.item);

    std::string_view text = MissionTable::objectiveText(mission());
    // For an unknown mission the text is empty and there is no limit, so ObjText and targetTime
    // keep what they held.
    if (ObjText && !text.empty()) ObjText->text = std::string(text);
    if (auto limit = MissionTable::timeLimit(mission())) targetTime = *limit;
    timedOut_ = false;
    if (mission() == 1) show(character, true);
    if (mission() == 2) show(icons, true);
}

void MainScript::placeOn(int list, int index) {
    using L = MissionTable::StartList;
    const std::vector<wf::Ref<wf::GameObject>>* points = nullptr;
    switch (static_cast<L>(list)) {
        case L::None:
            return;
        case L::Position1:
            points = &Position1;
            break;
        case L::Positions2:
            points = &Positions2;
            break;
        case L::RandomPositions:
            points = &Positions;
            // Draws a new point on each call, so the index passed in does not matter for this
            // list.
            index = wf::Random::range(0, 4);
            break;
    }
    // points is set by each case that does not return; a new StartList value needs its own case,
    // as the pointer is dereferenced here.
    wf::GameObject* point = item(*points, index);
    if (!point) {
        wf::Log::warning("MainScript: no start point " + std::to_string(index) + " for mission " +
                         std::to_string(mission()));
        return;
    }
    if (!player) return;
    player->transform().setPosition(point->transform().position());
    player->transform().setRotation(point->transform().rotation());
}

void MainScript::restoreFarm() {
    for (int m : MissionTable::restoredMarkers(mission())) showMarker(m, true);
    for (int p : MissionTable::restoredParts(mission())) showPart(p);
}

// What the build of this mission's stage leaves standing, shown at once.
void MainScript::standPaidStage() {
    int m = mission();
    // Mission 4 has no Stage entry, so its delayed steps are called directly, which gives parts 8,
    // 12, 13 and 14 together.
    if (m == 4) {
        showPart(8);
        constructions();
        constructions1();
        Constructions2();
        return;
    }
    const MissionTable::Stage* stage = MissionTable::stage(m);
    if (!stage) return;
    for (const char* holder : {"strtcon", "strt2con", "strt3con", "strt4con"})
        hideDecoration(holder);
    if (stage->hiddenMarker >= 0) showMarker(stage->hiddenMarker, false);
    // Shows the part itself instead of calling the step by name; the table's part must therefore
    // match the one the step shows, such as 9 for Constructions5.
    showPart(stage->part);
}

void MainScript::showPart(int part) {
    if (wf::GameObject* o = item(constructionprocess, part)) o->setActive(true);
}

void MainScript::showMarker(int marker, bool shown) {
    if (wf::GameObject* o = item(constructionechievement, marker)) o->setActive(shown);
}

// ---- every frame ----------------------------------------------------------------------------

void MainScript::update() {
    if (Earning) Earning->text = " " + std::to_string(balance());

    bool adsReady = wf::adsdk::PlacementAdNetwork::instance().isInitialized();
    if (watchadd) {
        if (auto* pulse = watchadd->getComponent<wf::UIAnimation>()) pulse->setEnabled(adsReady);
        watchadd->setInteractable(adsReady);
    }

    // Repeated each frame, so the buttons stay hidden under the objective panel even when
    // LaterButton() has just shown both.
    if (shownNow(Objective)) show(Gameplaybuttons, false);

    // PauseScreen being active is what stops the countdown; the other dialogues do not affect this
    // test.
    if (!shownNow(PauseScreen)) targetTime -= wf::Time::deltaTime();
    if (TimeText) TimeText->text = ToHourseMinutesSeconds(targetTime);

    if (targetTime <= 0) {
        targetTime = 0;
        // Written again so that the text shows 00:00 and not a negative time.
        if (TimeText) TimeText->text = ToHourseMinutesSeconds(targetTime);
        // Requested once: the scene changes after this frame.
        if (!timedOut_) {
            timedOut_ = true;
            wf::Prefs::setInt("TimesUp", 2);
            gameObject().scene().engine().scenes().loadScene("GameOver");
        }
    }

    if (shownNow(buildfarmbaar) && BuildFarmFilling) {
        // Adds a hundredth per frame, so an empty bar fills in about 100 frames, independent of
        // the delayed build steps.
        BuildFarmFilling->setFillAmount(BuildFarmFilling->fillAmount() + 0.01f);
        if (BuildFarmFilling->fillAmount() >= 1) show(buildfarmbaar, false);
    }
}

// ---- buttons --------------------------------------------------------------------------------

void MainScript::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void MainScript::OkButton() {
    click();
    // Objective has to be hidden here too, or the next update() would hide the buttons again.
    show(Objective, false);
    show(Gameplaybuttons, true);
    wf::Time::setTimeScale(1);
}

// Help and objective share ObjText; InitializeLevel() writes the objective there when the scene
// starts.
void MainScript::QuestionMark() {
    show(qquestiondialogue, true);
    std::string_view help = MissionTable::helpText(mission());
    if (ObjText && !help.empty()) ObjText->text = std::string(help);
}

void MainScript::QuestionOkButton() {
    click();
    show(qquestiondialogue, false);
    wf::Time::setTimeScale(1);
}

void MainScript::PauseButton() {
    click();
    wf::Log::info("Pause1");
    show(Gameplaybuttons, false);
    show(PauseScreen, true);
}

void MainScript::resume() {
    click();
    wf::Time::setTimeScale(1);
    show(Gameplaybuttons, true);
    show(PauseScreen, false);
}

void MainScript::Settings() {
    click();
    show(settingsdialogue, true);
    show(Gameplaybuttons, false);
}

void MainScript::SettingsOkButton() {
    click();
    show(settingsdialogue, false);
    show(Gameplaybuttons, true);
}

void MainScript::QualityLow() {
    wf::QualitySettings::setLevel(2);
}
void MainScript::QualityMedium() {
    wf::QualitySettings::setLevel(3);
}
void MainScript::QualityHigh() {
    wf::QualitySettings::setLevel(4);
}

void MainScript::HomeButton() {
    click();
    gameObject().scene().engine().scenes().loadScene("MainMenu");
}

// Reloading runs start() again, so the clock and the start point are set anew, while coins and a
// paid stage remain in Prefs.
void MainScript::Restart() {
    click();
    auto& scenes = gameObject().scene().engine().scenes();
    scenes.loadScene(scenes.activeSceneBuildIndex());
}

void MainScript::nextlevel() {
    gameObject().scene().engine().scenes().loadScene("LevelSelection");
}

// Moves the player only; clock, panels and farm stay as they are. From mission 3 on the point is
// random.
void MainScript::Respawn() {
    MissionTable::Start s = MissionTable::respawn(mission());
    placeOn(static_cast<int>(s.list), s.item);
}

void MainScript::CarEnter() {
    if (Player::instance)
        Player::instance->CarMode1();
    else
        wf::Log::warning("MainScript: no player to put in the car");
}

void MainScript::CarExit() {
    if (PlayerCar::instance)
        PlayerCar::instance->carExit();
    else
        wf::Log::warning("MainScript: no car to leave");
}

void MainScript::SpendCoins() {
    // With fewer than 100 coins nothing is taken, so this subtraction cannot bring the balance
    // below zero.
    if (balance() >= 100) wf::Prefs::setInt("ToatlEarning", balance() - 100);
}

void MainScript::Coin() {
    if (_counter) _counter->Count(wf::Prefs::getInt("Bet") + 50);
}

void MainScript::WatchAd() {
    wf::Log::info("rewardedshow");
}

// ---- farm construction ----------------------------------------------------------------------

void MainScript::cameraToBuild(bool build) {
    if (!maincamera) return;
    // The two camera components take turns: flying over during a build, following the rest of the
    // time.
    if (auto* flyover = maincamera->getComponent<FarmFlyover>()) flyover->setEnabled(build);
    if (auto* follow = maincamera->getComponent<wf::FollowCamera>()) {
        follow->setEnabled(!build);
        if (!build) follow->snap();
    }
}

// Started when a build begins and stopped by its last step: Constructions2() in mission 4,
// stageStep() in the others.
void MainScript::crow(bool on) {
    if (!mAudioScript || !mAudioScript->RoostercrowClickSource) return;
    if (on)
        mAudioScript->RoostercrowClickSource->play();
    else
        mAudioScript->RoostercrowClickSource->stop();
}

// Only the holder's first child is switched off, so a second call for the same holder changes
// nothing.
void MainScript::hideDecoration(const char* holder) {
    wf::GameObject* o = gameObject().scene().find(holder);
    if (!o) return;  // reported once when the scene started
    if (wf::Transform* first = o->transform().child(0)) first->gameObject().setActive(false);
}

void MainScript::BildfarmButton() {
    click();
    int m = mission();
    // Null for mission 4 too, which is why that mission is tested separately; past the check
    // below, a null stage can only mean mission 4.
    const MissionTable::Stage* stage = MissionTable::stage(m);
    bool hasStage = stage || m == 4;
    if (!hasStage) {
        // Nothing is left to build here: close the dialogue without taking the price.
        LaterButton();
        return;
    }
    if (balance() < kBuildPrice) {
        // Refused below the price: the dialogue stays open and "Later" goes on without it.
        wf::Log::info("MainScript: the farm stage costs " + std::to_string(kBuildPrice) + " coins");
        return;
    }
    cameraToBuild(true);
    show(buildfarmbaar, true);

    if (m == 4) {
        showPart(8);
        crow(true);
        // Spreads the mission's parts out: 12 after 1.5 seconds, 13 after 3 and 14 after 5, with
        // part 8 already shown.
        invoke("constructions", 1.5f);
        invoke("constructions1", 3);
        invoke("Constructions2", 5);
    } else {
        crow(true);
        for (const char* holder : {"strtcon", "strt2con", "strt3con", "strt4con"})
            hideDecoration(holder);
        if (stage->hiddenMarker >= 0) showMarker(stage->hiddenMarker, false);
        invoke(stage->step, stage->delay);
    }

    show(BuildFarmDialogue, false);
    show(Gameplaybuttons, true);
    if (_counter) _counter->CountNegative(kBuildPrice);
    // A restart of this mission finds its own number here and stands the stage without offering it
    // for the price again.
    wf::Prefs::setInt(PrefKeys::kPaidStage, m);
    // Seven seconds leave room for the slowest step, the one at 5 seconds, before the camera goes
    // back to following.
    invoke("Invokeobjective", 7);
}

void MainScript::LaterButton() {
    click();
    show(BuildFarmDialogue, false);
    show(Gameplaybuttons, true);
    show(Objective, true);
}

void MainScript::Invokeobjective() {
    show(Objective, true);
    cameraToBuild(false);
}

void MainScript::constructions() {
    showPart(12);
    hideDecoration("strtcon");
}

void MainScript::constructions1() {
    showPart(13);
    hideDecoration("strt2con");
}

void MainScript::Constructions2() {
    showPart(14);
    hideDecoration("strt3con");
    hideDecoration("strt4con");
    crow(false);
}

// Ends a single-step build: the part appears and the crowing started by BildfarmButton() stops.
void MainScript::stageStep(int part) {
    showPart(part);
    crow(false);
}

void MainScript::Constructions3() {
    stageStep(0);
}
void MainScript::Constructions4() {
    stageStep(1);
}
void MainScript::Constructions5() {
    stageStep(9);
}
void MainScript::Constructions6() {
    stageStep(2);
}
void MainScript::Constructions7() {
    stageStep(10);
}
void MainScript::Constructions8() {
    stageStep(3);
}
void MainScript::Constructions9() {
    stageStep(11);
}
void MainScript::Constructions10() {
    stageStep(4);
}
void MainScript::Constructions11() {
    stageStep(5);
}
void MainScript::Constructions12() {
    stageStep(6);
}
void MainScript::Constructions13() {
    stageStep(7);
}
