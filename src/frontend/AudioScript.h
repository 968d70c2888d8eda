#pragma once
#include <memory>

#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {
class AudioSource;
struct AudioClip;
}  // namespace wf

// The per-scene sound box on "Main Camera": one audio source per sound, made when the
// component is created, and the named operations the screens' buttons call.
class AudioScript : public wf::Component {
public:
    // Clips set in the scene file.
    std::shared_ptr<wf::AudioClip> bgMusic;
    std::shared_ptr<wf::AudioClip> bgMusic1;
    std::shared_ptr<wf::AudioClip> buttonClick;
    std::shared_ptr<wf::AudioClip> horn;
    std::shared_ptr<wf::AudioClip> Roostercrow;
    std::shared_ptr<wf::AudioClip> RoosterCrow1;

    // Made when the component is created, in this order.
    wf::AudioSource* bgMusicAudioSource = nullptr;
    wf::AudioSource* bgMusicAudioSource1 = nullptr;
    wf::AudioSource* buttonClickSource = nullptr;
    wf::AudioSource* HornClickSource = nullptr;
    wf::AudioSource* RoostercrowClickSource = nullptr;
    wf::AudioSource* RoosterCrowClcikSource = nullptr;

    void awake() override;

    void playMusic(int code);
    void playMusic1(int code);
    void playButtonClickSound();
    void playHornClickSound();
    void pStopHornClickSound();
    void RoosterCrowOnWin();
    void RoosterCrowOnWin1();
    void RoosterCrowOffWin();
    void CharacterSelection();

    static void describe(wf::TypeBuilder<AudioScript>& t);

private:
    wf::AudioSource* makeSource(const std::shared_ptr<wf::AudioClip>& clip, bool loop,
                                bool playOnAwake, float volume);
    static void music(wf::AudioSource* source, int code);
};
