#pragma once
// The tutorial driver.  A new kingdom is taught in twenty steps, saved as "tut" (20: over).
// An arrow that travels with the hero points at the current target T[step]; reaching it, or
// the state of the other components it watches (peasants emptied, trees felled, enemies
// beaten, rocks broken, pads paid), moves the step on.  Three story pictures, two camera
// shows of enemies, and at the end the woodcutters start work and the info button shows.
//
// Targets: T0 meeting point; T1-T3 tax peasants; T4 object to clear; T5 the spot after it;
// T6-T8 trees; T9 object to clear; T10, T11 enemy soldiers; T12-T14 rocks; T15 object to
// clear; T16, T17 enemy soldiers; T18 object to clear; T19 last meeting point; T20 shown at
// the end; T21 the upgrade stone.
//
// The world of every step is rebuilt from the saved step on start; a step part-way through a
// group resumes at the group's first step (1, 6, 10, 12 or 16).  It only reads the others'
// state, never changes it.
#include <vector>

#include "platform/core/component.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}
class woodcutter;

class tutplayer : public ch::Component {
  CH_COMPONENT(tutplayer)
 public:
  static constexpr int targetCount = 22;
  static constexpr int lastStep = 19;
  static constexpr int doneStep = 20;
  static constexpr int stoneTarget = 21;   // the upgrade stone
  static constexpr float reach = 1.f;      // horizontal distance at which a target is met
  static constexpr float arrowNear = 3.f;  // the arrow hides closer than this
  static constexpr float enemyShowDelay = 2.f;
  static constexpr float offarrowDelay = 1.f;
  static constexpr float chopperDelay = 3.f;
  static constexpr float chopperRestartDelay = 1.f;

  LevelLoader levelLoader;
  ch::SceneObject* tutarrow = nullptr;
  ch::SceneObject* infobtn = nullptr;
  std::vector<ch::SceneObject*> targets;
  std::vector<ch::SceneObject*> stories;
  std::vector<::woodcutter*> woodcutters;
  bool notshow = false;
  // Stands on the current target while the tutorial runs, plain to see where the arrow hides:
  // its first child is raised above the target's top (the tallest of its colliders).
  ch::SceneObject* mark = nullptr;
  static constexpr float markAbove = 0.6f;

  void tutupdate();
  void checktut();
  void camshowenemy();
  void runchopper();
  void offarrow();

  void start() override;
  void lateFrameStep() override;

  // The target the arrow points at while the driver runs (nullptr once it is over or off);
  // `step` gets the saved step.
  ch::SceneObject* goal(int& step);

  // The distance between `a` and `b` with only the x and z differences counted.
  static float horizontalDistance(const ch::SceneObject& a, const ch::SceneObject& b);

  // The steps, one row each (tutplayer.cpp), and what a row asks and does.
  enum class Do : unsigned char;
  enum class Test : unsigned char;
  struct Op;
  struct Step;

 private:
  static const std::vector<Step>& steps();
  static const std::vector<Op>& doneRebuild();  // a restart once it is over
  static const Step* stepAt(int step);          // null outside the steps
  bool passes(Test test, int target) const;
  void run(const std::vector<Op>& ops, int step);

  ch::SceneObject* T(int i) const;
  void show(int i, bool on) const;
  bool active(int i) const;
  bool peasantEmpty(int i) const;
  bool cut(int i) const;  // tree or rock T[i] has no hits left
  bool beaten(int i) const;
  bool stoneUntouched() const;
  void setStep(int n);
  void stepUp();
  void story(int card);  // a storybook::Card
  void cameraShow(int i);
  void pointArrow(ch::SceneObject& at);
  void placeMark(ch::SceneObject* at);
};
