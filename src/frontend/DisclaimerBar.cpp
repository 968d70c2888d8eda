/*
 * Start_Disclaimer waits, then StartLoading sets barset repeating until the bar is full and the
 * next scene is loaded. The routine and the repeating call are started by name, so the strings
 * used here and in derived classes have to match those in describe().
 */
#include "frontend/DisclaimerBar.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

void DisclaimerBar::describe(wf::TypeBuilder<DisclaimerBar>& t) {
    t.field("FillBar", &DisclaimerBar::FillBar)
        .op("StartLoading", &DisclaimerBar::StartLoading)
        .op("barset", &DisclaimerBar::barset)
        .routine("Start_Disclaimer", &DisclaimerBar::Start_Disclaimer);
}

wf::Routine DisclaimerBar::Start_Disclaimer() {
    wf::Log::info("AssetsLoadingScript_Start_Disclamer");
    co_await wf::waitSeconds(kPauseSeconds);
    StartLoading();
}

void DisclaimerBar::StartLoading() {
    invokeRepeating("barset", kStep, kStep);
}

void DisclaimerBar::barset() {
    if (!FillBar) {
        wf::Log::warning("DisclaimerBar on '" + name() + "' has no bar to fill");
        return;
    }
    // A step of 0.005 fills an empty bar in about 200 calls, nominally one second after the
    // four-second pause.
    FillBar->setFillAmount(FillBar->fillAmount() + kStep);
    if (FillBar->fillAmount() < 1.0f) return;
    // Full: the scene is asked for once, whatever calls are still due before it changes.
    cancelInvoke("barset");
    wf::Log::info("Main_Menu_scene_Loading_from_TapToPlay");
    gameObject().scene().engine().scenes().loadScene("StartScene");
}
