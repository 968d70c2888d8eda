#pragma once

// Registers the farm mission mode's components.
void registerFarmTypes();
