#pragma once
// The camera rig on the main camera: follows the hero at a fixed offset with a two-speed
// chase, glides to a point of interest for a short show and back, pulls out to the zone
// overview, swaps the hero on foot and the mounted hero, and makes see-through whatever
// blocks the view of the hero.  It never turns the camera.
//
// Its `target` is the game's one pointer to the hero in play; the rig answers for it to the
// kingdom service (kingdom/kingdom.h), which every other subsystem asks.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}
class joystickmovement;
class changemat;

class cameramovement : public ch::Component {
  CH_COMPONENT(cameramovement)
 public:
  static constexpr float chaseNear = 6.5f;  // per second, within nearDistance of the goal
  static constexpr float chaseFar = 2.5f;   // per second: far chase, shows and the overview
  static constexpr float nearDistance = 2.f;
  // The rig looks for what hides the hero along rays to these heights above his feet.
  static constexpr float sightHeight = 0.5f;
  static constexpr float headHeight = 1.5f;
  static constexpr float showLength = 3.f;
  static constexpr float show1Length = 5.f;
  static constexpr float guideShowLength = 3.f;
  static constexpr int mergeScene = 2;

  LevelLoader levelLoader;
  ch::Vec3 offset{0.f};
  // The screen shape `offset` was set for (width over height).  On a narrower screen (a phone
  // held upright) the rig keeps its field of view and its angle and pulls back along `offset`
  // instead, so the player sees at least the kingdom's width that screen shows around the hero.
  float referenceAspect = 16.f / 9.f;
  ch::ObjectHandle target;
  ch::SceneObject* player = nullptr;
  ch::SceneObject* horse = nullptr;
  // Carried by whichever hero body is in play (the tutorial arrow): moved to the body taken
  // on a swap, keeping their placement on it.
  std::vector<ch::SceneObject*> riders;
  ch::Vec3 desiredposition{0.f};
  ::joystickmovement* joystickmovement = nullptr;
  ch::SceneObject* showobj = nullptr;
  bool show = false;
  bool showzone = false;
  ch::SceneObject* shiftobj = nullptr;
  // The nearest see-through object in the way this frame; none while the view is clear.
  ch::ObjectHandle tmp;

  void onhorse();
  void onfoot();
  void onshow();
  void onshow1();
  void onshowguide();
  void offshow();
  void mergeload();

  // The goal and the chase rate of one physics step, in order of precedence: overview,
  // show, follow.  False when the camera holds still this step (a show with nothing to
  // show).  `zone` is the saved zone level, read only for the overview.
  bool goal(const ch::Vec3& cameraPosition, int zone, ch::Vec3& goalOut, float& rateOut);
  // How far the rig pulls back on a screen of `aspect` (width over height): 1 from the
  // reference shape on, else the reference over the aspect (the same width at the same
  // field of view).
  static float fitScale(float aspect, float referenceAspect);
  // `offset` fitted to the scene's screen.
  ch::Vec3 fittedOffset() const;

  // Everything shown see-through now, nearest first (what went away since is left out).
  std::vector<changemat*> seeThrough() const;

  void onActivation() override;
  void start() override;
  void frameStep() override;
  void physicsStep() override;
  void onDeactivation() override;

 private:
  void fadeWhatHidesTheHero();
  std::vector<ch::Handle<changemat>> faded_;  // faded at the last look
  std::vector<changemat*> blocking_;          // in the way this frame
  void swapTo(ch::SceneObject* next, ch::SceneObject* previous);
};
