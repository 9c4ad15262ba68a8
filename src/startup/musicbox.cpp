/*
 * Switches the music between two tracks by how long ago an enemy was near the hero. Each frame
 * advances two real-time counters; at most twice a second the tagged enemies are searched, and a
 * find sets the time since the last one to zero. A track is asked for only when the fight state
 * flips.
 */
#include "startup/musicbox.h"

#include "combat/combattags.h"
#include "kingdom/kingdom.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_service.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"

CH_REGISTER_COMPONENT(musicbox) {
  t.field("calm", &musicbox::calm);
  t.field("battle", &musicbox::battle);
  t.field("battleRadius", &musicbox::battleRadius, ch::atLeast(0));
  t.field("calmAfter", &musicbox::calmAfter, ch::atLeast(0));
  t.field("fade", &musicbox::fade, ch::atLeast(0));
}

namespace {
constexpr float kLookEvery = 0.5f;  // seconds between looks for enemies
}

void musicbox::start() {
  // Checked now, so a wrong name stops the start rather than the first fight.
  auto& sound = scene().system<ch::AudioSystem>().service();
  sound.definition(calm);
  sound.definition(battle);
  sound.playMusic(calm, fade);
}

bool musicbox::enemyNear() const {
  ch::SceneObject* body = Kingdom::heroIn(scene());
  if (!body) return false;
  const ch::Vec3 hero = body->position();
  for (const char* tag : {combattags::Enemy, combattags::machineE})
    for (ch::SceneObject* e : scene().objectsTagged(tag))
      if (e->activeInHierarchy() && ch::distance(e->position(), hero) <= battleRadius) return true;
  return false;
}

void musicbox::frameStep() {
  // Real time: the music goes on while the game is paused.
  const float dt = scene().unscaledDeltaTime();
  sinceEnemy_ += dt;
  nextLook_ -= dt;
  if (nextLook_ > 0.f) return;
  nextLook_ = kLookEvery;
  if (enemyNear()) sinceEnemy_ = 0.f;
  // The huge starting value of sinceEnemy_ makes a scene begin calm. With calmAfter at 0 a fight
  // never starts, as 0 < 0 is false.
  const bool fight = sinceEnemy_ < calmAfter;
  if (fight == fighting_) return;
  fighting_ = fight;
  scene().system<ch::AudioSystem>().service().playMusic(fighting_ ? battle : calm, fade);
}
