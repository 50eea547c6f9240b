#pragma once
// The advert objects the scenes hold, built in code.
#include "platform/core/Runtime.h"

class adManager;
class Ads_withDelay;

namespace ads {

struct AdsObjects {
    adManager* manager = nullptr;
    Ads_withDelay* countdown = nullptr;
};

// For the "Main" scene: the ad manager on its own root object "adManager" (it keeps itself across
// scene loads), and under `canvas` the hidden countdown panel "Ads_withDelay" with its label
// "_IntructionText". Call it after the rest of the canvas is built so the panel draws on top.
// Unit identifiers follow the Settings service (test ones by default). Registers the templates too.
AdsObjects buildAdsObjects(tb::Runtime& rt, tb::GameObject& canvas);

// The object template "Ads_Mediator": the mediator with its prompts canvas and hidden panels,
// among them the in-house advert. Registering twice is harmless.
void registerAdsTemplates(tb::Runtime& rt);

}  // namespace ads
