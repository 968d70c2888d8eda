/*
 * Builds six audio sources on its own object in awake, then starts and stops them through
 * operations registered by name. The sound operations rely on the pointers awake fills, so awake
 * has to run before them. Music and the button click consult StaticVariables::soundsEnabled, while
 * the horn and the crows do not.
 */
#include "frontend/AudioScript.h"

#include "core/StaticVariables.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"

void AudioScript::describe(wf::TypeBuilder<AudioScript>& t) {
    t.field("bgMusic", &AudioScript::bgMusic)
        .field("bgMusic1", &AudioScript::bgMusic1)
        .field("buttonClick", &AudioScript::buttonClick)
        .field("horn", &AudioScript::horn)
        .field("Roostercrow", &AudioScript::Roostercrow)
        .field("RoosterCrow1", &AudioScript::RoosterCrow1)
        .op("playMusic", &AudioScript::playMusic)
        .op("playMusic1", &AudioScript::playMusic1)
        .op("playButtonClickSound", &AudioScript::playButtonClickSound)
        .op("playHornClickSound", &AudioScript::playHornClickSound)
        .op("pStopHornClickSound", &AudioScript::pStopHornClickSound)
        .op("RoosterCrowOnWin", &AudioScript::RoosterCrowOnWin)
        .op("RoosterCrowOnWin1", &AudioScript::RoosterCrowOnWin1)
        .op("RoosterCrowOffWin", &AudioScript::RoosterCrowOffWin)
        .op("CharacterSelection", &AudioScript::CharacterSelection);
}

// The returned pointer is a plain one: the source is a component of this object, not something the
// caller owns.
wf::AudioSource* AudioScript::makeSource(const std::shared_ptr<wf::AudioClip>& clip, bool loop,
                                         bool playOnAwake, float volume) {
    // Configured after it is added: its own start-up has passed, so nothing plays by itself.
    auto* s = gameObject().addComponent<wf::AudioSource>();
    s->setClip(clip);
    s->setLoop(loop);
    s->playOnAwake = playOnAwake;
    s->setVolume(volume);
    return s;
}

// Both music sources and the Roostercrow source loop, so they sound until stopped; the click and
// the RoosterCrow1 source play once per call.
void AudioScript::awake() {
    bgMusicAudioSource = makeSource(bgMusic, true, true, 0.8f);
    bgMusicAudioSource1 = makeSource(bgMusic1, true, true, 0.7f);
    buttonClickSource = makeSource(buttonClick, false, false, 1.0f);
    HornClickSource = makeSource(horn, false, false, 1.0f);
    RoostercrowClickSource = makeSource(Roostercrow, true, false, 1.0f);
    RoosterCrowClcikSource = makeSource(RoosterCrow1, false, false, 1.0f);
}

// Code -1 starts the source only while sounds are enabled, and -2 stops it only while they are
// disabled. The setting therefore has to be changed before the call: -2 with sounds still enabled
// does nothing, as does any other code.
void AudioScript::music(wf::AudioSource* source, int code) {
    if (StaticVariables::soundsEnabled) {
        if (code == -1) source->play();
    } else if (code == -2) {
        source->stop();
    }
}

void AudioScript::playMusic(int code) {
    music(bgMusicAudioSource, code);
}

void AudioScript::playMusic1(int code) {
    music(bgMusicAudioSource1, code);
}

void AudioScript::playButtonClickSound() {
    if (StaticVariables::soundsEnabled) buttonClickSource->play();
}

// The source is made without looping and switched to it here, so the horn sounds until
// pStopHornClickSound. The loop flag stays set after that stop.
void AudioScript::playHornClickSound() {
    HornClickSource->play();
    HornClickSource->setLoop(true);
}

void AudioScript::pStopHornClickSound() {
    HornClickSource->stop();
}

void AudioScript::RoosterCrowOnWin() {
    RoostercrowClickSource->play();
}

void AudioScript::RoosterCrowOnWin1() {
    RoosterCrowClcikSource->play();
}

void AudioScript::RoosterCrowOffWin() {
    RoostercrowClickSource->stop();
}

void AudioScript::CharacterSelection() {
    wf::Engine::current().scenes().loadSceneAsync("CharacterSelection");
}
