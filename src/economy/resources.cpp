/*
 * Copies stored counts into the HUD labels. Each update method loads its own count, writes it to
 * its labels and pulses the main one, so a caller must save a change before asking for a refresh.
 * Labels left unset are skipped.
 */
#include "economy/resources.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

CH_REGISTER_COMPONENT(resources) {
  t.field("cointxt", &resources::cointxt);
  t.field("woodtxt", &resources::woodtxt);
  t.field("rocktxt", &resources::rocktxt);
  t.field("fishtxt", &resources::fishtxt);
  t.field("coinplacetxt", &resources::coinplacetxt);
  t.field("woodplacetxt", &resources::woodplacetxt);
  t.field("rockplacetxt", &resources::rockplacetxt);
  t.method("updatecoin", &resources::updatecoin);
  t.method("updatewood", &resources::updatewood);
  t.method("updaterock", &resources::updaterock);
  t.method("updatefish", &resources::updatefish);
  t.method("updateall", &resources::updateall);
}

void resources::show(ch::TextLabel* label, int count) {
  if (label) label->text = std::to_string(count);
}

void resources::pulse(ch::TextLabel* label) {
  // This check comes first because the animator is looked up through the label itself.
  if (!label) return;
  // Restarts a pulse that is still running, so quick refreshes each show.
  if (auto* a = label->object().getComponent<ch::Animator>()) a->play("textscale", 0, 0.f);
}

// Fills the labels from the store at the start, before any stockpile change asks for a refresh.
void resources::start() { updateall(); }

void resources::updatecoin() {
  levelLoader.LoadCoin();
  show(cointxt, levelLoader.coin);
  pulse(cointxt);
  // The second label shows the same number but does not pulse; wood and rock work alike.
  show(coinplacetxt, levelLoader.coin);
}

void resources::updatewood() {
  levelLoader.LoadWood();
  show(woodtxt, levelLoader.wood);
  show(woodplacetxt, levelLoader.wood);
  pulse(woodtxt);
}

void resources::updaterock() {
  levelLoader.LoadRock();
  show(rocktxt, levelLoader.rock);
  show(rockplacetxt, levelLoader.rock);
  pulse(rocktxt);
}

void resources::updatefish() {
  levelLoader.Loadfish();
  // Fish has a single label, so there is no second one to keep in step.
  show(fishtxt, levelLoader.fish);
  pulse(fishtxt);
}

void resources::updateall() {
  updatecoin();
  updatewood();
  updaterock();
  updatefish();
}
