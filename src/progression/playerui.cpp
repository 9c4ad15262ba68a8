#include "progression/playerui.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(playerUI) {
  t.field("horsebtn", &playerUI::horsebtn);
  t.field("footbtn", &playerUI::footbtn);
  t.field("cast1", &playerUI::cast1);
  t.method("dmghp", &playerUI::dmghp);
}

void playerUI::dmghp() {}
