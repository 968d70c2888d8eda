/*
 * Gives the shared values their starting state; selectedRooster and soundsEnabled also keep their
 * values through reset.
 */
#include "core/StaticVariables.h"

int StaticVariables::LevelCounter = 1;
bool StaticVariables::islevellocked = false;
int StaticVariables::selectedRooster = 0;
int StaticVariables::soldierscount = 0;
bool StaticVariables::enemy1attack = false;
bool StaticVariables::soundsEnabled = true;

void StaticVariables::reset() {
    soldierscount = 0;
    enemy1attack = false;
}
