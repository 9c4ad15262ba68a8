/*
 * Adds a coin to the store per call and has the HUD counter, found once under the main camera,
 * show it.
 */
#include "economy/mine.h"

#include "economy/resources.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "progress/saturating.h"

CH_REGISTER_COMPONENT(mine) { t.method("addcoin", &mine::addcoin); }

void mine::start() {
  ch::Camera* cam = scene().mainCamera();
  resources = cam ? cam->object().getComponentInChildren<::resources>(true) : nullptr;
}

void mine::addcoin() {
  // A fresh load keeps coins that other components saved since the last call.
  levelLoader.LoadCoin();
  levelLoader.coin = saturatingAdd(levelLoader.coin, 1);
  levelLoader.SaveCoin();
  if (resources) resources->updatecoin();
}
