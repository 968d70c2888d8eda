#pragma once
#include "platform/objects/Component.h"

// The scene type "ads": a marker component with no behaviour that scenes carry on their advert
// objects. Its header is not named ads.h because beside Ads.h a case-insensitive file system
// would keep only one of the two.
class ads : public wf::Component {};
