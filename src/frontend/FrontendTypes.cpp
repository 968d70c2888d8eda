/*
 * Enters the front end's components in the global type registry under string names; two of the
 * entries also pass DisclaimerBar as a second template argument.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/AssetsLoadingScript.h"
#include "frontend/AudioScript.h"
#include "frontend/CoinBurst.h"
#include "frontend/Counter.h"
#include "frontend/DisclaimerBar.h"
#include "frontend/FillingBaar.h"
#include "frontend/MainMenu.h"
#include "frontend/OnOff.h"
#include "frontend/Splash.h"
#include "frontend/TitleScreen.h"
#include "frontend/Typingtext.h"
#include "platform/reflection/TypeRegistry.h"

void registerFrontendTypes() {
    auto& r = wf::TypeRegistry::global();
    r.add<AudioScript>("AudioScript");
    r.add<Counter>("Counter");
    r.add<CoinBurst>("CoinBurst");
    r.add<DisclaimerBar>("DisclaimerBar");
    // The two entries that name DisclaimerBar, the class Splash derives from, come after
    // DisclaimerBar's own entry.
    r.add<AssetsLoadingScript, DisclaimerBar>("AssetsLoadingScript");
    r.add<Splash, DisclaimerBar>("Splash");
    r.add<FillingBaar>("FillingBaar");
    r.add<Typingtext>("Typingtext");
    r.add<MainMenu>("MainMenu");
    r.add<OnOff>("OnOff");
    r.add<TitleScreen>("TitleScreen");
}
