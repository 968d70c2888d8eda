/*
 * Each frame switches winter on and spring off, or the reverse, by seasonState. start() sets it
 * from startInWinter and released keys change it; with both released in one frame, spring wins.
 */
#include "fight/Controller.h"

#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

void Controller::describe(wf::TypeBuilder<Controller>& t) {
    t.field("spring", &Controller::spring)
        .field("winter", &Controller::winter)
        .field("seasonState", &Controller::seasonState)
        .field("startInWinter", &Controller::startInWinter);
}

void Controller::start() {
    seasonState = startInWinter;
}

void Controller::update() {
    if (wf::Input::getKeyUp("e")) seasonState = true;
    if (wf::Input::getKeyUp("q")) seasonState = false;
    if (winter) winter->setActive(seasonState);
    if (spring) spring->setActive(!seasonState);
}
