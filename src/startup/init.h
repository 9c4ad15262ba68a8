#pragma once
// Start-up of the outside services: analytics (events beside the saved progress, in
// analytics.jsonl) and the social network.  Placed once in every playable scene.
#include "platform/core/component.h"

class init : public ch::Component {
  CH_COMPONENT(init)
 public:
  void start() override;
};
