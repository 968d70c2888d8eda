#pragma once

// Registers the front end's component types (sound box, counters, menus).
void registerFrontendTypes();
