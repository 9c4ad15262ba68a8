#pragma once
// A particle effect's definition, read from an effect file: emission (rate and bursts),
// the start values of each particle, its shape and simulation space, and whether its
// particles collide.  Immutable once read; shared through EffectLibrary.  The file format
// is in docs/effect-format.md.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"

namespace ch {

class EffectDefinition {
 public:
  struct Range {
    float min = 0.f, max = 0.f;
  };
  struct Burst {
    float time = 0.f;  // seconds into the effect's duration
    int count = 0;
  };
  enum class Shape { Cone, Sphere };
  enum class Space { World, Local };

  // Reads a definition; every error names `source` and the offending key.
  static EffectDefinition parse(const nlohmann::json& j, const std::string& source);

  std::string source;
  float duration = 1.f;  // seconds of emission per pass
  bool looping = false;
  int maxParticles = 1000;
  float rate = 0.f;           // particles per second while emitting
  std::vector<Burst> bursts;  // sorted by time
  Range speed{5.f, 5.f};      // start speed, units per second
  Range lifetime{1.f, 1.f};   // seconds
  Range size{0.1f, 0.1f};     // start size, units
  float endSize = -1.f;       // size at the end of life; below 0: stays at the start size
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  Vec4 endColor{1.f, 1.f, 1.f, 1.f};
  float gravityModifier = 0.f;  // times the world's gravity (9.81 down)
  Shape shape = Shape::Cone;
  float angle = 0.f;   // cone: degrees between the object's forward and the widest direction
  float radius = 0.f;  // cone: base disc radius; sphere: radius particles start within
  Space space = Space::World;
  bool collides = false;
  float collisionRadius = 0.f;     // 0: a ray per step, else a sphere of that radius
  uint32_t collisionLayers = ~0u;  // bit n: objects on layer n
  float bounce = 0.f;              // 0: a particle dies where it hits; else speed kept on rebound
  bool visualOnly = false;         // never collides (an explicit promise for effects that only show)
};

}  // namespace ch
