/*
 * Turns animator states into draw poses for scene objects. Rules are parsed and checked from JSON,
 * resolveTargets() then gives each distinct object one slot in targets_ and maps every rule to a
 * slot, and update() clears the slots and accumulates the matching rules into them in list order.
 * poseOf() only reads the slots, so its answer is as fresh as the last update().
 */
#include "platform/render/pose_driver.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ch {

namespace {
constexpr float kPi = 3.14159265358979f;

const std::pair<const char*, PoseMotion> kMotions[] = {
    {"swing", PoseMotion::Swing}, {"fall", PoseMotion::Fall}, {"shrink", PoseMotion::Shrink}, {"bob", PoseMotion::Bob},
    {"scale", PoseMotion::Scale}, {"tilt", PoseMotion::Tilt}, {"offset", PoseMotion::Offset}};

// Adds one rule's motion at normalized time t with weight w to a pose.
void apply(const PoseRule& r, float t, float w, DrawPose& pose) {
  Vec3 axis = normalized(r.axis);
  // A unit axis has length 1, so a result under one half means normalizing found no direction.
  if (magnitude(axis) < 0.5f) axis = vec3::right;
  // The weight scales the angle. Multiplying on the right turns about axes already turned by
  // earlier rules, so rule order matters.
  auto turn = [&](float degrees) { pose.rotation = pose.rotation * angleAxis(degrees * w, axis); };
  // The weight pulls the factor towards 1, which changes nothing: factor 0.5 at weight 0.5 scales
  // by 0.75. Factors of several rules multiply.
  auto grow = [&](float factor) { pose.scale *= Vec3(1.f + (factor - 1.f) * w); };
  switch (r.motion) {
    case PoseMotion::Swing:
      // t is not clamped: with one cycle the turn peaks at t = 0.5, is back at t = 1, and would go
      // the other way beyond it.
      turn(r.amount * std::sin(kPi * t * r.cycles));
      break;
    case PoseMotion::Fall:
      // The square starts the fall slowly: amount 90 gives 22.5 degrees at t = 0.5.
      turn(r.amount * clamp01(t) * clamp01(t));
      break;
    case PoseMotion::Shrink:
      grow(1.f + (r.amount - 1.f) * clamp01(t));
      break;
    case PoseMotion::Bob:
      // The absolute value makes each half wave a rise: two cycles peak at t = 0.25 and t = 0.75.
      pose.offset += axis * (r.amount * std::abs(std::sin(kPi * t * r.cycles)) * w);
      break;
    case PoseMotion::Scale:
      grow(r.amount);
      break;
    case PoseMotion::Tilt:
      turn(r.amount);
      break;
    case PoseMotion::Offset:
      pose.offset += axis * (r.amount * w);
      break;
  }
}
}  // namespace

bool PoseRule::matches(const std::string& stateName) const {
  // "walk*" compares the first four characters, so a shorter name fails; a lone "*" matches every
  // state.
  if (!state.empty() && state.back() == '*') return stateName.compare(0, state.size() - 1, state, 0, state.size() - 1) == 0;
  return stateName == state;
}

void FieldTraits<PoseRule>::read(const nlohmann::json& j, PoseRule& out, FieldContext& ctx) {
  if (!j.is_object())
    throw FieldError("expected a pose rule {\"state\", \"part\", \"motion\", \"axis\", \"amount\"}, got " + describeJson(j));
  // Keys left out of the JSON get the defaults, not what `out` held before.
  out = PoseRule{};
  bool hasState = false, hasMotion = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const auto& v = it.value();
    try {
      if (k == "state") {
        FieldTraits<std::string>::read(v, out.state, ctx);
        // An empty state counts as missing and is refused below.
        hasState = !out.state.empty();
      } else if (k == "part") {
        FieldTraits<std::string>::read(v, out.part, ctx);
      } else if (k == "layer") {
        FieldTraits<int>::read(v, out.layer, ctx);
        if (out.layer < 0) throw FieldError("expected a layer index of 0 or more, got " + describeJson(v));
      } else if (k == "motion") {
        std::string m;
        FieldTraits<std::string>::read(v, m, ctx);
        hasMotion = false;
        for (auto& [n, kind] : kMotions)
          if (m == n) {
            out.motion = kind;
            hasMotion = true;
          }
        if (!hasMotion) throw FieldError("unknown motion \"" + m + "\" (known: swing, fall, shrink, bob, scale, tilt, offset)");
      } else if (k == "axis") {
        FieldTraits<Vec3>::read(v, out.axis, ctx);
        if (magnitude(out.axis) < 1e-6f) throw FieldError("the axis must not be zero");
      } else if (k == "amount") {
        FieldTraits<float>::read(v, out.amount, ctx);
      } else if (k == "cycles") {
        FieldTraits<float>::read(v, out.cycles, ctx);
      } else {
        throw FieldError("unknown key (known: state, layer, part, motion, axis, amount, cycles)");
      }
    } catch (const FieldError& e) {
      throw FieldError("'" + k + "': " + e.what());
    }
  }
  if (!hasState) throw FieldError("a pose rule needs a \"state\"");
  if (!hasMotion) throw FieldError("a pose rule needs a \"motion\"");
  // The part must exist once the whole model is built.
  if (!out.part.empty()) {
    // The deferred check keeps its own copy of the name, as `out` may have moved by the time it
    // runs.
    std::string part = out.part;
    SceneObject* self = &ctx.self();
    ctx.defer([self, part] {
      if (!self->find(part)) throw FieldError("pose rule part '" + part + "' is not a child of '" + self->path() + "'");
    });
  }
}

CH_REGISTER_COMPONENT(PoseDriver) {
  t.field("poses", &PoseDriver::poses, itemsBetween(0, 1000));
  t.field("animator", &PoseDriver::animator);
}

void PoseDriver::start() {
  if (!animator) animator = object().getComponent<Animator>();
  if (!animator) animator = object().getComponentInChildren<Animator>(true);
  resolveTargets();
}

void PoseDriver::resolveTargets() {
  targets_.clear();
  ruleTarget_.assign(poses.size(), -1);
  for (size_t i = 0; i < poses.size(); ++i) {
    SceneObject* o = poses[i].part.empty() ? &object() : object().find(poses[i].part);
    if (!o) {
      logLine(scene().runtime(),
              "PoseDriver on '" + object().path() + "': no part '" + poses[i].part + "'; its rule does nothing");
      continue;
    }
    // Rules for the same object share a slot so their motions combine: parts "arm", "leg", "arm"
    // map to 0, 1, 0.
    int idx = -1;
    for (size_t k = 0; k < targets_.size(); ++k)
      if (targets_[k].object == o) idx = static_cast<int>(k);
    if (idx < 0) {
      targets_.push_back({o, DrawPose{}, false});
      idx = static_cast<int>(targets_.size()) - 1;
    }
    ruleTarget_[i] = idx;
  }
  resolved_ = true;
}

void PoseDriver::lateFrameStep() { update(); }

void PoseDriver::update() {
  // Only a changed rule count resolves the parts again; the other rule values are read afresh on
  // each update.
  if (!resolved_ || ruleTarget_.size() != poses.size()) resolveTargets();
  // Cleared before the animator check, so without an animator no part keeps an old pose.
  for (auto& t : targets_) {
    t.pose = DrawPose{};
    t.moved = false;
  }
  if (!animator) return;
  const int layers = animator->layerCount();
  for (size_t i = 0; i < poses.size(); ++i) {
    const PoseRule& r = poses[i];
    if (ruleTarget_[i] < 0 || r.layer >= layers) continue;
    Target& target = targets_[static_cast<size_t>(ruleTarget_[i])];
    float layerWeight = r.layer == 0 ? 1.f : animator->getLayerWeight(r.layer);
    if (layerWeight <= 0.f) continue;
    // Blend is the share of the state being entered: at layer weight 0.5 and blend 0.25 it gets
    // 0.125 and the state being left 0.375. A rule matching both is applied twice, each time at
    // that state's own time.
    float blend = animator->inTransition(r.layer) ? animator->transitionBlend(r.layer) : 1.f;
    if (r.matches(animator->currentState(r.layer))) {
      apply(r, animator->normalizedTime(r.layer), layerWeight * blend, target.pose);
      target.moved = true;
    }
    if (blend < 1.f && r.matches(animator->previousState(r.layer))) {
      apply(r, animator->previousNormalizedTime(r.layer), layerWeight * (1.f - blend), target.pose);
      target.moved = true;
    }
  }
}

// The pointer leads into targets_, so the next update() rewrites the pose and resolving the parts
// again invalidates it.
const DrawPose* PoseDriver::poseOf(const SceneObject& part) const {
  for (const auto& t : targets_)
    if (t.object == &part) return t.moved ? &t.pose : nullptr;
  return nullptr;
}

}  // namespace ch
