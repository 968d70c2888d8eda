#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

class AudioScript;

namespace wf {
class GameObject;
class Text;
}  // namespace wf

// The menu: picks the level the next play starts at, asks for the privacy acceptance on the
// first run, starts a new or continued career or the fight-only mode, switches the sound off
// and on, opens the outside pages and shows the coins.
class MainMenu : public wf::Component {
public:
    std::string PlayNextScene;   // the career's scene
    std::string PlayNextScene1;  // the fight-only mode's scene
    wf::Ref<wf::GameObject> MusicOnButton;
    wf::Ref<wf::GameObject> MusicOffButton;
    wf::Ref<wf::GameObject> LoadingImg;
    wf::Ref<wf::GameObject> privacydiag;
    wf::Ref<wf::GameObject> NewGameDialogue;
    wf::Ref<wf::GameObject> camera;  // carries the audio listener
    wf::Ref<wf::Text> totalEarningTxt;
    wf::Ref<AudioScript> mAudioScript;  // from "Main Camera" when the scene starts

    void start() override;
    void update() override;

    void PlayButton();
    void PlayYesButton(std::string scene);  // the scene names are the fields', not the buttons'
    void PlayNoButton();
    void LoadGame(std::string scene);
    void playfighting1(std::string scene);
    void shopcharacter(std::string scene);
    void startScene();
    void Accept();
    void Privacy_Policy_Pressed();
    void facebook();
    void RateUsButton();
    void SponsorApps();
    void MusicOn();
    void MusicOff();
    void WatchAd();

    static void describe(wf::TypeBuilder<MainMenu>& t);

private:
    void click();
    // Starts the background load; false (and nothing shown) when the scene is not built.
    bool loadInBackground(const std::string& scene);
    void listen(bool on);
};
