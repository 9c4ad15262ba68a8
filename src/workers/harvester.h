#pragma once
// What woodcutters and miners share: the node search, walking out, working a node until four
// blows are landed, carrying the load home and delivering it.  Each worker keeps its own
// field names (`tempTree`/`temprock`, `gochop`/`gomine`, ...); `W` gives the logic access to
// them and says what differs (reach distances, the delivery, the home's state).
//
//   seated -> search -> going to a node -> working (blows by `doneslash`) -> going home
//   -> delivery -> search ...; a failed search idles and retries once after 10 s.
#include "platform/core/math.h"

namespace ch {
class Animator;
class NavAgent;
class SceneObject;
}  // namespace ch

template <class W>
class harvester {
 public:
  static constexpr int blowsPerLoad = 4;
  static constexpr float retryDelay = 10.f;

  // The node search (`choosetree` / `chooserock`).
  static void search(W& w);
  // A blow lands on the current node.
  static void blow(W& w);
  // Head home with the load.
  static void headHome(W& w);
  // The frame step: arrival at a node or at home.
  static void step(W& w);
  // Takes the agent, the animator and the resource counters (on start).
  static void takeParts(W& w);
};
