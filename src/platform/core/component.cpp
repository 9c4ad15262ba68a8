/*
 * Connects a component to its scene and to its type description. Named methods and sequences are
 * looked up in the ComponentType, while delayed calls, running sequences and activation notices
 * are handed to the Scene with the component as their owner. Most calls therefore need object_ to
 * be set, which it is not while the constructor runs. The scope guard that exposes the runtime
 * during construction and the tag helpers of ContactInfo are here too.
 */
#include "platform/core/component.h"

#include <stdexcept>

#include "platform/core/component_registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ch {

Component::~Component() = default;

const std::string& Component::typeName() const { return type().name; }
Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The new flag is already stored, so in these cases it changes without a notice. The null test
  // must stay first, since the others go through object_.
  if (!object_ || object_->removed() || object_->scene().building() || !object_->activeInHierarchy()) return;
  // active_ holds the last notified state; comparing with it avoids a second notice for a state
  // already reported.
  if (e && !active_) scene().componentActivated(*this);
  else if (!e && active_) scene().componentDeactivated(*this, false);
}

bool Component::hasMethod(const std::string& name) const { return type().method(name) != nullptr; }

bool Component::callMethod(const std::string& name) {
  const MethodInfo* m = type().method(name);
  if (!m) return false;
  m->call(*this);
  return true;
}

// A single call takes the same route as a repeating one, with a repeat time of 0. The name is not
// looked up here.
void Component::invoke(const std::string& method, float delaySeconds) { scene().scheduleCall(*this, method, delaySeconds, 0.f); }
void Component::invokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
  scene().scheduleCall(*this, method, delaySeconds, repeatSeconds);
}
// The scene gets a pointer to the name to cancel that method's calls, or nullptr from the overload
// without a name.
void Component::cancelInvoke(const std::string& method) { scene().cancelCalls(*this, &method); }
void Component::cancelInvoke() { scene().cancelCalls(*this, nullptr); }
bool Component::isInvoking(const std::string& method) const { return scene().hasCall(*this, method); }

SequenceStart Component::startSequence(const std::string& name) {
  const SequenceInfo* s = type().sequence(name);
  // The lookup comes before the activity test, so an unknown name throws on an inactive object as
  // well.
  if (!s) throw std::invalid_argument(typeName() + " on '" + object_->path() + "' has no sequence '" + name + "'");
  // An inactive object starts nothing, so the sequence is not even made.
  if (!object_->activeInHierarchy()) return scene().startSequence(*this, Sequence(), name);
  return scene().startSequence(*this, s->make(*this), name);
}
// The sequence is taken by value and moved on, so the scene receives it and the caller keeps no
// share.
SequenceStart Component::startSequence(Sequence seq, const std::string& name) {
  return scene().startSequence(*this, std::move(seq), name);
}
void Component::stopSequence(const std::string& name) { scene().stopSequences(*this, &name); }
void Component::stopAllSequences() { scene().stopSequences(*this, nullptr); }
int Component::runningSequences() const { return scene().sequenceCount(*this); }

namespace {
// Set only while a scene constructs a component.
thread_local Runtime* tConstructing = nullptr;
}  // namespace

// Saving the previous value lets constructions nest: if building a component for scene A
// constructs one for scene B, B's runtime is visible inside and A's returns afterwards. Guards
// must end in reverse order, as scoped locals do.
ComponentConstruction::ComponentConstruction(Scene& scene) : previous_(tConstructing) { tConstructing = &scene.runtime(); }
ComponentConstruction::~ComponentConstruction() { tConstructing = previous_; }
Runtime* ComponentConstruction::runtime() { return tConstructing; }

const std::string& ContactInfo::otherTag() const {
  // Static, so the returned reference stays valid when there is no other object.
  static const std::string none;
  return other ? other->tag() : none;
}
bool ContactInfo::otherHasTag(const std::string& tag) const { return other && other->compareTag(tag); }

}  // namespace ch
