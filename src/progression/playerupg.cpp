#include "progression/playerupg.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(playerUpg) {
  t.field("upgrade", &playerUpg::upgrade);
  t.method("decbow", &playerUpg::decbow);
}

void playerUpg::decbow() { ++boltsUsed; }
