#include "enemies/outpost.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(outpost) { t.field("dmg", &outpost::dmg); }
