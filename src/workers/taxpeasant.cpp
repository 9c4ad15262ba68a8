#include "workers/taxpeasant.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(TaxPeasant) {
  t.field("player", &TaxPeasant::player);
  t.method("damage", &TaxPeasant::damage);
}

void TaxPeasant::damage() {}
