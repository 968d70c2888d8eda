#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

class AudioScript;
class Counter;

namespace wf {
class Button;
class GameObject;
class Text;
class UIAnimation;
}  // namespace wf

// The results screen ("GameOver"). When the scene starts it reads the outcome of the last fight
// or mission level from the store: a win plays a crow, shows the level's achievement, counts
// the reward onto the balance and advances the level counters of the current mode; a loss
// grows the failure panel of the mode. Its buttons lead on to the next scene.
class GameOverScript : public wf::Component {
public:
    wf::Ref<Counter> _counter;
    wf::Ref<wf::GameObject> LevelSuccess;   // career mode
    wf::Ref<wf::GameObject> LevelSuccess1;  // fight-only mode
    wf::Ref<wf::GameObject> LevelFail;
    wf::Ref<wf::GameObject> LevelFail1;
    wf::Ref<wf::GameObject> achievement;  // the banner
    wf::Ref<wf::Text> Achievement;        // its text
    std::vector<std::string> achievementstring;
    wf::Ref<wf::Text> Earning;
    wf::Ref<wf::Button> watchad;
    wf::Ref<wf::GameObject> loading;
    // The reward in big letters ("+700 coins"), popped in once the success panel has grown.
    wf::Ref<wf::Text> reward;
    // Taken from "Main Camera" when the scene starts.
    wf::Ref<AudioScript> mAudioScript;

    // The screen created last; reads as null once it is gone.
    static wf::Ref<GameOverScript> instance;

    void awake() override;
    void start() override;
    void update() override;

    void Restart();
    void Next();
    void Restart1();
    void NextStartScene();
    void HomeButton();
    void WatchAd();

    static void describe(wf::TypeBuilder<GameOverScript>& t);

    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kPopSeconds = 0.3f;  // the reward, after the panel

private:
    void outcome();
    void showAchievement(int levelCounter);
    void showReward(int coins);
    void grow(const wf::Ref<wf::GameObject>& panel);
    void leaveTo(const char* scene);
    void click();
};
