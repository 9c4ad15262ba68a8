#pragma once
// An enemy outpost: a fortified post with a turning crossbow and a group of enemy soldiers
// placed round it as its guards.  It shoots its bolt ("outpost") at the hero and at soldiers
// (towers too: they carry "Guard") that come within its volume, at most every 2 s once aimed
// within 10 degrees.  It has no health: only the player's catapult harms it, each stone a
// destruction stage ("outposthit1" ... "outposthit6"); a second after the sixth it is gone for
// good and counted in the saved "outpost".
//
// The count restores the right outposts only when they fall in the order of their numbers,
// so an outpost stands open to the catapult only while it is the next to fall (its number is
// the saved count): until then its own object is untagged, so no catapult locks onto it, and
// stray stones leave it whole.  It takes the "outpost" tag when its turn comes.
//
//   waiting (untagged) --count reaches outpostnum--> open ("outpost") --6 stones--> removed
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

namespace ch {
class Animator;
class ParticleEffect;
class SceneObject;
}  // namespace ch

class outpost : public ch::Component {
  CH_COMPONENT(outpost)
 public:
  // Catapult stones that bring an outpost down.
  static constexpr int stages = 6;

  LevelLoader levelLoader;
  int outpostnum = 0;                   // from 0, in the order they must fall
  ch::SceneObject* crossbow = nullptr;  // the turning part that aims
  int outposthit = 0;                   // stones taken so far (the stage); not saved
  ch::Animator* animator = nullptr;
  ch::ObjectHandle tempEnemy;
  bool attack = false;                  // locked onto tempEnemy
  ch::ParticleEffect* shoot = nullptr;  // the bolt ("outpost"), a child of the outpost
  float shoottime = 0.f;                // game time of the last shot
  float dmg = 2.f;                      // what the hero or a soldier loses per hit from it
  std::vector<ch::SceneObject*> guards;

  // One catapult stone: the next destruction stage.
  void hit();
  // Delayed call a second after the sixth stage: gone, and counted.
  void off();
  // Open to the catapult: its number is the count of outposts already down.
  bool open() const { return open_; }

  void start() override;
  void frameStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void particleHit(ch::SceneObject& effect) override;

 private:
  void release();
  // Loads the count and takes the "outpost" tag once it is this outpost's turn.
  void checkTurn();
  bool open_ = false;
};
