/*
 * Puts a given material on the mesh renderer of its own object; an object without a renderer is
 * left as it is.
 */
#include "startup/changemat.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

CH_REGISTER_COMPONENT(changemat) {
  t.field("fmat", &changemat::fmat);
  t.field("trans", &changemat::trans);
}

void changemat::apply(const ch::Material& m) {
  if (auto* r = object().getComponent<ch::MeshRenderer>()) r->setMaterial(m);
}
