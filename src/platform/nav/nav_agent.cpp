#include "platform/nav/nav_agent.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"

namespace ch {

CH_REGISTER_COMPONENT(NavAgent) {
  t.field("speed", &NavAgent::speed, above(0));
  t.field("acceleration", &NavAgent::acceleration, above(0));
  t.field("angularSpeed", &NavAgent::angularSpeed, atLeast(0));
  t.field("stoppingDistance", &NavAgent::stoppingDistance, atLeast(0));
  t.field("radius", &NavAgent::radius, atLeast(0));
  t.field("height", &NavAgent::height, above(0));
  t.field("baseOffset", &NavAgent::baseOffset, worldPlace());
  t.field("updateRotation", &NavAgent::updateRotation);
  t.method("resetPath", &NavAgent::resetPath);
}

NavAgent::~NavAgent() {
  if (nav_) nav_->detach(*this);
}

void NavAgent::onActivation() { scene().system<Navigation>().attach(*this); }

void NavAgent::onDeactivation() {
  if (nav_) nav_->detach(*this);
}

Query<Vec3> NavAgent::setDestination(const Vec3& target) {
  return scene().system<Navigation>().requestDestination(*this, target);
}

Vec3 NavAgent::destination() const { return hasDestination_ ? destination_ : object().position(); }

void NavAgent::resetPath() {
  if (nav_) nav_->clearPath(*this);
  else hasDestination_ = arrived_ = false;
}

void NavAgent::setStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (nav_) nav_->applyStopped(*this);
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_) return 0.f;
  if (nav_) return nav_->remainingDistance(*this);
  return arrived_ ? remainingAtArrival_ : distance(object().position(), destination_);
}

bool NavAgent::hasPath() const { return nav_ && !arrived_ && nav_->following(*this); }
bool NavAgent::pathPending() const { return nav_ && nav_->pending(*this); }
bool NavAgent::pathPartial() const { return nav_ && nav_->partial(*this); }
bool NavAgent::isOnNavMesh() const { return crowdIndex_ >= 0; }

Query<Vec3> NavAgent::warp(const Vec3& position) { return scene().system<Navigation>().warp(*this, position); }

}  // namespace ch
