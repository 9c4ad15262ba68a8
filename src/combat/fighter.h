#pragma once
// What every fighter shares: turning to a target about the vertical axis, the aim test, the
// health bar, the damage-source rule, the hero's damage numbers and the fall's animation
// names.  Plain functions; each fighter calls them from its own steps.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ch {
class ParticleEffect;
class Random;
class SceneObject;
class Slider;
}  // namespace ch

class fighter {
 public:
  // Turn rate towards a target, per second (spherical interpolation factor 8 x frame time).
  static constexpr float turnRate = 8.f;
  // The aim test passes below this many degrees.
  static constexpr float aimDegrees = 10.f;

  // The rotation about the vertical axis only that faces from `from` towards `to`.
  static ch::Quat yawLook(const ch::Vec3& from, const ch::Vec3& to);
  // One frame's turn of `self` towards `point` about the vertical axis.
  static void turnTowards(ch::SceneObject& self, const ch::Vec3& point, float dt);
  // Degrees between a turning part's forward and the direction to a target; 0 when either is
  // too short to tell.
  static float aimAngle(const ch::Vec3& forward, const ch::Vec3& toTarget);

  // Seconds a tower's or an outpost's crossbow waits between shots (at least).
  static constexpr float turretInterval = 2.f;

  // One frame's turn of a turning part (all axes) towards the point 1 unit above `target`.
  static void aimPart(ch::SceneObject& part, const ch::Vec3& target, float dt);
  // The crossbow of a tower or an outpost, one frame: turns towards the target and, once
  // aimed within 10 degrees and more than 2 s of game time after `shoottime`, plays `shot`
  // and records the time.  True when it fired.
  static bool turretStep(ch::SceneObject& part, const ch::Vec3& target, ch::ParticleEffect* shot, float& shoottime, float now,
                         float dt);
  // The pitch above the horizontal, in degrees, at which a shot leaving at `speed` under a
  // downward pull of `gravity` lands `height` above its start at `distance` along the ground:
  // the high (lobbed) or the low (flat) solution.  Out of reach: 45 degrees, its longest throw.
  static float launchPitch(float speed, float gravity, float distance, float height, bool high);

  // Shows the bar (the slider's parent) and writes `hp`, truncated, into its text label.
  static void showBar(ch::Slider* hpslider, float hp);
  static void hideBar(ch::Slider* hpslider);
  // Sets the bar to hp / fhp and returns the value read back (the fall test reads it).
  static float setBar(ch::Slider* hpslider, float hp, float fhp);
  // Writes `hp`, truncated, into the bar's text label without showing the bar.
  static void setBarLabel(ch::Slider* hpslider, float hp);

  // Index into the hero's damage numbers for a stored strength (1.0, 1.2 ... 2.0 -> 0 ... 5),
  // or -1 for other strengths.  Strengths are sums of 0.2 steps in single precision, so the
  // match allows for their last bits.
  static int damageNumberIndex(float playerdmg);

  // Moves the damage number for `playerdmg` (one of the hero's `dmgs`) 2 units above `where`
  // and plays it; other strengths show nothing.
  static void showDamageNumber(const std::vector<ch::ParticleEffect*>& dmgs, float playerdmg, const ch::Vec3& where);

  // The crossbow shot: the bolt goes back under the shooter at its recorded local pose, is
  // detached to the scene root keeping its world pose, and is played.  Detached, its bolts fly
  // on wherever the shooter turns next.
  static void fireBolt(ch::ParticleEffect* bolt, ch::SceneObject& shooter, const ch::Vec3& fposcross, const ch::Quat& frotcross);
  // The bolt's local pose under its shooter, recorded on start.
  static void recordBolt(const ch::ParticleEffect* bolt, ch::Vec3& fposcross, ch::Quat& frotcross);

  // Releases every coin pickup of `coins` towards `target` (their flight target) and activates it.
  static void releaseCoins(const std::vector<ch::SceneObject*>& coins, ch::SceneObject* target);

  // "die1" or "die2", uniformly.
  static const char* dieName(ch::Random& random);

  // The attack layer's weight one frame nearer `goal`, at 10 per second.
  static float layerWeightTowards(float current, float goal, float dt);
};
