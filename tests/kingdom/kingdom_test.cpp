// The kingdom service answers for the hero in play as the camera rig follows him, and goes
// quiet once the rig is gone.
#include "kingdom/kingdom.h"

#include <gtest/gtest.h>

#include "hero/cameramovement.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "support/scenario.h"

using namespace ch;

// Three things can silence the service here: no rig, a destroyed target and a destroyed rig. Each
// null answer is set up so that just one of them holds.
TEST(KingdomService, TheHeroInPlayIsTheOneTheRigFollowsUntilTheRigIsGone) {
  auto runtime = ch::test::makeRuntime({});
  Scene scene(1, runtime);
  EXPECT_EQ(Kingdom::heroIn(scene), nullptr) << "no rig, no hero";
  SceneObject* onFoot = scene.createObject("Player");
  SceneObject* mounted = scene.createObject("Horse");
  Camera* cam = ch::test::addMainCamera(scene, Vec3(0.f, 10.f, -10.f));
  auto* rig = cam->object().addComponent<cameramovement>();
  rig->target = onFoot;
  scene.step(1.0 / 60);
  EXPECT_EQ(Kingdom::of(scene).rig(), rig);
  EXPECT_EQ(Kingdom::heroIn(scene), onFoot);

  rig->target = mounted;
  EXPECT_EQ(Kingdom::heroIn(scene), mounted) << "asked, not remembered: a swap shows at once";
  // The rig's target is left set to the destroyed object and no step follows, so the service has
  // to notice the removal when it is asked.
  scene.destroyObject(*mounted);
  EXPECT_EQ(Kingdom::heroIn(scene), nullptr) << "a hero body removed is no hero";

  // A living target goes back in first, so the null below can only come from the missing rig.
  rig->target = onFoot;
  scene.destroyObject(cam->object());
  scene.step(1.0 / 60);
  EXPECT_EQ(Kingdom::of(scene).rig(), nullptr);
  EXPECT_EQ(Kingdom::heroIn(scene), nullptr);
}
