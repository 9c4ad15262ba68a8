/*
 * Leaves the mage idle until followpl() sets folpl, then moves it after the hero frame by frame.
 * Each frame way_ is shown the hero's position and asked for a place to go, and its answer drives
 * both the agent and the "run" animation. A saved rescue is checked on activation.
 */
#include "enemies/mage.h"

#include "kingdom/kingdom.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_effect.h"
#include "platform/nav/nav_agent.h"

CH_REGISTER_COMPONENT(mage) {
  t.field("magicvfx", &mage::magicvfx);
  t.field("enemies", &mage::enemies);
  t.method("followpl", &mage::followpl);
  t.method("magic", &mage::magic);
}

void mage::start() {
  animator = object().getComponentInChildren<ch::Animator>(true);
  agent = object().getComponent<ch::NavAgent>();
}

void mage::onActivation() {
  levelLoader.Loadmage();
  if (levelLoader.mage != 1) return;
  // Rescued in an earlier game: neither the mage nor its captors come back.
  object().setActive(false);
  if (enemies) enemies->setActive(false);
}

ch::SceneObject* mage::hero() const { return Kingdom::heroIn(scene()); }

void mage::followpl() {
  ch::SceneObject* h = hero();
  if (agent && h) {
    agent->setDestination(h->position());
    agent->setStopped(false);
  }
  // Set even when no hero or agent was found, so frameStep() can take up the following once both
  // exist.
  folpl = true;
  if (animator) animator->setBool("run", true);
}

void mage::magic() {
  if (magicvfx) magicvfx->play();
  ch::playSound(*this, "spell");
}

void mage::frameStep() {
  if (!folpl) return;
  ch::SceneObject* h = hero();
  if (!h) return;
  if (!agent) return;
  // As the soldiers do (giveway.h): a place a little way from him, out of his way.
  way_.setRightHanded(id() % 2 == 0);
  way_.watch(h->position(), scene().deltaTime());
  const auto to = way_.follow(object().position(), agent->radius, stopDistance);
  // An empty answer means there is nowhere to go now: the agent stops and "run" goes off together.
  agent->setStopped(!to);
  if (to) agent->setDestination(*to);
  if (animator) animator->setBool("run", to.has_value());
}
