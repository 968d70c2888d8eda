/*
 * Starts the title's music and leads on to the menu. start() looks up the AudioScript that Play()
 * later uses for its click.
 */
#include "frontend/TitleScreen.h"

#include "frontend/AudioScript.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"

void TitleScreen::describe(wf::TypeBuilder<TitleScreen>& t) {
    t.field("loading", &TitleScreen::loading).op("Play", &TitleScreen::Play);
}

void TitleScreen::start() {
    wf::Time::setTimeScale(1);  // reached from a paused fight, too
    // If the camera or its AudioScript is missing, the title stays silent and Play() still works.
    if (wf::GameObject* cam = gameObject().scene().find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("TitleScreen: no AudioScript on 'Main Camera'");
}

void TitleScreen::Play() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
    // The load is asked for first, so a refused load does not leave the loading object covering
    // the title.
    if (gameObject().scene().engine().scenes().loadScene("MainMenu") && loading)
        loading->setActive(true);
}
