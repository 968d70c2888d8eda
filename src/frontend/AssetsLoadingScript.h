#pragma once
#include "frontend/DisclaimerBar.h"

// The boot screen the desktop game starts with: the disclaimer pause and the bar, with no
// internet check (a desktop has no reason to refuse play offline).
class AssetsLoadingScript : public DisclaimerBar {
public:
    void start() override;
    // Starts the pause and the bar from the beginning again.
    void StartDisclaimer();

    static void describe(wf::TypeBuilder<AssetsLoadingScript>& t);
};
