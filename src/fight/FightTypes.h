#pragma once

// Registers the fight scene's component types and animation behaviours (idempotent).
void registerFightTypes();
