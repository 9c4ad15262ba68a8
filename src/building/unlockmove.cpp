/*
 * Keeps a set of tokens circling from a source to a pad while the component is active. Activation
 * notes the tokens' places, hides them and starts the release, which starts one MoveCoin per
 * token. MoveCoin and MoveCoin1 then start each other in turn, so the loop has no exit of its own:
 * it runs until deactivation, which also puts the tokens back.
 */
#include "building/unlockmove.h"

#include "game_rules.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"

using ch::SceneObject;
using ch::Vec3;

CH_REGISTER_COMPONENT(unlockmove) {
  t.field("objects", &unlockmove::objects, rules::items());
  t.field("targetPosition", &unlockmove::targetPosition);
  t.field("moveSpeed", &unlockmove::moveSpeed, rules::count(0.01, 1000));
  t.field("delayBetweenCoins", &unlockmove::delayBetweenCoins, rules::seconds());
  t.field("pl", &unlockmove::pl);
  t.field("sound", &unlockmove::sound);
}

Vec3 unlockmove::source() const { return (pl ? pl->position() : object().position()) + Vec3(0.f, heroHeight, 0.f); }

// Without a waypoint the first leg already ends at the pad, and the second finds its distance
// covered and ends at its first check.
Vec3 unlockmove::waypoint() const { return targetPosition ? targetPosition->position() : padPosition(); }

Vec3 unlockmove::padPosition() const {
  SceneObject* parent = object().parent();
  return parent ? parent->position() : object().position();
}

void unlockmove::recordPositions() {
  // Recorded before the first release moves any token (the first activation comes before
  // start, and the release places its first token at once).
  if (recorded_) return;
  recorded_ = true;
  originalPositions.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) originalPositions[i] = objects[i]->position();
}

void unlockmove::start() { recordPositions(); }

void unlockmove::onActivation() {
  recordPositions();
  for (SceneObject* o : objects)
    if (o) o->setActive(false);
  startSequence(MoveCoinsSequentially(waypoint()), "MoveCoinsSequentially");
}

void unlockmove::onDeactivation() {
  // The scene ends this component's sequences with the deactivation.
  for (size_t i = 0; i < objects.size() && i < originalPositions.size(); ++i)
    if (objects[i]) objects[i]->setPosition(originalPositions[i]);
}

ch::Sequence unlockmove::MoveCoinsSequentially(Vec3 target) {
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject* coin = objects[i];
    if (coin) {
      coin->setActive(true);
      coin->setPosition(source());
      startSequence(MoveCoin(coin, target), "MoveCoin");
    }
    // The wait also runs for an empty entry, so a gap keeps its turn. At 0.5 s the third entry is
    // released 1 s after the first.
    co_await ch::waitSeconds(delayBetweenCoins);
  }
}

ch::Sequence unlockmove::MoveCoin(SceneObject* coin, Vec3 target) {
  // The target stays fixed for the whole leg; only the next leg asks for a new one.
  while (ch::distance(coin->position(), target) > arrivalDistance) {
    coin->setPosition(ch::moveTowards(coin->position(), target, moveSpeed * scene().deltaTime()));
    co_await ch::nextFrame();
  }
  startSequence(MoveCoin1(coin, padPosition()), "MoveCoin1");
}

ch::Sequence unlockmove::MoveCoin1(SceneObject* coin, Vec3 target) {
  while (ch::distance(coin->position(), target) > arrivalDistance) {
    coin->setPosition(ch::moveTowards(coin->position(), target, moveSpeed * scene().deltaTime()));
    co_await ch::nextFrame();
  }
  // Paid in: the token drops into the pad and starts again from the hero.
  if (!sound.empty()) ch::playSound(*this, sound);
  // The source is read again on each round, so tokens leave from where the hero stands now.
  coin->setPosition(source());
  startSequence(MoveCoin(coin, waypoint()), "MoveCoin");
}
