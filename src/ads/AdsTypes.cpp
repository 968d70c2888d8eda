/*
 * Adds five component types to the global type registry, each under its exact class name; "Ads"
 * and "ads" differ only in case.
 */
#include "ads/AdsTypes.h"

#include "ads/AdMob.h"
#include "ads/Ads.h"
#include "ads/AdsInitializer.h"
#include "ads/AdsMarker.h"
#include "ads/InHouseFullAdSetter.h"
#include "platform/reflection/TypeRegistry.h"

void registerAdsTypes() {
    wf::TypeRegistry& r = wf::TypeRegistry::global();
    r.add<Ads>("Ads");
    r.add<InHouseFullAdSetter>("InHouseFullAdSetter");
    r.add<ads>("ads");
    r.add<AdMob>("AdMob");
    r.add<AdsInitializer>("AdsInitializer");
}
