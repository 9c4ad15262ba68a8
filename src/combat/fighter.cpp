/*
 * Works out turning, aiming, firing and display for fighters without keeping state of its own:
 * poses and timers come in as arguments, and shoottime, fposcross and frotcross are written back
 * through references. A turret step turns the part, tests the angle, then the interval, and fires
 * last. recordBolt has to take a bolt's rest pose before fireBolt can put the bolt back on its
 * shooter.
 */
#include "combat/fighter.h"

#include <algorithm>
#include <cmath>

#include "economy/pickup.h"
#include "platform/audio/audio_system.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

using namespace ch;

Quat fighter::yawLook(const Vec3& from, const Vec3& to) {
  Quat look = lookRotation(to - from);
  // Keep only the turn about the vertical axis.
  Quat yaw(look.w, 0.f, look.y, 0.f);
  // Dropping x and z shortens the quaternion, so it is scaled back to unit length. When w and y
  // both vanish no vertical turn is left, and identity stands in for a division by zero.
  float len = std::sqrt(yaw.w * yaw.w + yaw.y * yaw.y);
  if (len < 1e-6f) return identityRotation();
  return Quat(yaw.w / len, 0.f, yaw.y / len, 0.f);
}

void fighter::turnTowards(SceneObject& self, const Vec3& point, float dt) {
  // The step is a fraction of the remaining angle, so the turn slows as it nears the goal.
  self.setRotation(slerp(self.rotation(), yawLook(self.position(), point), turnRate * dt));
}

float fighter::aimAngle(const Vec3& forward, const Vec3& toTarget) {
  float lengths = magnitude(forward) * magnitude(toTarget);
  // A zero-length direction has no angle; 0 makes it count as aimed.
  if (lengths < 1e-15f) return 0.f;
  // Rounding can push the cosine slightly past 1, where acos would give NaN.
  float c = clamp((forward.x * toTarget.x + forward.y * toTarget.y + forward.z * toTarget.z) / lengths, -1.f, 1.f);
  return std::acos(c) * 57.29578f;
}

void fighter::aimPart(SceneObject& part, const Vec3& target, float dt) {
  const Vec3 to = target + vec3::up - part.position();
  if (magnitude(to) < 1e-6f) return;
  part.setRotation(slerp(part.rotation(), lookRotation(to), turnRate * dt));
}

bool fighter::turretStep(SceneObject& part, const Vec3& target, ParticleEffect* shot, float& shoottime, float now, float dt) {
  aimPart(part, target, dt);
  if (aimAngle(part.forward(), target - part.position()) >= aimDegrees) return false;
  // shoottime moves only when a shot is due, so time spent aiming counts towards the interval.
  if (now - shoottime <= turretInterval) return false;
  if (shot) shot->play();
  shoottime = now;
  return true;
}

float fighter::launchPitch(float speed, float gravity, float distance, float height, bool high) {
  constexpr float degPerRad = 57.29578f;
  // Without gravity the path is a straight line, so the pitch is simply the angle to the target.
  if (gravity <= 1e-6f || distance <= 1e-4f) return std::atan2(height, std::max(distance, 1e-4f)) * degPerRad;
  const float v2 = speed * speed;
  // Solves the drag-free throw for its pitch. With speed 10, gravity 10, distance 5 and height 0,
  // disc is 7500 and root about 86.6: the low arc is atan(13.4 / 50), about 15 degrees, the high
  // one atan(186.6 / 50), about 75. At distance 20 disc is negative, the target is out of reach,
  // and 45 is returned.
  const float disc = v2 * v2 - gravity * (gravity * distance * distance + 2.f * height * v2);
  if (disc < 0.f) return 45.f;
  const float root = std::sqrt(disc);
  return std::atan((v2 + (high ? root : -root)) / (gravity * distance)) * degPerRad;
}

void fighter::setBarLabel(Slider* hpslider, float hp) {
  if (!hpslider) return;
  SceneObject* bar = hpslider->object().parent();
  SceneObject* root = bar ? bar : &hpslider->object();
  // The cast cuts off the fraction: 7.9 shows "7", and 0.5 shows "0" though health is left.
  if (auto* label = root->getComponentInChildren<TextLabel>(true)) label->text = std::to_string(static_cast<int>(hp));
}

void fighter::showBar(Slider* hpslider, float hp) {
  if (!hpslider) return;
  if (SceneObject* bar = hpslider->object().parent()) bar->setActive(true);
  setBarLabel(hpslider, hp);
}

void fighter::hideBar(Slider* hpslider) {
  if (!hpslider) return;
  if (SceneObject* bar = hpslider->object().parent()) bar->setActive(false);
}

float fighter::setBar(Slider* hpslider, float hp, float fhp) {
  // A full health of 0 gives an empty bar instead of a division by zero.
  float v = fhp != 0.f ? hp / fhp : 0.f;
  if (!hpslider) return v;
  hpslider->setValue(v);
  return hpslider->value();
}

int fighter::damageNumberIndex(float playerdmg) {
  for (int i = 0; i < 6; ++i) {
    // The levels run from 1.0 to 2.0 in steps of 0.2, compared with a tolerance because the sums
    // are inexact in float. 1.4 gives index 2; 1.5 matches none and gives -1, so no number is
    // shown.
    float level = 1.f + 0.2f * static_cast<float>(i);
    if (std::fabs(playerdmg - level) < 0.01f) return i;
  }
  return -1;
}

void fighter::showDamageNumber(const std::vector<ParticleEffect*>& dmgs, float playerdmg, const Vec3& where) {
  int i = damageNumberIndex(playerdmg);
  if (i < 0 || i >= static_cast<int>(dmgs.size()) || !dmgs[static_cast<size_t>(i)]) return;
  ParticleEffect* number = dmgs[static_cast<size_t>(i)];
  number->object().setPosition(where + vec3::up * 2.f);
  number->play();
}

void fighter::fireBolt(ParticleEffect* bolt, SceneObject& shooter, const Vec3& fposcross, const Quat& frotcross) {
  if (!bolt) return;
  SceneObject& o = bolt->object();
  // The recorded pose is local to the shooter, so the bolt is attached before the pose is set.
  // Detaching it again keeps its place in the world, and the shooter's later moves no longer carry
  // it along.
  o.setParent(&shooter, false);
  o.setLocalRotation(frotcross);
  o.setLocalPosition(fposcross);
  o.setParent(nullptr, true);
  bolt->play();
  ch::playSound(shooter.scene(), "bow", shooter.position());
}

void fighter::recordBolt(const ParticleEffect* bolt, Vec3& fposcross, Quat& frotcross) {
  if (!bolt) return;
  fposcross = bolt->object().localPosition();
  frotcross = bolt->object().localRotation();
}

void fighter::releaseCoins(const std::vector<SceneObject*>& coins, SceneObject* target) {
  for (SceneObject* c : coins) {
    if (!c) continue;
    // The target is set before activation, so the coin already has it when it becomes active.
    if (auto* p = c->getComponent<pickup>()) p->player = target;
    c->setActive(true);
  }
}

const char* fighter::dieName(Random& random) { return random.range(0, 2) == 0 ? "die1" : "die2"; }

// Moves at most 10 per second: a full change from 0 to 1 takes a tenth of a second.
float fighter::layerWeightTowards(float current, float goal, float dt) { return moveTowards(current, goal, 10.f * dt); }
