#pragma once
// A particle effect on a scene object: emits particles from the object's position along
// its forward direction as its definition says, moves them, and, for colliding effects,
// reports each particle that strikes a collider to the struck object's components
// (Component::particleHit with this effect's scene object, whose tag names the weapon).
//
// Stepped by ParticleSystem once per frame.  An effect may stay a child of its firer or be
// detached into the world; particles simulated in world space keep flying where they are
// when the firer moves.  Deactivating the object clears its particles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/fx/effect_definition.h"

namespace ch {

class ParticleEffect : public Component {
  CH_COMPONENT(ParticleEffect)
 public:
  struct Particle {
    Vec3 position{0.f};  // in the simulation space (world, or the object's unscaled local frame)
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 0.1f;
  };
  // What the renderer draws: world position, size and colour of one particle.
  struct View {
    Vec3 position{0.f};
    float size = 0.f;
    Vec4 color{1.f};
  };
  // A particle that struck something this step, waiting for delivery.
  struct Hit {
    SceneObject* object = nullptr;  // the struck collider's scene object
    uint64_t collider = 0;          // the struck collider's component id, to find it still there
    Vec3 point{0.f};
    Vec3 normal{0.f};
  };

  // Editor fields.
  std::string effect;             // effect file name under assets/effects/ (read when set)
  bool playOnActivation = false;  // play() every time the object becomes active

  // Reads and checks the definition (throws naming the file and the fault).
  void setEffect(const std::string& name);
  const EffectDefinition* definition() const { return def_.get(); }
  // The pull on this effect's particles (the world's gravity times the effect's modifier),
  // in world space; what a shooter needs to aim a falling shot.
  Vec3 gravityForce();

  // Starts emitting from the beginning of the duration; while already emitting it goes on
  // as it is.  Particles in flight are kept.  The effects on objects below this one (active
  // ones) start with it, so an effect of several parts plays as one.
  void play();
  // Stops emitting; particles in flight live out their lifetime.
  void stop();
  // Removes every particle (emission carries on if playing).
  void clear();
  // Emitting, or particles of the last play still in flight.
  bool isPlaying() const;
  bool isEmitting() const { return emitting_; }
  // Emits `count` particles now (also while stopped).
  void emit(int count);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // World position, current size and colour of each particle, in emission order.
  void views(std::vector<View>& out) const;
  View view(int index) const;
  // Seconds into the current pass of the duration.
  float time() const { return time_; }
  // Particle hits reported by this effect since the scene began.
  uint64_t hitsReported() const { return hitsReported_; }

  // One step of `dt` seconds: emission, motion, lifetime, collision; hits are appended to
  // `hits` for the caller to deliver after every effect has moved (ParticleSystem does).
  void simulate(float dt, std::vector<Hit>& hits);
  void countDelivered() { ++hitsReported_; }

  void onActivation() override;
  void onDeactivation() override;
  ~ParticleEffect() override;

 private:
  // play() for this effect alone.
  void startPass();
  void spawn(int count);
  void emitOverTime(float from, float to, bool inclusive);
  Vec3 toWorld(const Vec3& p) const;
  Vec3 worldDirToSim(const Vec3& d) const;

  std::shared_ptr<const EffectDefinition> def_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool freshPass_ = true;  // bursts at the very start of the pass are still due
  float time_ = 0.f;
  float rateCarry_ = 0.f;
  uint64_t hitsReported_ = 0;
  bool registered_ = false;
};

}  // namespace ch
