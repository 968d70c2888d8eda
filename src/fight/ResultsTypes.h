#pragma once

// Registers the results screen's component types.
void registerResultsTypes();
