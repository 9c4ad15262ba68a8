/*
 * Adds one wood to the saved count and keeps the object's rotation for putting back later.
 */
#include "economy/wood.h"

#include "economy/resources.h"
#include "platform/core/fields.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(wood) {
  t.field("player", &wood::player);
  t.method("explosion", &wood::explosion);
  t.method("absorb", &wood::absorb);
}

void wood::addUnit() {
  // Loading first makes the increment build on the stored count.
  levelLoader.LoadWood();
  levelLoader.wood = saturatingAdd(levelLoader.wood, 1);
  levelLoader.SaveWood();
  if (resources) resources->updatewood();
}

void wood::rememberRotation() { frot = object().localRotation(); }
void wood::restoreRotation() { object().setLocalRotation(frot); }
