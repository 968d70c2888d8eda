#pragma once

// Registers the advertising component types (continue offer, in-house advert, marker).
void registerAdsTypes();
