#pragma once
// A woodcutter: once "woodworker" is above 0 it walks to the first tree of its list with hits
// left, chops until four blows have landed (its chopping animation calls `doneslash`),
// carries the logs home to `barn` and adds 6 wood.  Until then it sits.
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
class tree;
class resources;

class woodcutter : public ch::Component {
  CH_COMPONENT(woodcutter)
 public:
  static constexpr int delivery = 6;

  LevelLoader levelLoader;
  ch::Handle<tree> tempTree;
  ch::NavAgent* agent = nullptr;
  ch::Animator* animator = nullptr;
  ch::SceneObject* barn = nullptr;       // the drop-off point at home
  ch::SceneObject* woodchops = nullptr;  // the logs carried home
  std::vector<tree*> trees;              // in order of preference
  ch::ObjectHandle target;
  bool gochop = false;
  bool gobarn = false;
  int handful = 0;
  ch::Handle<::resources> resources;

  void checkstatus();
  void choosetree();
  void doneslash();
  void backtobarn();

  void start() override;
  void frameStep() override;

 private:
  friend class harvester<woodcutter>;
  static constexpr float nodeReach = 2.f;
  static constexpr float homeReach = 0.5f;
  static constexpr bool waitsForHome = false;
  static constexpr const char* searchMethod = "choosetree";
  static constexpr const char* homeState = "woodhouse";
  static ch::Handle<tree>& node(woodcutter& w) { return w.tempTree; }
  static std::vector<tree*>& nodes(woodcutter& w) { return w.trees; }
  static bool& going(woodcutter& w) { return w.gochop; }
  static ch::SceneObject* load(woodcutter& w) { return w.woodchops; }
  static ch::Animator* homeAnimator(woodcutter& w);
  static void deliver(woodcutter& w);
};
