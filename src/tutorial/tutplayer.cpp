#include "tutorial/tutplayer.h"

#include <cmath>
#include <string>

#include "economy/rock.h"
#include "economy/tree.h"
#include "enemies/enemy.h"
#include "hero/cameramovement.h"
#include "hero/storybook.h"
#include "platform/core/camera.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "workers/taxpeasant.h"
#include "workers/woodcutter.h"

using ch::SceneObject;

CH_REGISTER_COMPONENT(tutplayer) {
  t.field("tutarrow", &tutplayer::tutarrow);
  t.field("infobtn", &tutplayer::infobtn);
  t.field("targets", &tutplayer::targets);
  t.field("stories", &tutplayer::stories);
  t.field("woodcutters", &tutplayer::woodcutters);
  t.method("tutupdate", &tutplayer::tutupdate);
  t.method("checktut", &tutplayer::checktut);
  t.method("camshowenemy", &tutplayer::camshowenemy);
  t.method("runchopper", &tutplayer::runchopper);
  t.method("offarrow", &tutplayer::offarrow);
}

// ---------------------------------------------------------------- small helpers

SceneObject* tutplayer::T(int i) const {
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
  return p && p->hitnum <= 0;
}

bool tutplayer::cut(int i) const {
  SceneObject* o = T(i);
  if (!o) return false;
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
  SceneObject* stone = T(21);
  SceneObject* first = stone ? stone->child(0) : nullptr;
  return first && first->activeSelf();
}

void tutplayer::setStep(int n) {
  levelLoader.tut = n;
  levelLoader.SaveTut();
}

void tutplayer::stepUp() {
  levelLoader.LoadTut();
  setStep(levelLoader.tut + 1);
}

void tutplayer::story(int card) { storybook::tell(levelLoader, stories, static_cast<storybook::Card>(card)); }

void tutplayer::cameraShow(int i) {
  ch::Camera* cam = scene().mainCamera();
  auto* rig = cam ? cam->object().getComponent<cameramovement>() : nullptr;
  if (!rig) return;
  rig->showobj = T(i);
  rig->onshow();
}

float tutplayer::horizontalDistance(const SceneObject& a, const SceneObject& b) {
  const ch::Vec3 p = a.position();
  ch::Vec3 q = b.position();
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
  if (len < 1e-6f) return;
  q.y /= len;
  q.w /= len;
  tutarrow->setRotation(q);
}

// ---------------------------------------------------------------- lifecycle

void tutplayer::start() {
  if (targets.size() < static_cast<size_t>(targetCount)) {
    ch::logLine("tutplayer on '" + object().path() + "': 'targets' has " + std::to_string(targets.size()) +
                " entries, it needs T0 to T21 (" + std::to_string(targetCount) + "); the tutorial is off");
    setEnabled(false);
    return;
  }
  tutupdate();
}

SceneObject* tutplayer::goal(int& step) {
  if (notshow || !enabled() || !object().activeInHierarchy()) return nullptr;
  levelLoader.LoadTut();
  step = levelLoader.tut;
  return step <= lastStep ? T(step) : nullptr;
}

void tutplayer::lateFrameStep() {
  if (notshow || !tutarrow) return;
  levelLoader.LoadTut();
  const int s = levelLoader.tut;
  SceneObject* target = T(s);
  if (!target) return;  // a saved step outside the tutorial's range
  pointArrow(*target);
  if (horizontalDistance(*tutarrow, *target) < reach) checktut();

  levelLoader.LoadTut();
  const int now = levelLoader.tut;
  if (SceneObject* next = T(now)) tutarrow->setActive(horizontalDistance(*tutarrow, *next) >= arrowNear);

  switch (now) {
    case 1: case 2: case 3:
      if (!active(1) && !active(2) && !active(3)) checktut();
      break;
    case 6: case 7: case 8:
      if (cut(6) && cut(7) && cut(8)) checktut();
      break;
    case 9:
      if (!active(9)) invoke("camshowenemy", enemyShowDelay);
      break;
    case 10: case 11:
      if (beaten(10) && beaten(11)) {
        setStep(12);
        show(12, true);
        show(13, true);
        show(14, true);
      }
      break;
    case 12: case 13: case 14:
      if (cut(12) && cut(13) && cut(14)) {
        setStep(15);
        show(15, true);
      }
      break;
    case 15:
      if (!active(15)) invoke("camshowenemy", enemyShowDelay);
      break;
    case 16: case 17:
      if (beaten(16) && beaten(17)) {
        show(18, true);
        setStep(18);
      }
      break;
    case 18:
      if (!active(18)) checktut();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- the step check

void tutplayer::checktut() {
  levelLoader.LoadTut();
  const int step = levelLoader.tut;
  if (step < 0 || step > lastStep) return;
  switch (step) {
    case 0:
      setStep(1);
      story(storybook::welcome);
      show(0, false);
      show(1, true);
      show(2, true);
      show(3, true);
      storybook::stopJoystick(scene());
      break;
    case 1: case 2: case 3:
      if (peasantEmpty(step)) stepUp();
      if (levelLoader.tut == 4) show(4, true);
      break;
    case 4:
      setStep(5);
      if (tutarrow) tutarrow->setActive(false);
      break;
    case 5:
      if (active(4)) break;
      show(6, true);
      show(7, true);
      show(8, true);
      if (tutarrow) tutarrow->setActive(true);
      stepUp();
      story(storybook::forest);
      show(5, false);
      storybook::stopJoystick(scene());
      break;
    case 6: case 7:
      if (cut(step)) stepUp();
      break;
    case 8:
      show(9, true);
      if (cut(8)) stepUp();
      break;
    case 9:
      if (!active(9)) invoke("camshowenemy", enemyShowDelay);
      break;
    case 10:
      if (beaten(10)) stepUp();
      break;
    case 11:
      show(12, true);
      show(13, true);
      show(14, true);
      if (beaten(11)) stepUp();
      break;
    case 12: case 13:
      if (cut(step)) stepUp();
      break;
    case 14:
      show(15, true);
      if (cut(14)) stepUp();
      break;
    case 15:
      if (!active(15)) invoke("camshowenemy", enemyShowDelay);
      break;
    case 16:
      if (beaten(16)) stepUp();
      break;
    case 17:
      show(18, true);
      if (beaten(17)) stepUp();
      break;
    case 18:
      if (active(18)) break;
      show(19, true);
      if (stoneUntouched()) show(21, true);
      stepUp();
      for (woodcutter* w : woodcutters)
        if (w) w->object().setActive(true);
      break;
    case 19:
      notshow = true;
      invoke("offarrow", offarrowDelay);
      show(20, true);
      show(19, false);
      if (stoneUntouched()) show(21, true);
      stepUp();
      story(storybook::crown);
      levelLoader.LoadWoodWorker();
      levelLoader.woodworker = 1;
      levelLoader.SaveWoodWorker();
      if (infobtn) {
        infobtn->setActive(true);
        if (SceneObject* second = infobtn->child(1)) second->setActive(true);
      }
      invoke("runchopper", chopperDelay);
      storybook::stopJoystick(scene());
      break;
    default:
      break;
  }
}

void tutplayer::camshowenemy() {
  levelLoader.LoadTut();
  if (levelLoader.tut == 9) {
    setStep(10);
    show(10, true);
    show(11, true);
    cameraShow(10);
  }
  if (levelLoader.tut == 15) {
    setStep(16);
    show(16, true);
    show(17, true);
    cameraShow(16);
  }
}

void tutplayer::runchopper() {
  for (woodcutter* w : woodcutters)
    if (w) w->checkstatus();
  for (woodcutter* w : woodcutters)
    if (w) w->choosetree();
}

void tutplayer::offarrow() {
  if (tutarrow) tutarrow->setActive(false);
}

// ---------------------------------------------------------------- the rebuild on start

void tutplayer::tutupdate() {
  levelLoader.LoadTut();
  const int saved = levelLoader.tut;
  auto showAll = [this](std::initializer_list<int> list, bool on) {
    for (int i : list) show(i, on);
  };
  if (saved >= 4) {
    show(0, false);
    showAll({1, 2, 3}, true);
  }
  if (saved >= 1 && saved <= 3) {
    setStep(1);
    showAll({1, 2, 3}, true);
    show(0, false);
  } else if (saved == 4) {
    show(4, true);
    show(0, false);
  } else if (saved >= 6 && saved <= 8) {
    setStep(6);
    showAll({4, 6, 7, 8}, true);
    show(5, false);
  } else if (saved == 9) {
    showAll({4, 9, 6, 7, 8}, true);
    show(5, false);
  } else if (saved == 10 || saved == 11) {
    setStep(10);
    showAll({4, 9, 10, 11, 6, 7, 8}, true);
    show(5, false);
    cameraShow(10);
  } else if (saved >= 12 && saved <= 14) {
    setStep(12);
    showAll({4, 9, 12, 13, 14, 6, 7, 8}, true);
    show(5, false);
  } else if (saved == 15) {
    showAll({4, 9, 15, 6, 7, 8, 12, 13, 14}, true);
    show(5, false);
  } else if (saved == 16 || saved == 17) {
    setStep(16);
    showAll({4, 9, 15, 16, 17, 6, 7, 8, 12, 13, 14}, true);
    show(5, false);
    cameraShow(16);
  } else if (saved == 18) {
    showAll({4, 9, 15, 18, 6, 7, 8, 12, 13, 14}, true);
    show(5, false);
  } else if (saved == lastStep) {
    if (infobtn) infobtn->setActive(true);
    showAll({4, 9, 15, 18, 19, 20, 21, 6, 7, 8, 12, 13, 14}, true);
    for (woodcutter* w : woodcutters)
      if (w) w->object().setActive(true);
    if (tutarrow) tutarrow->setActive(false);
    show(5, false);
  } else if (saved >= doneStep) {
    if (infobtn) infobtn->setActive(true);
    showAll({4, 9, 15, 18, 20, 21, 6, 7, 8, 12, 13, 14}, true);
    for (woodcutter* w : woodcutters)
      if (w) w->object().setActive(true);
    if (tutarrow) tutarrow->setActive(false);
    show(5, false);
    invoke("runchopper", chopperRestartDelay);
    setEnabled(false);
  }
  levelLoader.Loadplup();
  if (levelLoader.plup == 1) show(21, false);
}
