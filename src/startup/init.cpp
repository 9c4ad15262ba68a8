#include "startup/init.h"

#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/social_network.h"

CH_REGISTER_COMPONENT(init) {}

// Neither result is waited for: a service that fails to start logs it and the game plays on.
void init::start() {
  scene().runtime().service<ch::Analytics>().initialise();
  scene().runtime().service<ch::SocialNetwork>().initialise();
}
