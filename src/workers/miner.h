#pragma once
// A miner: walks to the first rock of its list with hits left, breaks at it until four blows
// have landed (its mining animation calls `doneslash`), carries the stone home to `barn` and
// adds 5 stone.  A miner with a full load waits at a home that is not built yet.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"
#include "workers/harvester.h"

namespace ch {
class Animator;
class NavAgent;
class SceneObject;
}  // namespace ch
class Rock;
class resources;

class miner : public ch::Component {
  CH_COMPONENT(miner)
 public:
  static constexpr int delivery = 5;

  LevelLoader levelLoader;
  ch::Handle<Rock> temprock;
  ch::NavAgent* agent = nullptr;
  ch::Animator* animator = nullptr;
  ch::SceneObject* barn = nullptr;       // the drop-off point at home; hidden until built
  ch::SceneObject* rockmined = nullptr;  // the stone carried home
  std::vector<Rock*> rocks;              // in order of preference
  ch::ObjectHandle target;
  bool gomine = false;
  bool gobarn = false;
  int handful = 0;
  ch::Handle<::resources> resources;

  void checkstatus() {}
  void chooserock();
  void doneslash();
  void backtobarn();

  void start() override;
  void frameStep() override;

 private:
  friend class harvester<miner>;
  static constexpr float nodeReach = 1.5f;
  static constexpr float homeReach = 1.f;
  static constexpr bool waitsForHome = true;
  static constexpr const char* searchMethod = "chooserock";
  static constexpr const char* homeState = "smith";
  static ch::Handle<Rock>& node(miner& w) { return w.temprock; }
  static std::vector<Rock*>& nodes(miner& w) { return w.rocks; }
  static bool& going(miner& w) { return w.gomine; }
  static ch::SceneObject* load(miner& w) { return w.rockmined; }
  static ch::Animator* homeAnimator(miner& w);
  static void deliver(miner& w);
};
