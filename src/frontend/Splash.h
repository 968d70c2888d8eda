#pragma once
#include "frontend/DisclaimerBar.h"

namespace wf {
class GameObject;
}  // namespace wf

// The boot screen for devices that must be online: it waits for a connection, showing the
// no-internet dialogue meanwhile, then runs the disclaimer pause and the bar once.
class Splash : public DisclaimerBar {
public:
    wf::Ref<wf::GameObject> ad;  // a sponsored app's advert
    wf::Ref<wf::GameObject> nointernetdialogue;

    void fixedUpdate() override;

    void LoadLevel();
    void Link();
    void CloseButton();
    void QuitButton();

    static void describe(wf::TypeBuilder<Splash>& t);

private:
    bool started_ = false;
};
