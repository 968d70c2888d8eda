#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Button;
class Image;
class Text;
}  // namespace wf
class AudioScript;
class Counter;

// The farm scene's controller on "Main Camera": sets each mission up from LevelCounter (start
// point, objective, time limit, the cats that can be met and the farm built so far), counts the
// time down, keeps the coin display current, builds the farm stage by stage and serves the
// scene's buttons.
class MainScript : public wf::Component {
public:
    static constexpr int kCats = 15;
    static constexpr int kFarmParts = 15;
    static constexpr int kMarkers = 8;
    static constexpr int kBuildPrice = 500;

    // Seconds left in the current mission; outlives the scene.
    static float targetTime;

    std::vector<wf::Ref<wf::GameObject>> Positions;
    std::vector<wf::Ref<wf::GameObject>> Position1;
    std::vector<wf::Ref<wf::GameObject>> Positions2;
    std::vector<wf::Ref<wf::GameObject>> Objectives;
    std::vector<wf::Ref<wf::GameObject>> countreyroosters;         // by opponent slot
    std::vector<wf::Ref<wf::GameObject>> constructionechievement;  // the next sites' markers
    std::vector<wf::Ref<wf::GameObject>> constructionprocess;      // the farm parts
    wf::Ref<wf::GameObject> PauseScreen;
    wf::Ref<wf::GameObject> Objective;
    wf::Ref<wf::GameObject> qquestiondialogue;
    wf::Ref<wf::GameObject> settingsdialogue;
    wf::Ref<wf::GameObject> spinthewheel;
    wf::Ref<wf::GameObject> icons;
    wf::Ref<wf::GameObject> BuildFarmDialogue;
    wf::Ref<wf::GameObject> buildfarmbaar;
    wf::Ref<wf::GameObject> Gameplaybuttons;
    wf::Ref<wf::GameObject> character;
    wf::Ref<wf::Text> TimeText;
    wf::Ref<wf::GameObject> maincamera;
    wf::Ref<wf::Text> ObjText;
    wf::Ref<wf::Image> BlackBg;
    wf::Ref<wf::Button> watchadd;
    wf::Ref<wf::Text> Earning;
    wf::Ref<Counter> _counter;
    wf::Ref<wf::Image> BuildFarmFilling;
    wf::Ref<wf::GameObject> player;
    wf::Ref<wf::GameObject> player1;
    wf::Ref<AudioScript> mAudioScript;
    int holdingreward = 0;

    void awake() override;
    void start() override;
    void update() override;

    void InitializeLevel();
    void Invokeobjective();

    void OkButton();
    void QuestionMark();
    void QuestionOkButton();
    void PauseButton();
    void resume();
    void Settings();
    void SettingsOkButton();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();
    void HomeButton();
    void Restart();
    void nextlevel();
    void Respawn();
    void CarEnter();
    void CarExit();
    void SpendCoins();
    void Coin();
    void WatchAd();
    void BildfarmButton();
    // Closes the build dialogue without building (the dialogue's second button).
    void LaterButton();
    void soundsonoff() {}
    void WatchAds() {}
    void changeSky() {}
    void ObjectivefailFun() {}

    // The delayed steps of a build.
    void constructions();
    void constructions1();
    void Constructions2();
    void Constructions3();
    void Constructions4();
    void Constructions5();
    void Constructions6();
    void Constructions7();
    void Constructions8();
    void Constructions9();
    void Constructions10();
    void Constructions11();
    void Constructions12();
    void Constructions13();

    static std::string ToDualDigit(int value);
    static std::string ToHourseMinutesSeconds(float seconds);
    static std::string ToMinutesSeconds(float seconds);

    static void describe(wf::TypeBuilder<MainScript>& t);

private:
    void click();
    void checkScene();
    void placeOn(int list, int item);
    void restoreFarm();
    void standPaidStage();
    void showPart(int part);
    void showMarker(int marker, bool shown);
    void hideDecoration(const char* holder);
    void crow(bool on);
    void stageStep(int part);
    void cameraToBuild(bool build);

    bool timedOut_ = false;
};
