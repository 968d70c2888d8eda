/*
 * Gives fixed text for advert kinds and application states; a kind outside the enum reads
 * "Unknown", and a state other than Foreground reads "Background".
 */
#include "platform/adsdk/AdTypes.h"

namespace wf::adsdk {

const char* toString(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::AppOpen:
            return "AppOpen";
    }
    return "Unknown";
}

const char* toString(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace wf::adsdk
