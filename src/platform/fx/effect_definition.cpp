/*
 * Turns an effect's JSON into a checked definition. Each key is read through a reader that reports
 * the source and the key at fault, and the checks rely on a failure not returning. Keys left out
 * keep their defaults. Order matters in places: the duration is known before the bursts are
 * checked against it, and the start colour before it serves as default for the end colour.
 */
#include "platform/fx/effect_definition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/assets/definition_reader.h"
#include "platform/core/fields.h"

namespace ch {

using json = nlohmann::json;

namespace {

// More live particles than this in one effect is a typing slip, not a design: it would take
// memory and frame time out of all proportion.
constexpr int kParticleLimit = 100000;

// A number, or [min, max].
EffectDefinition::Range range(const DefinitionReader& rd, const json& j, const char* key, EffectDefinition::Range fallback,
                              float lowest) {
  // A missing key returns the fallback as it is, without the check against the lowest value.
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  EffectDefinition::Range r;
  if (it->is_number()) {
    // A single number makes both ends equal, so 3 reads the same as [3, 3].
    r.min = r.max = rd.number(j, key, 0.f, "");
  } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    r.min = (*it)[0].get<float>();
    r.max = (*it)[1].get<float>();
    if (!std::isfinite(r.min) || !std::isfinite(r.max)) rd.fail(key, "[min, max] must be finite");
    if (!(r.min <= r.max)) rd.fail(key, "[min, max] with min above max");
  } else {
    rd.fail(key, "expected a number or [min, max], got " + describeJson(*it));
  }
  // Checking min is enough, because max is already known to be no smaller. The negated comparison
  // also refuses a NaN.
  if (!(r.min >= lowest)) rd.fail(key, "must not be below " + std::to_string(lowest));
  return r;
}

Vec4 colour(const DefinitionReader& rd, const json& j, const char* key, Vec4 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->size() < 3 || it->size() > 4)
    rd.fail(key, "expected [r, g, b] or [r, g, b, a], got " + describeJson(*it));
  // Alpha starts at 1, so three numbers give an opaque colour. Values outside 0..1 are clamped,
  // not refused: [2, 0.5, 0] becomes (1, 0.5, 0, 1).
  Vec4 c{1.f};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) rd.fail(key, "expected numbers, got " + describeJson((*it)[i]));
    c[static_cast<int>(i)] = std::clamp((*it)[i].get<float>(), 0.f, 1.f);
  }
  return c;
}

}  // namespace

EffectDefinition EffectDefinition::parse(const json& j, const std::string& src) {
  const DefinitionReader rd(src);
  // Unknown keys are refused before anything is read, so a misspelt key is an error and not a
  // silent default.
  rd.onlyKeys(j,
              {"duration", "looping", "maxParticles", "rate", "bursts", "speed", "lifetime", "size", "endSize", "color",
               "endColor", "gravity", "shape", "space", "collides", "collisionRadius", "collisionLayers", "bounce", "visualOnly"},
              "");
  EffectDefinition d;
  d.source = src;
  d.duration = rd.number(j, "duration", 1.f, "");
  if (!(d.duration > 0.f)) rd.fail("duration", "must be above 0 seconds");
  d.looping = rd.flag(j, "looping", false, "");
  d.maxParticles = rd.whole(j, "maxParticles", d.maxParticles, 1, kParticleLimit, "");
  d.rate = rd.number(j, "rate", 0.f, "");
  if (d.rate < 0.f) rd.fail("rate", "must not be negative");
  const json& bursts = rd.list(j, "bursts", "");
  for (size_t i = 0; i < bursts.size(); ++i) {
    std::string where = "burst " + std::to_string(i);
    rd.onlyKeys(bursts[i], {"time", "count"}, where);
    Burst b;
    b.time = rd.number(bursts[i], "time", 0.f, where);
    // A pass counts bursts up to and including its end, and the next pass of a looping effect
    // starts at 0. With a duration of 2, a burst at 2 would fall on that seam, so it is refused
    // while 1.9 is accepted.
    if (b.time < 0.f || b.time >= d.duration) rd.fail(where, "'time' must lie within the duration (0 up to, not including, it)");
    // A count of 0 may be written out, but leaving it out is an error.
    if (!bursts[i].contains("count")) rd.fail(where, "'count' is missing");
    b.count = rd.whole(bursts[i], "count", 0, 0, kParticleLimit, where);
    d.bursts.push_back(b);
  }
  // Stable, so bursts at the same time stay in file order.
  std::stable_sort(d.bursts.begin(), d.bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  d.speed = range(rd, j, "speed", d.speed, 0.f);
  d.lifetime = range(rd, j, "lifetime", d.lifetime, 0.f);
  // The range above admits 0, but a particle's age is divided by its lifetime when it is viewed,
  // so 0 is refused here.
  if (!(d.lifetime.min > 0.f)) rd.fail("lifetime", "must be above 0 seconds");
  d.size = range(rd, j, "size", d.size, 0.f);
  d.endSize = rd.number(j, "endSize", -1.f, "");
  // Below 0 is the internal mark for "keep the start size", so a negative number written in the
  // file must not pass for it.
  if (j.contains("endSize") && d.endSize < 0.f) rd.fail("endSize", "must not be negative");
  d.color = colour(rd, j, "color", d.color);
  d.endColor = colour(rd, j, "endColor", d.color);
  d.gravityModifier = rd.number(j, "gravity", 0.f, "");

  if (auto it = j.find("shape"); it != j.end()) {
    rd.onlyKeys(*it, {"type", "angle", "radius"}, "shape");
    std::string type = rd.text(*it, "type", "shape");
    if (type == "cone") d.shape = Shape::Cone;
    else if (type == "sphere") d.shape = Shape::Sphere;
    else rd.fail("shape", "type '" + type + "' is not one of cone, sphere");
    d.angle = rd.number(*it, "angle", 0.f, "shape");
    if (d.angle < 0.f || d.angle > 180.f) rd.fail("shape", "'angle' must lie within 0..180 degrees");
    // The angle was read with a default of 0, so only the key's presence tells whether a sphere
    // was given one.
    if (d.shape == Shape::Sphere && it->contains("angle")) rd.fail("shape", "a sphere takes no 'angle'");
    d.radius = rd.number(*it, "radius", 0.f, "shape");
    if (d.radius < 0.f) rd.fail("shape", "'radius' must not be negative");
  }
  if (j.contains("space")) {
    std::string space = rd.text(j, "space", "");
    if (space == "world") d.space = Space::World;
    else if (space == "local") d.space = Space::Local;
    else rd.fail("space", "'" + space + "' is not one of world, local");
  }

  d.visualOnly = rd.flag(j, "visualOnly", false, "");
  d.collides = rd.flag(j, "collides", false, "");
  if (d.visualOnly && d.collides) rd.fail("collides", "a visual-only effect cannot collide");
  if (!d.collides && (j.contains("collisionRadius") || j.contains("collisionLayers") || j.contains("bounce")))
    rd.fail("collides", "collision settings given for an effect that does not collide (set \"collides\": true)");
  d.collisionRadius = rd.number(j, "collisionRadius", 0.f, "");
  if (d.collisionRadius < 0.f) rd.fail("collisionRadius", "must not be negative");
  d.bounce = rd.number(j, "bounce", 0.f, "");
  if (d.bounce < 0.f || d.bounce > 1.f) rd.fail("bounce", "must lie within 0..1");
  if (auto it = j.find("collisionLayers"); it != j.end()) {
    if (!it->is_array()) rd.fail("collisionLayers", "expected a list of layer numbers 0..31, got " + describeJson(*it));
    // The default mask has every bit set, so it is cleared before the listed layers are added. [0,
    // 3] gives 1 | 8 = 9, a repeated layer changes nothing, and an empty list leaves 0.
    d.collisionLayers = 0;
    for (const auto& l : *it) {
      // Negative and fractional numbers fail the type check; the limit of 31 keeps the shift below
      // within the 32 bits of the mask.
      if (!l.is_number_unsigned() || l.get<uint64_t>() > 31)
        rd.fail("collisionLayers", "expected layer numbers 0..31, got " + describeJson(l));
      d.collisionLayers |= 1u << l.get<unsigned>();
    }
  }
  return d;
}

}  // namespace ch
