#include "enemies/mage.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(mage) { t.method("followpl", &mage::followpl); }

void mage::followpl() { following = true; }
