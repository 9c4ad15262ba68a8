#include "startup/changemat.h"

#include <algorithm>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

using namespace ch;

CH_REGISTER_COMPONENT(changemat) {
  t.field("fmat", &changemat::fmat);
  t.field("trans", &changemat::trans);
  t.field("model", &changemat::model);
}

SceneObject& changemat::parts() const {
  if (model) return *model;
  if (SceneObject* m = object().find("Model")) return *m;
  return object();
}

changemat* changemat::of(SceneObject& hit) { return hit.getComponentInParent<changemat>(); }

void changemat::setSeeThrough(bool on) {
  seeThrough_ = on;
  std::vector<MeshRenderer*> renderers;
  parts().getComponentsInChildren(renderers, true);
  if (&parts() != &object())
    for (MeshRenderer* r : object().getComponents<MeshRenderer>()) renderers.push_back(r);
  for (MeshRenderer* r : renderers) {
    if (&r->object() == &object() && trans.transparent()) r->setMaterial(on ? trans : fmat);
    else r->setTransparent(on);
  }
}

void changemat::start() { makeSight(); }

void changemat::makeSight() {
  // The rest placement of every part, in this object's own space: poses move parts only in
  // the drawing, so the box holds whatever the part plays.
  std::vector<MeshRenderer*> renderers;
  parts().getComponentsInChildren(renderers, true);
  for (MeshRenderer* r : object().getComponents<MeshRenderer>())
    if (std::find(renderers.begin(), renderers.end(), r) == renderers.end()) renderers.push_back(r);
  Vec3 low(1e30f), high(-1e30f);
  for (const MeshRenderer* r : renderers) {
    if (r->shape == MeshShape::None) continue;
    const Mat4 toWorld = r->object().worldMatrix() * r->meshMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vec3 p = object().inverseTransformPoint(Vec3(toWorld * Vec4(unit, 1.f)));
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  if (!(low.x <= high.x)) return;  // draws nothing: nothing to see through
  constexpr float thinnest = 0.05f;
  sight_ = scene().createObject(sightName, &object());
  sight_->setLayer(sightLayer);
  auto* box = sight_->addComponent<BoxCollider>();
  box->isTrigger = true;
  box->center = (low + high) * 0.5f;
  box->size = glm::max(high - low, Vec3(thinnest));
}

void changemat::onDeactivation() {
  // Back to its own look, so it does not come back faded (a felled tree, a wrecked tower).
  if (seeThrough_) setSeeThrough(false);
}
