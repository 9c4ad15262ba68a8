#pragma once
// Draws one primitive mesh on its object with a material.  A model is a small hierarchy:
// each child part carries its own MeshRenderer (a tree is a trunk and a crown).
//
// Editor fields: mesh ("box", "sphere", "cylinder", "cone", "capsule", "plane", "none"),
// size (box extents; sphere diameters; cylinder, cone and capsule: x/z diameters and
// y height; plane: x/z extents), center and meshRotation (the mesh within its object),
// segments (round shapes), detail (sphere subdivisions 0..3), hole (a plane's hole in its
// middle, as fractions of its x/z extents: a layer under another shows only round it and costs
// no pixels beneath it), material, seeThroughOpacity, castShadows, receiveShadows.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ch {

class MeshRenderer : public Component {
  CH_COMPONENT(MeshRenderer)
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.f};
  Vec3 center{0.f};
  Quat meshRotation{1.f, 0.f, 0.f, 0.f};
  int segments = 10;
  int detail = 1;
  Vec2 hole{0.f};
  Material material;
  float seeThroughOpacity = 0.35f;
  bool castShadows = true;
  bool receiveShadows = true;

  // Swaps the material (the camera rig's see-through pair goes through here).
  void setMaterial(const Material& m) { material = m; }
  // Fades the mesh while set, whatever its material, without losing the material.
  void setTransparent(bool on) { seeThrough_ = on; }
  bool transparent() const { return seeThrough_; }
  // The material as drawn this frame.
  Material drawnMaterial() const;

  // Where the unit mesh sits inside the object: center, meshRotation and the size as a scale.
  Mat4 meshMatrix() const;
  // Identifies the unit mesh this renderer needs (shapes that do not scale evenly differ by size).
  std::string meshKey() const;
  // Builds that unit mesh.
  Mesh buildMesh() const;

 private:
  bool seeThrough_ = false;
};

}  // namespace ch
