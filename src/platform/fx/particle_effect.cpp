/*
 * Runs one particle emitter: starting it opens a pass, each step ages, moves and collides the live
 * particles before emitting new ones, and the views report them for display. Particles are stored
 * in simulation space, either the world or the emitter's own frame, and are converted where the
 * two meet. playing_ says the effect was started, emitting_ that a pass is still open, while time_
 * and rateCarry_ hold the place within that pass. Hits are appended to the caller's list, not
 * acted on here.
 */
#include "platform/fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/fx/effect_library.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ch {

using Def = EffectDefinition;

CH_REGISTER_COMPONENT(ParticleEffect) {
  t.custom("effect", "text", [](ParticleEffect& e, const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected an effect file name, got " + describeJson(j));
    try {
      e.setEffect(j.get<std::string>());
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& ex) {
      // Loading errors are turned into FieldError, the kind this field reports for a wrong value.
      throw FieldError(ex.what());
    }
  });
  t.field("playOnActivation", &ParticleEffect::playOnActivation);
  t.method("play", &ParticleEffect::play);
  t.method("stop", &ParticleEffect::stop);
}

namespace {
const Vec3 kDefaultGravity{0.f, -9.81f, 0.f};
// Bounds the work of one step when a long frame meets a high rate.
constexpr int kMaxEmitPerStep = 10000;
constexpr float kCastSkin = 1e-3f;
}  // namespace

ParticleEffect::~ParticleEffect() {
  // An effect that is not registered leaves the scene alone here.
  if (registered_)
    if (auto* sys = scene().findSystem<ParticleSystem>()) sys->remove(*this);
}

void ParticleEffect::setEffect(const std::string& name) {
  // get throws before anything is assigned, so a bad name leaves the old definition and name in
  // place.
  def_ = scene().runtime().service<EffectLibrary>().get(name);
  effect = name;
  // New particles go on the end and stepping keeps their order, so shrinking to a smaller limit
  // drops the newest.
  if (static_cast<int>(particles_.size()) > def_->maxParticles) particles_.resize(static_cast<size_t>(def_->maxParticles));
}

void ParticleEffect::onActivation() {
  if (!def_ && !effect.empty()) setEffect(effect);
  scene().system<ParticleSystem>().add(*this);
  registered_ = true;
  if (playOnActivation) play();
}

// If only the component goes inactive while its object stays active, the particles and the place
// in the pass are kept.
void ParticleEffect::onDeactivation() {
  if (auto* sys = scene().findSystem<ParticleSystem>()) sys->remove(*this);
  registered_ = false;
  // An inactive effect shows nothing; it does not come back with old particles frozen in the air.
  if (!object().activeInHierarchy()) {
    clear();
    playing_ = emitting_ = false;
  }
}

// ---------------------------------------------------------------- control

void ParticleEffect::play() {
  // An effect made of parts (sparks and a flash) plays as one: the effects on the objects
  // below this one start with it.
  for (SceneObject* child : object().children()) {
    std::vector<ParticleEffect*> parts;
    child->getComponentsInChildren<ParticleEffect>(parts, false);
    // startPass, not play: the search already reaches every level below, and play would walk the
    // same children again.
    for (ParticleEffect* part : parts) part->startPass();
  }
  startPass();
}

void ParticleEffect::startPass() {
  if (!def_) return;
  playing_ = true;
  // Playing during an open pass changes nothing in it. After stop or the end of a pass, time
  // starts again from 0 and particles still in flight stay.
  if (emitting_) return;
  emitting_ = true;
  freshPass_ = true;
  time_ = 0.f;
  rateCarry_ = 0.f;
}

// Ends emission only; live particles finish their lives, and isPlaying stays true until the last
// is gone.
void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::clear() { particles_.clear(); }

bool ParticleEffect::isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }

void ParticleEffect::emit(int count) {
  if (!def_ || count <= 0) return;
  spawn(std::min(count, kMaxEmitPerStep));
}

// ---------------------------------------------------------------- placement

Vec3 ParticleEffect::toWorld(const Vec3& p) const {
  if (def_ && def_->space == Def::Space::Local) return object().position() + object().rotation() * p;
  return p;
}

Vec3 ParticleEffect::worldDirToSim(const Vec3& d) const {
  // Only the rotation is undone, because a direction has no origin to subtract.
  if (def_ && def_->space == Def::Space::Local) return glm::inverse(object().rotation()) * d;
  return d;
}

void ParticleEffect::spawn(int count) {
  const Def& d = *def_;
  Random& rnd = scene().random();
  const Quat rot = object().rotation();
  const Vec3 origin = object().position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < d.maxParticles; ++i) {
    Vec3 offset{0.f}, dir{0.f, 0.f, 1.f};
    if (d.shape == Def::Shape::Cone) {
      // Uniform over the spherical cap of the cone's half-angle around forward.
      float cosMax = std::cos(glm::radians(d.angle));
      // Drawing the cosine evenly spreads directions evenly over the cap; drawing the angle evenly
      // would crowd them around forward. At 60 degrees cosMax is 0.5, so a draw of 0.5 gives 0.75.
      // At 0 degrees the result is 1, straight ahead.
      float cosT = 1.f - rnd.value() * (1.f - cosMax);
      // Rounding can take the difference just below 0, which the square root must not see.
      float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
      float phi = rnd.value() * 6.2831853f;
      dir = Vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
      if (d.radius > 0.f) {
        Vec2 c = rnd.insideUnitCircle() * d.radius;
        offset = Vec3(c.x, c.y, 0.f);
      }
    } else {
      Vec3 s = rnd.insideUnitSphere();
      offset = s * d.radius;
      dir = normalized(s);
      // A sample at the very centre has no direction of its own, so it goes forward.
      if (dir == vec3::zero) dir = vec3::forward;
    }
    Particle p;
    p.lifetime = rnd.range(d.lifetime.min, d.lifetime.max);
    p.startSize = rnd.range(d.size.min, d.size.max);
    const float sp = rnd.range(d.speed.min, d.speed.max);
    if (d.space == Def::Space::Local) {
      p.position = offset;
      p.velocity = dir * sp;
    } else {
      // World particles take the emitter's position and rotation once, at birth, and do not follow
      // it afterwards.
      p.position = origin + rot * offset;
      p.velocity = rot * dir * sp;
    }
    particles_.push_back(p);
  }
}

void ParticleEffect::emitOverTime(float from, float to, bool inclusive) {
  const Def& d = *def_;
  int n = 0;
  for (const auto& b : d.bursts)
    if ((inclusive ? b.time >= from : b.time > from) && b.time <= to) n += b.count;
  // Fractions carry over between steps. At 20 per second and steps of 0.125 s the carry reaches
  // 2.5, emits 2 and keeps 0.5; the next step reaches 3 and emits 3.
  rateCarry_ += d.rate * (to - from);
  int byRate = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(byRate);
  n += byRate;
  // Anything over the limit is dropped, not postponed, since the carry has already been reduced.
  if (n > 0) spawn(std::min(n, kMaxEmitPerStep));
}

Vec3 ParticleEffect::gravityForce() {
  if (!def_) return Vec3(0.f);
  PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
  return (world ? world->gravity() : kDefaultGravity) * def_->gravityModifier;
}

// ---------------------------------------------------------------- stepping

void ParticleEffect::simulate(float dt, std::vector<Hit>& hits) {
  if (!def_ || !(dt > 0.f)) return;
  const Def& d = *def_;

  // Move what is already flying, then emit, so new particles start at the emitter.
  if (!particles_.empty()) {
    PhysicsWorld* world = scene().findSystem<PhysicsWorld>();
    // Colliding needs a physics world to cast in, so one is requested here; otherwise the default
    // gravity stands in for a missing world.
    if (d.collides && !world) world = &scene().system<PhysicsWorld>();
    const Vec3 g = worldDirToSim((world ? world->gravity() : kDefaultGravity) * d.gravityModifier);
    const bool collide = d.collides && !d.visualOnly;
    // Survivors are packed towards the front in order: w is the next slot to write and never
    // passes i, so no unread particle is overwritten.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
      Particle p = particles_[i];
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      // Velocity changes before position, so this step's gravity already affects this step's move.
      p.velocity += g * dt;
      Vec3 next = p.position + p.velocity * dt;
      bool dies = false;
      if (collide) {
        const Vec3 w0 = toWorld(p.position), w1 = toWorld(next);
        const Vec3 move = w1 - w0;
        const float len = magnitude(move);
        if (len > 1e-6f) {
          const Vec3 dir = move / len;
          // A little past the new position: a step that ends exactly on a surface would
          // otherwise miss it, and the next one, starting on it, too.
          const float reach = len + kCastSkin;
          auto hit = d.collisionRadius > 0.f ? world->sphereCast(w0, d.collisionRadius, dir, reach, d.collisionLayers)
                                             : world->raycast(w0, dir, reach, d.collisionLayers);
          if (hit && hit->object) {
            hits.push_back({hit->object, hit->collider ? hit->collider->id() : 0, hit->point, hit->normal});
            if (d.bounce <= 0.f) {
              dies = true;
            } else {
              // Rebound from the surface, stopping where it struck for this step.
              Vec3 v = toWorld(p.position + p.velocity) - w0;
              v = glm::reflect(v, hit->normal) * d.bounce;
              Vec3 at = w0 + dir * hit->distance + hit->normal * (d.collisionRadius + kCastSkin);
              p.velocity = worldDirToSim(v);
              next = d.space == Def::Space::Local ? glm::inverse(object().rotation()) * (at - object().position()) : at;
            }
          }
        }
      }
      if (dies) continue;
      p.position = next;
      particles_[w++] = p;
    }
    particles_.resize(w);
  }

  if (emitting_) {
    const float from = time_;
    float to = time_ + dt;
    if (to >= d.duration) {
      // Finishes the current pass up to its exact end, so the rate and bursts of its last part are
      // not lost when the step runs beyond it.
      emitOverTime(from, d.duration, freshPass_);
      freshPass_ = false;
      if (!d.looping) {
        emitting_ = false;
        time_ = d.duration;
        return;
      }
      // Further passes of a looping effect (one long frame may cover several).
      to -= d.duration;
      for (int guard = 0; to >= d.duration && guard < 64; ++guard) {
        emitOverTime(0.f, d.duration, true);
        to -= d.duration;
      }
      emitOverTime(0.f, to, true);
      time_ = to;
      // The part just emitted included time 0, so the next step must not count a burst there
      // again.
      freshPass_ = false;
      return;
    }
    emitOverTime(from, to, freshPass_);
    freshPass_ = false;
    time_ = to;
  }
}

// ---------------------------------------------------------------- reading

ParticleEffect::View ParticleEffect::view(int index) const {
  View v;
  // Without a definition or with an index out of range, the result is a default View.
  if (!def_ || index < 0 || index >= particleCount()) return v;
  const Particle& p = particles_[static_cast<size_t>(index)];
  const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  v.position = toWorld(p.position);
  // A size from 0.2 to 0 at a quarter of the lifetime gives 0.15. The colour is blended by the
  // same fraction.
  v.size = def_->endSize >= 0.f ? lerp(p.startSize, def_->endSize, t) : p.startSize;
  v.color = def_->color + (def_->endColor - def_->color) * t;
  return v;
}

void ParticleEffect::views(std::vector<View>& out) const {
  out.clear();
  out.reserve(particles_.size());
  for (int i = 0; i < particleCount(); ++i) out.push_back(view(i));
}

}  // namespace ch
