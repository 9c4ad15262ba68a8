#pragma once
// A tax-paying peasant.  Declared here with what the hero's punch reaches; wandering and
// dropping coins come with the peasants.
#include "platform/core/component.h"

namespace ch {
class SceneObject;
}

class TaxPeasant : public ch::Component {
  CH_COMPONENT(TaxPeasant)
 public:
  ch::SceneObject* player = nullptr;  // who struck it last; its coins fly there

  // One punch.
  void damage();
};
