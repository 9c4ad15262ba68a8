/*
 * Reads pairs of layers from scene data, switches each pair off in the physics world's matrix on
 * activation and on again at deactivation.
 */
#include "platform/physics/layer_collisions.h"

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace ch {

CH_REGISTER_COMPONENT(LayerCollisions) {
  t.custom("ignore", "list of layer pairs", [](LayerCollisions& c, const nlohmann::json& j, FieldContext&) {
    if (!j.is_array()) throw FieldError("expected a list of [layer, layer] pairs, got " + describeJson(j));
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < j.size(); ++i) {
      const auto& p = j[i];
      if (!p.is_array() || p.size() != 2)
        throw FieldError("item " + std::to_string(i) + ": expected [layer, layer], got " + describeJson(p));
      int a = readInt(p[0]), b = readInt(p[1]);
      // Checked here so the error names the item; setLayerCollision() would reject the layer only
      // on activation.
      for (int l : {a, b})
        if (l < 0 || l >= PhysicsWorld::kLayerCount)
          throw FieldError("item " + std::to_string(i) + ": " + std::to_string(l) + " is not a layer (0 to 31)");
      pairs.emplace_back(a, b);
    }
    c.ignore = std::move(pairs);
  });
}

void LayerCollisions::apply(bool collide) {
  PhysicsWorld& world = scene().system<PhysicsWorld>();
  // The call sets both directions, so [3, 7] also covers 7 against 3, and [4, 4] keeps layer 4
  // from meeting itself.
  for (auto [a, b] : ignore) world.setLayerCollision(a, b, collide);
}

void LayerCollisions::onActivation() { apply(false); }
void LayerCollisions::onDeactivation() { apply(true); }

}  // namespace ch
