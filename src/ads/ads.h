#pragma once
#include "platform/objects/Component.h"

// A marker component with no behaviour; scenes carry it on their advert objects.
class ads : public wf::Component {};
