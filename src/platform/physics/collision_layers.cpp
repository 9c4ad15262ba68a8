/*
 * Reads a list of layers from scene data and, on activation, writes it as a whole row of the
 * physics world's layer matrix. The row stays as written when the component deactivates.
 */
#include "platform/physics/collision_layers.h"

#include <algorithm>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace ch {

CH_REGISTER_COMPONENT(CollisionLayers) {
  t.custom("collidesWith", "list of integer (layers 0 to 31)", [](CollisionLayers& c, const nlohmann::json& j, FieldContext&) {
    if (!j.is_array()) throw FieldError("expected a list of layers, got " + describeJson(j));
    std::vector<int> layers;
    for (size_t i = 0; i < j.size(); ++i) {
      int l = 0;
      try {
        l = readInt(j[i]);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
      if (l < 0 || l >= PhysicsWorld::kLayerCount)
        throw FieldError("item " + std::to_string(i) + ": " + std::to_string(l) + " is not a layer (0 to 31)");
      layers.push_back(l);
    }
    // Assigned only once every item has passed, so a bad list throws and leaves the old one in
    // place.
    c.collidesWith = std::move(layers);
  });
  t.method("apply", &CollisionLayers::apply);
}

void CollisionLayers::apply() {
  PhysicsWorld& world = scene().system<PhysicsWorld>();
  const int own = object().layer();
  // Unlisted layers are written too: on layer 5 with {10}, pair 5-10 goes on and the other 31 go
  // off, 5-5 included.
  for (int other = 0; other < PhysicsWorld::kLayerCount; ++other)
    world.setLayerCollision(own, other, std::find(collidesWith.begin(), collidesWith.end(), other) != collidesWith.end());
}

void CollisionLayers::onActivation() { apply(); }

}  // namespace ch
