// Index
//   1. the steps
//   2. small helpers
//   3. lifecycle
//   4. the step check
//   5. the rebuild on start
#include "tutorial/tutplayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "game_rules.h"
#include "hero/cameramovement.h"
#include "hero/storybook.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "workers/taxpeasant.h"
#include "workers/woodcutter.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(tutplayer) {
  t.field("tutarrow", &tutplayer::tutarrow);
  t.field("infobtn", &tutplayer::infobtn);
  t.field("targets", &tutplayer::targets, rules::items(tutplayer::targetCount));
  t.field("stories", &tutplayer::stories, rules::items());
  t.field("woodcutters", &tutplayer::woodcutters, rules::items());
  t.field("mark", &tutplayer::mark);
  t.method("tutupdate", &tutplayer::tutupdate);
  t.method("checktut", &tutplayer::checktut);
  t.method("camshowenemy", &tutplayer::camshowenemy);
  t.method("runchopper", &tutplayer::runchopper);
  t.method("offarrow", &tutplayer::offarrow);
}

// ================================================================ 1. the steps
//
// Every step is one row: what the arrival at its target asks before the step moves on, what
// it does then, what is watched every frame for its group, and how a restart at it rebuilds
// the world.  The driver below reads the rows and knows no step by number.

enum class tutplayer::Do : unsigned char {
  Show,    // target `arg` shows
  Hide,    // target `arg` hides
  Next,    // the step after this one
  JumpTo,  // step `arg`
  Check,   // the arrival check (checktut)
  Story,   // story card `arg`
  ArrowOn,
  ArrowOff,
  StopJoystick,      // the story card has the screen: the stick lets go
  StoneIfUntouched,  // the upgrade stone shows while the hero has not touched it yet
  Woodcutters,       // the woodcutters come out
  EnemiesLater,      // the camera shows the step's enemies after a moment (camshowenemy)
  CameraShow,        // the camera shows target `arg`
  Quiet,             // the arrow is done: it goes a moment later and stays away
  HireWoodworker,    // the woodcutters' work is saved as started
  InfoButton,        // the info button shows (`arg` 1: its card too)
  ChopperLater,      // the woodcutters start work a moment later
  ChopperAgain,      // the same, after a restart
  Off,               // the driver is done for good
};
struct tutplayer::Op {
  Do what;
  int arg = 0;
};

enum class tutplayer::Test : unsigned char {
  None,     // nothing to ask
  Always,   // reaching the target is enough
  Emptied,  // the peasant at the target has paid all its tax
  Cut,      // the tree or rock at the target has no hits left
  Beaten,   // the enemy soldier at the target is down
  Gone,     // the target is no longer shown
};

struct tutplayer::Step {
  int first, last;          // its group; a restart part-way through resumes at `first`
  std::vector<Op> arrival;  // on reaching the target, before the test (the next group shows early)
  Test test;                // what the arrival asks before `then`
  int tested;               // the target the test looks at
  std::vector<Op> then;
  Test watch;               // asked every frame of each target of the group...
  std::vector<Op> watched;  // ...and done once all of them pass
  std::vector<Op> enemies;  // the camera show EnemiesLater asked for
  std::vector<Op> rebuild;  // a restart at this step
};

namespace {
using Do = tutplayer::Do;
using Op = tutplayer::Op;
Op reveal(int i) { return {Do::Show, i}; }
Op conceal(int i) { return {Do::Hide, i}; }
const Op kNext{Do::Next};
const Op kCheck{Do::Check};
}  // namespace

// The world as it stands once the meeting point is behind the hero.
#define CH_MET conceal(0), reveal(1), reveal(2), reveal(3)
// Everything of the first three groups that stays in the kingdom.
#define CH_FIELDS reveal(4), reveal(9), reveal(15), reveal(18)

const std::vector<tutplayer::Step>& tutplayer::steps() {
  static const std::vector<Step> kSteps = {
      // 0: the meeting point
      {0,
       0,
       {},
       Test::Always,
       0,
       {kNext, {Do::Story, storybook::welcome}, conceal(0), reveal(1), reveal(2), reveal(3), {Do::StopJoystick}},
       Test::None,
       {},
       {},
       {}},
      // 1-3: the tax peasants
      {1, 3, {}, Test::Emptied, 1, {kNext}, Test::Gone, {kCheck}, {}, {reveal(1), reveal(2), reveal(3), conceal(0)}},
      {1, 3, {}, Test::Emptied, 2, {kNext}, Test::Gone, {kCheck}, {}, {reveal(1), reveal(2), reveal(3), conceal(0)}},
      {1, 3, {}, Test::Emptied, 3, {kNext, reveal(4)}, Test::Gone, {kCheck}, {}, {reveal(1), reveal(2), reveal(3), conceal(0)}},
      // 4: the object to clear; 5: the spot behind it
      {4, 4, {}, Test::Always, 4, {kNext, {Do::ArrowOff}}, Test::None, {}, {}, {CH_MET, reveal(4), conceal(0)}},
      {5,
       5,
       {},
       Test::Gone,
       4,
       {reveal(6), reveal(7), reveal(8), {Do::ArrowOn}, kNext, {Do::Story, storybook::forest}, conceal(5), {Do::StopJoystick}},
       Test::None,
       {},
       {},
       {CH_MET}},
      // 6-8: the trees
      {6,
       8,
       {},
       Test::Cut,
       6,
       {kNext},
       Test::Cut,
       {kCheck},
       {},
       {CH_MET, reveal(4), reveal(6), reveal(7), reveal(8), conceal(5)}},
      {6,
       8,
       {},
       Test::Cut,
       7,
       {kNext},
       Test::Cut,
       {kCheck},
       {},
       {CH_MET, reveal(4), reveal(6), reveal(7), reveal(8), conceal(5)}},
      {6,
       8,
       {reveal(9)},
       Test::Cut,
       8,
       {kNext},
       Test::Cut,
       {kCheck},
       {},
       {CH_MET, reveal(4), reveal(6), reveal(7), reveal(8), conceal(5)}},
      // 9: the object to clear before the first raiders
      {9,
       9,
       {},
       Test::Gone,
       9,
       {{Do::EnemiesLater}},
       Test::Gone,
       {kCheck},
       {{Do::JumpTo, 10}, reveal(10), reveal(11), {Do::CameraShow, 10}},
       {CH_MET, reveal(4), reveal(9), reveal(6), reveal(7), reveal(8), conceal(5)}},
      // 10, 11: the first raiders
      {10,
       11,
       {},
       Test::Beaten,
       10,
       {kNext},
       Test::Beaten,
       {{Do::JumpTo, 12}, reveal(12), reveal(13), reveal(14)},
       {},
       {CH_MET, reveal(4), reveal(9), reveal(10), reveal(11), reveal(6), reveal(7), reveal(8), conceal(5), {Do::CameraShow, 10}}},
      {10,
       11,
       {reveal(12), reveal(13), reveal(14)},
       Test::Beaten,
       11,
       {kNext},
       Test::Beaten,
       {{Do::JumpTo, 12}, reveal(12), reveal(13), reveal(14)},
       {},
       {CH_MET, reveal(4), reveal(9), reveal(10), reveal(11), reveal(6), reveal(7), reveal(8), conceal(5), {Do::CameraShow, 10}}},
      // 12-14: the rocks
      {12,
       14,
       {},
       Test::Cut,
       12,
       {kNext},
       Test::Cut,
       {{Do::JumpTo, 15}, reveal(15)},
       {},
       {CH_MET, reveal(4), reveal(9), reveal(12), reveal(13), reveal(14), reveal(6), reveal(7), reveal(8), conceal(5)}},
      {12,
       14,
       {},
       Test::Cut,
       13,
       {kNext},
       Test::Cut,
       {{Do::JumpTo, 15}, reveal(15)},
       {},
       {CH_MET, reveal(4), reveal(9), reveal(12), reveal(13), reveal(14), reveal(6), reveal(7), reveal(8), conceal(5)}},
      {12,
       14,
       {reveal(15)},
       Test::Cut,
       14,
       {kNext},
       Test::Cut,
       {{Do::JumpTo, 15}, reveal(15)},
       {},
       {CH_MET, reveal(4), reveal(9), reveal(12), reveal(13), reveal(14), reveal(6), reveal(7), reveal(8), conceal(5)}},
      // 15: the object to clear before the second raiders
      {15,
       15,
       {},
       Test::Gone,
       15,
       {{Do::EnemiesLater}},
       Test::Gone,
       {kCheck},
       {{Do::JumpTo, 16}, reveal(16), reveal(17), {Do::CameraShow, 16}},
       {CH_MET, reveal(4), reveal(9), reveal(15), reveal(6), reveal(7), reveal(8), reveal(12), reveal(13), reveal(14),
        conceal(5)}},
      // 16, 17: the second raiders
      {16,
       17,
       {},
       Test::Beaten,
       16,
       {kNext},
       Test::Beaten,
       {reveal(18), {Do::JumpTo, 18}},
       {},
       {CH_MET,
        reveal(4),
        reveal(9),
        reveal(15),
        reveal(16),
        reveal(17),
        reveal(6),
        reveal(7),
        reveal(8),
        reveal(12),
        reveal(13),
        reveal(14),
        conceal(5),
        {Do::CameraShow, 16}}},
      {16,
       17,
       {reveal(18)},
       Test::Beaten,
       17,
       {kNext},
       Test::Beaten,
       {reveal(18), {Do::JumpTo, 18}},
       {},
       {CH_MET,
        reveal(4),
        reveal(9),
        reveal(15),
        reveal(16),
        reveal(17),
        reveal(6),
        reveal(7),
        reveal(8),
        reveal(12),
        reveal(13),
        reveal(14),
        conceal(5),
        {Do::CameraShow, 16}}},
      // 18: the last object to clear
      {18,
       18,
       {},
       Test::Gone,
       18,
       {reveal(19), {Do::StoneIfUntouched}, kNext, {Do::Woodcutters}},
       Test::Gone,
       {kCheck},
       {},
       {CH_MET, CH_FIELDS, reveal(6), reveal(7), reveal(8), reveal(12), reveal(13), reveal(14), conceal(5)}},
      // 19: the last meeting point
      {19,
       19,
       {},
       Test::Always,
       19,
       {{Do::Quiet},
        reveal(20),
        conceal(19),
        {Do::StoneIfUntouched},
        kNext,
        {Do::Story, storybook::crown},
        {Do::HireWoodworker},
        {Do::InfoButton, 1},
        {Do::ChopperLater},
        {Do::StopJoystick}},
       Test::None,
       {},
       {},
       {CH_MET,
        {Do::InfoButton},
        CH_FIELDS,
        reveal(19),
        reveal(20),
        reveal(21),
        reveal(6),
        reveal(7),
        reveal(8),
        reveal(12),
        reveal(13),
        reveal(14),
        {Do::Woodcutters},
        {Do::ArrowOff},
        conceal(5)}},
  };
  return kSteps;
}

// A restart once the tutorial is over.
const std::vector<tutplayer::Op>& tutplayer::doneRebuild() {
  static const std::vector<Op> kDone = {
      CH_MET,     {Do::InfoButton}, CH_FIELDS,  reveal(20),        reveal(21),     reveal(6),  reveal(7),          reveal(8),
      reveal(12), reveal(13),       reveal(14), {Do::Woodcutters}, {Do::ArrowOff}, conceal(5), {Do::ChopperAgain}, {Do::Off}};
  return kDone;
}

#undef CH_MET
#undef CH_FIELDS

const tutplayer::Step* tutplayer::stepAt(int step) {
  return step >= 0 && static_cast<size_t>(step) < steps().size() ? &steps()[static_cast<size_t>(step)] : nullptr;
}

// ================================================================ 2. small helpers

SceneObject* tutplayer::T(int i) const {
  // An index outside the list gives null, which show(), active() and the goal tests accept, so a
  // saved step needs no range check before it is used here.
  return i >= 0 && static_cast<size_t>(i) < targets.size() ? targets[static_cast<size_t>(i)] : nullptr;
}

void tutplayer::show(int i, bool on) const {
  if (SceneObject* o = T(i)) o->setActive(on);
}

bool tutplayer::active(int i) const {
  SceneObject* o = T(i);
  return o && o->activeSelf();
}

// A peasant's bag is read whether or not it is indoors (inactive).
bool tutplayer::peasantEmpty(int i) const {
  SceneObject* o = T(i);
  auto* p = o ? o->getComponent<TaxPeasant>() : nullptr;
  // A target without a TaxPeasant counts as not empty, so the step waits instead of being skipped.
  return p && p->hitnum <= 0;
}

bool tutplayer::cut(int i) const {
  SceneObject* o = T(i);
  if (!o) return false;
  // Trees and rocks share one test because a group may mix them; a target with neither component
  // never counts as cut.
  if (auto* t = o->getComponent<tree>()) return t->cutnum <= 0;
  if (auto* r = o->getComponent<Rock>()) return r->cutnum <= 0;
  return false;
}

bool tutplayer::beaten(int i) const {
  SceneObject* o = T(i);
  auto* e = o ? o->getComponent<Enemy>() : nullptr;
  return e && e->dead;
}

// The upgrade stone's first child stays active until the stone is touched.
bool tutplayer::stoneUntouched() const {
  SceneObject* stone = T(stoneTarget);
  SceneObject* first = stone ? stone->child(0) : nullptr;
  return first && first->activeSelf();
}

void tutplayer::setStep(int n) {
  levelLoader.tut = n;
  levelLoader.SaveTut();
}

void tutplayer::stepUp() {
  // Loaded first so that the increment applies to the stored step. setStep() leaves the new number
  // in levelLoader.tut, where callers can test it without another load.
  levelLoader.LoadTut();
  setStep(levelLoader.tut + 1);
}

void tutplayer::story(int card) { storybook::tell(levelLoader, stories, static_cast<storybook::Card>(card)); }

void tutplayer::cameraShow(int i) {
  ch::Camera* cam = scene().mainCamera();
  auto* rig = cam ? cam->object().getComponent<cameramovement>() : nullptr;
  if (!rig) return;
  // onshow() takes no argument, so the object to show has to be set before the call.
  rig->showobj = T(i);
  rig->onshow();
}

float tutplayer::horizontalDistance(const SceneObject& a, const SceneObject& b) {
  const ch::Vec3 p = a.position();
  ch::Vec3 q = b.position();
  // Levels the second point with the first, so a target on a slope or a raised base is as near as
  // its ground distance.
  q.y = p.y;
  return ch::distance(p, q);
}

// Only the turn about the vertical axis is kept, so the arrow stays flat whatever the height
// of its target; the quaternion is normalised again once its tilt is taken out.
void tutplayer::pointArrow(SceneObject& at) {
  ch::Quat q = ch::lookRotation(at.position() - tutarrow->position());
  q.x = 0.f;
  q.z = 0.f;
  const float len = std::sqrt(q.y * q.y + q.w * q.w);
  // With y and w both near zero there is no turn left to normalise, and the arrow keeps its
  // rotation. Otherwise y = 0.3 and w = 0.4 have length 0.5 and become 0.6 and 0.8.
  if (len < 1e-6f) return;
  q.y /= len;
  q.w /= len;
  tutarrow->setRotation(q);
}

namespace {
// The height of an object's top: the highest point of its solid colliders (a fighter's wide
// volumes of sight do not count); a mark over something without one (a pad) hovers at a
// villager's height.
float topOf(const SceneObject& o) {
  constexpr float flat = 1.4f;
  const float sy = o.lossyScale().y;
  float top = 0.f;
  for (const auto& comp : o.components()) {
    const auto* col = dynamic_cast<const ch::Collider*>(comp.get());
    if (!col || !col->enabled() || col->isTrigger) continue;
    float up = 0.f;
    if (const auto* b = dynamic_cast<const ch::BoxCollider*>(col)) up = b->size.y * 0.5f;
    else if (const auto* s = dynamic_cast<const ch::SphereCollider*>(col)) up = s->radius;
    else if (const auto* k = dynamic_cast<const ch::CapsuleCollider*>(col)) up = k->height * 0.5f;
    top = std::max(top, (col->center.y + up) * sy);
  }
  return top > 0.f ? top : flat;
}
}  // namespace

// The mark follows the target (a villager or a raider walks); it goes with the target when
// that is not shown, and once the tutorial is over.
void tutplayer::placeMark(SceneObject* at) {
  if (!mark) return;
  const bool show = at && at->activeInHierarchy();
  if (mark->activeSelf() != show) mark->setActive(show);
  if (!show) return;
  const ch::Vec3 p = at->position();
  mark->setPosition(ch::Vec3(p.x, 0.f, p.z));
  if (SceneObject* lift = mark->child(0)) lift->setLocalPosition(ch::Vec3(0.f, topOf(*at) + markAbove, 0.f));
}

// ================================================================ 3. lifecycle

void tutplayer::start() {
  if (targets.size() < static_cast<size_t>(targetCount)) {
    ch::logLine(scene().runtime(), "tutplayer on '" + object().path() + "': 'targets' has " + std::to_string(targets.size()) +
                                       " entries, it needs T0 to T21 (" + std::to_string(targetCount) + "); the tutorial is off");
    setEnabled(false);
    return;
  }
  tutupdate();
}

SceneObject* tutplayer::goal(int& step) {
  // On this path `step` is not written; callers may read it only after a non-null result.
  if (notshow || !enabled() || !object().activeInHierarchy()) return nullptr;
  levelLoader.LoadTut();
  step = levelLoader.tut;
  return step <= lastStep ? T(step) : nullptr;
}

void tutplayer::lateFrameStep() {
  if (notshow || !tutarrow) {
    placeMark(nullptr);
    return;
  }
  levelLoader.LoadTut();
  const int s = levelLoader.tut;
  SceneObject* target = T(s);
  if (!target) {  // a saved step outside the tutorial's range
    placeMark(nullptr);
    return;
  }
  pointArrow(*target);
  if (horizontalDistance(*tutarrow, *target) < reach) checktut();

  levelLoader.LoadTut();
  const int now = levelLoader.tut;
  if (SceneObject* next = T(now)) tutarrow->setActive(horizontalDistance(*tutarrow, *next) >= arrowNear);
  placeMark(now <= lastStep && !notshow ? T(now) : nullptr);

  // The group's own progress moves it on too, wherever the hero stands.
  const Step* st = stepAt(now);
  if (!st || st->watch == Test::None) return;
  for (int i = st->first; i <= st->last; ++i)
    if (!passes(st->watch, i)) return;
  run(st->watched, now);
}

// ================================================================ 4. the step check

void tutplayer::checktut() {
  levelLoader.LoadTut();
  const int step = levelLoader.tut;
  const Step* st = step <= lastStep ? stepAt(step) : nullptr;
  if (!st) return;
  run(st->arrival, step);
  if (passes(st->test, st->tested)) run(st->then, step);
}

bool tutplayer::passes(Test test, int target) const {
  switch (test) {
    case Test::None:
      return false;
    case Test::Always:
      return true;
    case Test::Emptied:
      return peasantEmpty(target);
    case Test::Cut:
      return cut(target);
    case Test::Beaten:
      return beaten(target);
    case Test::Gone:
      return !active(target);
  }
  return false;
}

void tutplayer::run(const std::vector<Op>& ops, int step) {
  for (const Op& op : ops) {
    switch (op.what) {
      case Do::Show:
        show(op.arg, true);
        break;
      case Do::Hide:
        show(op.arg, false);
        break;
      case Do::Next:
        setStep(step + 1);
        break;
      case Do::JumpTo:
        setStep(op.arg);
        break;
      case Do::Check:
        checktut();
        break;
      case Do::Story:
        story(static_cast<storybook::Card>(op.arg));
        break;
      case Do::ArrowOn:
      case Do::ArrowOff:
        if (tutarrow) tutarrow->setActive(op.what == Do::ArrowOn);
        break;
      case Do::StopJoystick:
        storybook::stopJoystick(scene());
        break;
      case Do::StoneIfUntouched:
        if (stoneUntouched()) show(stoneTarget, true);
        break;
      case Do::Woodcutters:
        for (woodcutter* w : woodcutters)
          if (w) w->object().setActive(true);
        break;
      case Do::EnemiesLater:
        invoke("camshowenemy", enemyShowDelay);
        break;
      case Do::CameraShow:
        cameraShow(op.arg);
        break;
      case Do::Quiet:
        notshow = true;
        invoke("offarrow", offarrowDelay);
        break;
      case Do::HireWoodworker:
        levelLoader.LoadWoodWorker();
        levelLoader.woodworker = 1;
        levelLoader.SaveWoodWorker();
        break;
      case Do::InfoButton:
        if (infobtn) {
          infobtn->setActive(true);
          if (op.arg == 1)
            if (SceneObject* card = infobtn->child(1)) card->setActive(true);
        }
        break;
      case Do::ChopperLater:
        invoke("runchopper", chopperDelay);
        break;
      case Do::ChopperAgain:
        invoke("runchopper", chopperRestartDelay);
        break;
      case Do::Off:
        setEnabled(false);
        break;
    }
  }
}

void tutplayer::camshowenemy() {
  levelLoader.LoadTut();
  const int step = levelLoader.tut;
  if (const Step* st = stepAt(step)) run(st->enemies, step);
}

void tutplayer::runchopper() {
  // Two passes: checkstatus() has run on the whole list before the first choosetree().
  for (woodcutter* w : woodcutters)
    if (w) w->checkstatus();
  for (woodcutter* w : woodcutters)
    if (w) w->choosetree();
}

void tutplayer::offarrow() {
  if (tutarrow) tutarrow->setActive(false);
}

// ================================================================ 5. the rebuild on start

void tutplayer::tutupdate() {
  levelLoader.LoadTut();
  const int saved = levelLoader.tut;
  if (saved >= doneStep) {
    run(doneRebuild(), saved);
  } else if (const Step* st = stepAt(saved)) {
    if (st->first != saved) setStep(st->first);
    run(st->rebuild, st->first);
  }
  levelLoader.Loadplup();
  if (levelLoader.plup == 1) show(stoneTarget, false);
}
