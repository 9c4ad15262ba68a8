#pragma once
// Components: the behaviour attached to scene objects, called by the scene on its lifecycle
// and loop, and by contacts, particle hits, delayed calls and timed sequences.
//
// Lifecycle, per component: constructed ("on creation") when the scene is built;
// onActivation() every time it becomes enabled while its object is active in the hierarchy;
// start() once, before its first step; physicsStep() / frameStep() / lateFrameStep();
// onDeactivation().  Inactive objects and disabled components get no steps.
#include <cstdint>
#include <string>

#include "platform/core/contact.h"
#include "platform/core/sequence.h"
#include "platform/core/status.h"

namespace ch {

class SceneObject;
class Scene;
class Runtime;
struct ComponentType;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Filled in by CH_COMPONENT: the type CH_REGISTER_COMPONENT describes.
  virtual const ComponentType& type() const = 0;
  const std::string& typeName() const;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  uint64_t id() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const { return active_; }

  // ---- lifecycle ----
  virtual void onActivation() {}
  virtual void start() {}
  virtual void physicsStep() {}
  virtual void frameStep() {}
  virtual void lateFrameStep() {}
  virtual void onDeactivation() {}
  // True for the few components that must keep working while game time is paused (a pause
  // menu's own animation): they get frameStep() and lateFrameStep() in paused frames too,
  // with a frame time of 0 (the real one is Scene::unscaledDeltaTime()).
  virtual bool runsWhilePaused() const { return false; }

  // ---- contacts between solid colliders ----
  // The defaults do nothing and mark the component as deaf to that report, so the physics
  // world stops calling it: in a melee most components of a fighter get thousands a step.
  virtual void contactBegin(const ContactInfo&) { deaf_ |= kDeafContactBegin; }
  virtual void duringContact(const ContactInfo&) { deaf_ |= kDeafDuringContact; }
  virtual void contactEnd(const ContactInfo&) { deaf_ |= kDeafContactEnd; }
  // ---- trigger volumes ----
  virtual void triggerEnter(const ContactInfo&) { deaf_ |= kDeafTriggerEnter; }
  virtual void triggerInside(const ContactInfo&) { deaf_ |= kDeafTriggerInside; }
  virtual void triggerLeave(const ContactInfo&) { deaf_ |= kDeafTriggerLeave; }
  // The reports (kDeaf... bits) this component is known to ignore.
  enum : uint8_t {
    kDeafContactBegin = 1,
    kDeafDuringContact = 2,
    kDeafContactEnd = 4,
    kDeafTriggerEnter = 8,
    kDeafTriggerInside = 16,
    kDeafTriggerLeave = 32,
  };
  bool ignores(uint8_t report) const { return (deaf_ & report) != 0; }
  // ---- a particle of `effect`'s particle effect struck this object ----
  virtual void particleHit(SceneObject& effect) { (void)effect; }

  // ---- named methods ----
  // Calls a registered method; false when this component has none of that name.
  bool callMethod(const std::string& name);
  bool hasMethod(const std::string& name) const;

  // ---- delayed calls (keep running while the object is inactive) ----
  void invoke(const std::string& method, float delaySeconds);
  void invokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
  void cancelInvoke(const std::string& method);
  void cancelInvoke();
  bool isInvoking(const std::string& method) const;

  // ---- timed sequences (end when the object is deactivated) ----
  // Starts a registered sequence by name; its first step runs at once.  Running, Finished
  // (it ended in that step) or NotStarted (the object is inactive).  An unknown name throws.
  SequenceStart startSequence(const std::string& name);
  // Starts a sequence made by the caller (one that takes arguments); `name` lets stopSequence find it.
  SequenceStart startSequence(Sequence seq, const std::string& name = {});
  void stopSequence(const std::string& name);
  void stopAllSequences();
  int runningSequences() const;

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  uint64_t id_ = 0;
  bool enabled_ = true;
  bool active_ = false;  // enabled and object active in hierarchy, as last notified
  bool started_ = false;
  bool pendingStart_ = false;
  int liveIndex_ = -1;
  uint8_t deaf_ = 0;
};

// Held by the scene while it constructs a component, so that what the component's members
// make in their constructors (a progress record binds to the run's preference store) can
// find the runtime of the scene they are being made for.
class ComponentConstruction {
 public:
  explicit ComponentConstruction(Scene& scene);
  ~ComponentConstruction();
  ComponentConstruction(const ComponentConstruction&) = delete;
  ComponentConstruction& operator=(const ComponentConstruction&) = delete;
  // The runtime of the scene constructing a component on this thread; nullptr outside.
  static Runtime* runtime();

 private:
  Runtime* previous_;
};

}  // namespace ch

// In a component's class body: gives it its type, which CH_REGISTER_COMPONENT describes in
// the component's source file.
#define CH_COMPONENT(Type)                                                  \
 public:                                                                    \
  static constexpr const char* kTypeName = #Type;                           \
  static const ::ch::ComponentType& staticType();                           \
  const ::ch::ComponentType& type() const override { return staticType(); } \
                                                                            \
 private:
