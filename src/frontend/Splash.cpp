/*
 * Holds the boot screen until the device is online, then starts the disclaimer routine by name,
 * once. fixedUpdate() polls the connection and started_ guards the single start, while the other
 * methods answer the screen's buttons or load the title scene.
 */
#include "frontend/Splash.h"

#include "frontend/LinkSettings.h"
#include "platform/application/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"

void Splash::describe(wf::TypeBuilder<Splash>& t) {
    t.field("ad", &Splash::ad)
        .field("nointernetdialogue", &Splash::nointernetdialogue)
        .op("LoadLevel", &Splash::LoadLevel)
        .op("Link", &Splash::Link)
        .op("CloseButton", &Splash::CloseButton)
        .op("QuitButton", &Splash::QuitButton);
}

void Splash::fixedUpdate() {
    // Tested before started_, so a connection lost later brings the dialogue back; the routine
    // already running is not stopped here.
    if (wf::Application::internetReachability() == wf::NetworkReachability::NotReachable) {
        if (nointernetdialogue) nointernetdialogue->setActive(true);
        wf::Log::error("Error. Check internet connection!");
        return;
    }
    if (nointernetdialogue) nointernetdialogue->setActive(false);
    if (started_) return;
    // Without this flag each online fixed step would start the routine again.
    started_ = true;
    startRoutine("Start_Disclaimer");
}

void Splash::LoadLevel() {
    gameObject().scene().engine().scenes().loadScene("StartScene");
    cancelInvoke();
    wf::Log::info("loaded");
}

void Splash::Link() {
    LinkSettings::open(LinkSettings::Page::Sponsor);
}

void Splash::CloseButton() {
    if (ad) ad->setActive(false);
}

void Splash::QuitButton() {
    wf::Application::quit();
}
