#pragma once
// The zone controller on the main camera.  A paid zone pad calls Upzone(): the saved zone
// level goes up by one, the camera pulls out to the overview, the zone ring grows to the new
// level's size at 0.5 scale units per second, and then the level's objects are switched,
// enemy activity moves to the level's spawner and the camera shows the level's point of
// interest.  Every start puts the scene in the saved level's state at once.
//
// Levels 2..9 use spawner (level - 2); levels 2..7 target (level - 2), level 9 target 6.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
}
class cameramovement;

class zoneupg : public ch::Component {
  CH_COMPONENT(zoneupg)
 public:
  static constexpr int maxLevel = 9;
  static constexpr float growthRate = 0.5f;  // ring scale units per second
  static constexpr float overviewFarClip = 1000.f;
  static constexpr float normalFarClip = 50.f;

  LevelLoader levelLoader;
  ch::SceneObject* zone = nullptr;
  std::vector<ch::Vec3> zoneradius;
  ::cameramovement* cameramovement = nullptr;
  std::vector<ch::SceneObject*> enemygens;
  std::vector<ch::SceneObject*> targets;
  ch::SceneObject* activate1 = nullptr;
  ch::SceneObject* deactivate1 = nullptr;
  ch::SceneObject* activate2 = nullptr;
  ch::SceneObject* deactivate2 = nullptr;
  ch::SceneObject* activate3 = nullptr;
  ch::SceneObject* deactivate3 = nullptr;
  ch::SceneObject* activate4 = nullptr;
  ch::SceneObject* deactivate4 = nullptr;
  ch::SceneObject* activate5 = nullptr;
  ch::SceneObject* deactivate5 = nullptr;
  ch::SceneObject* activate6 = nullptr;
  ch::SceneObject* deactivate6 = nullptr;
  ch::SceneObject* activate7 = nullptr;
  ch::SceneObject* deactivate7 = nullptr;
  ch::SceneObject* activate8 = nullptr;
  ch::SceneObject* deactivate8 = nullptr;
  ch::SceneObject* activate9 = nullptr;
  ch::SceneObject* deactivate9 = nullptr;

  // The camera is pulled out over the whole kingdom (an upgrade's or the map button's view).
  bool overview() const;

  void Upzone();
  void zoneupdate();
  void runactivate();
  void showzone();
  void onzone();
  void offcamzon();
  void offclip();
  // The ring's growth to the new level's size, then the level's effects.
  ch::Sequence zoneup();

  void start() override;

 private:
  void pair(int k);
  void spawnerOn(int index);
  void allSpawnersOff();
  // Sets showobj to target `index` and starts a show (level 6's long show hides the ring).
  void showTarget(int index, bool longShow);
  bool targetActive(int index) const;
  void setFarClip(float distance);
  // The ring's size of `level`; false (and a log line naming the field) when the list has none.
  bool radiusOf(int level, ch::Vec3& out) const;
};
