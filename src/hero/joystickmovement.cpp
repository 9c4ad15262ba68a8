/*
 * Turns touch or pointer input into a stick offset once a frame, and into movement of the hero
 * once a physics step. frameStep() notes where a press begins, clamps the drag to the stick's
 * radius, maps it onto the ground plane as the main camera sees it and leaves the results in `dir`
 * and `dirrot`; physicsStep() reads those two for speed and heading. `move` links them: a press
 * off the interface sets it, and a release or off() clears it. When `player` is given another
 * body, setplayer() has to run again, because `Playersc` is looked up only there.
 */
#include "hero/joystickmovement.h"

#include "hero/player.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using namespace ch;

CH_REGISTER_COMPONENT(joystickmovement) {
  t.field("stick", &joystickmovement::stick);
  t.field("player", &joystickmovement::player);
  t.method("off", &joystickmovement::off);
  t.method("setplayer", &joystickmovement::setplayer);
}

namespace {
Animator* gaitAnimator(SceneObject* steered) { return steered ? steered->getComponentInChildren<Animator>() : nullptr; }
// A direction shorter than the smallest one counts as none.
Vec3 unitOrZero(const Vec3& v) {
  float len = magnitude(v);
  return len < joystickmovement::smallestDirection ? Vec3(0.f) : v / len;
}
void setImage(SceneObject* o, bool on) {
  if (!o) return;
  for (auto* img : o->getComponents<Image>()) img->setEnabled(on);
}
}  // namespace

bool joystickmovement::gaitFor(float length, bool& walk, bool& run) {
  if (length > runThreshold) {
    run = true;
    walk = false;
    return true;
  }
  // Exactly the run threshold, or a creep of 5 pixels or less, keeps the flags as they are.
  if (length > walkThreshold && length < runThreshold) {
    walk = true;
    run = false;
    return true;
  }
  return false;
}

float joystickmovement::speedFor(float length, bool mounted) { return length * (mounted ? speedMounted : speedOnFoot); }

void joystickmovement::showImages(bool on) {
  setImage(&object(), on);
  setImage(stick, on);
}

void joystickmovement::placeStick(const Vec2& pixel) {
  if (!stick) return;
  if (auto* r = stick->getComponent<RectTransform>()) r->setScreenPosition(pixel);
}

void joystickmovement::stopGait() {
  if (auto* a = gaitAnimator(player)) {
    a->setBool("run", false);
    a->setBool("walk", false);
  }
}

// The limit follows the canvas scale: at a scale of 2 the stick may travel 180 pixels.
float joystickmovement::radius() const { return radiusUnits * RectTransform::parentLayoutOf(object()).scale.x; }

void joystickmovement::start() {
  showImages(false);
  setplayer();
}

void joystickmovement::setplayer() { Playersc = player ? player->getComponent<Player>() : nullptr; }

void joystickmovement::off() {
  showImages(false);
  placeStick(Vec2(0.f));
  move = false;
  stopGait();
}

void joystickmovement::frameStep() {
  // While the hero is dead no input is read, and off() clears `move`, so a finger held down
  // through the return does nothing until it is lifted and pressed again.
  if (Playersc && Playersc->dead) {
    off();
    return;
  }
  Input& in = scene().system<Input>();
  if (in.pointerPressed()) {
    if (in.touchCount() > 0) touch = in.touch(0);
    // The stick centres where the finger went down, not where a quick flick took it within the
    // same frame: that flick is the first push.
    Vec2 at = in.pointerPressPosition();
    if (!scene().system<UiSystem>().isPointerOverElement(at)) {
      if (auto* r = object().getComponent<RectTransform>()) r->setScreenPosition(at);
      placeStick(at);
      pointA = Vec3(at.x, at.y, 0.f);
      showImages(true);
      move = true;
    }
  }
  // A press that landed on an interface element belongs to that element: it neither turns nor
  // walks the hero.
  if (move && in.pointerHeld()) {
    Vec2 at = in.pointerPosition();
    // Screen y grows downwards, so it is subtracted the other way round: a press at y 500 dragged
    // to y 440 gives +60, away from the camera.
    Vec3 offsetUp(at.x - pointA.x, pointA.y - at.y, 0.f);
    float r = radius();
    if (magnitude(offsetUp) > r) offsetUp = normalized(offsetUp) * r;
    dir = offsetUp;

    Vec3 forward(0.f), right(0.f);
    if (Camera* cam = scene().mainCamera()) {
      forward = cam->object().forward();
      right = cam->object().right();
    }
    forward.y = 0.f;
    right.y = 0.f;
    // A camera looking straight down has no forward left once y is dropped; it becomes zero here
    // instead of a division by zero.
    forward = unitOrZero(forward);
    right = unitOrZero(right);
    dirrot = forward * dir.y + right * dir.x;
    targetRotation = lookRotation(dirrot);
    // In close combat the hero's own frameStep() turns him to his enemy, so the stick only moves
    // him then. A zero direction has no facing to turn to.
    if (player && Playersc && !Playersc->closecombat && magnitude(dirrot) > 0.f)
      player->setRotation(slerp(player->rotation(), targetRotation, turnRate * scene().deltaTime()));
    placeStick(Vec2(pointA.x + dir.x, pointA.y - dir.y));

    if (auto* a = gaitAnimator(player)) {
      bool walk = a->getBool("walk"), run = a->getBool("run");
      if (gaitFor(magnitude(dir), walk, run)) {
        a->setBool("run", run);
        a->setBool("walk", walk);
      }
    }
  }
  if (in.pointerReleased()) {
    showImages(false);
    placeStick(Vec2(0.f));
    move = false;
    stopGait();
  }
}

void joystickmovement::physicsStep() {
  if (!move || !player) return;
  bool mounted = Playersc && Playersc->horse;
  Vec3 here = player->position();
  Vec3 way = unitOrZero(dirrot);
  // The goal lies one unit ahead, so a step never exceeds one unit; at 3.51 units per second a
  // step of 0.02 s covers about 0.07. A zero `way` leaves the hero where he is.
  player->setPosition(moveTowards(here, here + way, speedFor(magnitude(dir), mounted) * scene().deltaTime()));
}
