/*
 * Runs the shared work cycle on a worker's own fields, reached through the accessors of W. search
 * picks a node and sends the agent there, step reacts to arrival, and blow counts landed hits into
 * handful. The going and gobarn flags tell step whether target is a node or home. takeParts must
 * come before the first search, which needs the agent.
 */
#include "workers/harvester.h"

#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/tree.h"
#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "workers/miner.h"
#include "workers/woodcutter.h"

template <class W>
void harvester<W>::takeParts(W& w) {
  w.agent = w.object().template getComponent<ch::NavAgent>();
  w.animator = w.object().template getComponent<ch::Animator>();
  ch::Camera* cam = w.scene().mainCamera();
  w.resources = cam ? cam->object().template getComponentInChildren<::resources>(true) : nullptr;
}

template <class W>
void harvester<W>::search(W& w) {
  if (w.handful > 3) return;  // a full load goes home, not to work
  // Callers clear the node first: one still set here is taken again, even with no hits left, when
  // the first list entry is spent.
  auto& current = W::node(w);
  for (auto* n : W::nodes(w)) {
    if (n && n->cutnum > 0) current = n;
    if (!current) continue;
    w.target = &current->object();
    if (w.agent) {
      w.agent->setStopped(false);
      w.agent->setDestination(w.target->position());
    }
    W::going(w) = true;
    w.gobarn = false;
    if (w.animator) {
      w.animator->setBool("idle", false);
      w.animator->setBool("walkwood", false);
      w.animator->setBool("cut", false);
    }
    return;
  }
  if (w.animator) {
    w.animator->setBool("walkwood", false);
    w.animator->setBool("idle", true);
  }
  // A retry that fails books the next one, so the worker asks again every 10 s.
  w.invoke(W::searchMethod, retryDelay);
}

template <class W>
void harvester<W>::blow(W& w) {
  auto* n = W::node(w).get();
  if (!n) return;
  n->cutwc();
  ++w.handful;
}

template <class W>
void harvester<W>::headHome(W& w) {
  w.target = w.barn;
  if (w.agent && w.barn) {
    w.agent->setStopped(false);
    w.agent->setDestination(w.barn->position());
  }
  W::going(w) = false;
  w.gobarn = true;
  if (w.animator) {
    w.animator->setBool("cut", false);
    w.animator->setBool("walkwood", true);
  }
}

template <class W>
void harvester<W>::step(W& w) {
  if (!w.target) return;
  const float d = ch::distance(w.object().position(), w.target->position());
  if (W::going(w) && d <= W::nodeReach) {
    auto& current = W::node(w);
    // The full load is tested before the spent node: search turns away four blows, so the other
    // order would leave the worker with no goal. A node spent after two blows keeps handful at 2,
    // and the next needs only two more.
    if (w.handful >= blowsPerLoad) {
      headHome(w);
      if (auto* load = W::load(w)) load->setActive(true);
      current = nullptr;
    } else if (!current || current->cutnum <= 0) {
      current = nullptr;
      W::going(w) = false;
      search(w);
    } else {
      if (w.agent) w.agent->setStopped(true);
      if (w.animator) w.animator->setBool("cut", true);
    }
    return;
  }
  if (w.gobarn && d <= W::homeReach) {
    // When no node is found after a delivery, gobarn and the home target stay set; handful 0 then
    // prevents a second delivery.
    if (w.handful < blowsPerLoad || (W::waitsForHome && !w.target->activeInHierarchy())) {
      if (w.animator) {
        w.animator->setBool("walkwood", false);
        w.animator->setBool("idle", true);
      }
      return;
    }
    w.handful = 0;
    if (auto* load = W::load(w)) load->setActive(false);
    W::node(w) = nullptr;
    search(w);
    if (auto* home = W::homeAnimator(w)) home->play(W::homeState, 0, 0.f);
    W::deliver(w);
  }
}

// The template bodies live here, so a new worker type needs its own line to link.
template class harvester<woodcutter>;
template class harvester<miner>;
