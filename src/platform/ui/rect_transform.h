#pragma once
// The rectangle of an interface element, relative to its parent element's rectangle.
//
// All in the canvas's y-down frame: anchor (0, 0) is the parent's top-left corner, (1, 1) its
// bottom-right; a positive anchoredPosition.y moves the element down.  anchorMin/anchorMax
// pick a point (equal anchors) or a stretched region of the parent; pivot is the point of
// the element that anchoredPosition places; sizeDelta is the size (for stretched anchors:
// what is added to the anchored region).  Positions and sizes are canvas units; the object's
// local scale (x, y) scales the element and its children about its pivot.
//
// An element without a RectTransform fills its parent.  The root canvas covers the screen.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace ch {

class SceneObject;

class RectTransform : public Component {
  CH_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.f, 0.f};
  Vec2 sizeDelta{100.f, 100.f};

  // A laid-out element: its screen rectangle and its pixels per canvas unit per axis.
  struct Layout {
    ScreenRect rect;
    Vec2 scale{1.f, 1.f};
    float minButton = 0.f;  // pixels a button under it takes at least, each way
  };

  // Computed now from the hierarchy, so a change made earlier in the frame shows at once.
  ScreenRect screenRect() const;
  // Pixels per canvas unit of this element (canvas scale times the local scales on the way).
  Vec2 scale() const;
  // The pivot point in screen pixels.
  Vec2 screenPosition() const;
  // Moves the element so that its pivot lands on a screen pixel (what a joystick does with
  // the touch position).
  void setScreenPosition(const Vec2& pixel);

  // The layout of `object` (with or without a RectTransform) and of its parent element.
  static Layout layoutOf(const SceneObject& object);
  static Layout parentLayoutOf(const SceneObject& object);
  // Lays `object` out inside its parent's layout.
  static Layout layoutWithin(const Layout& parent, const SceneObject& object);
  // The layout of a root canvas: the whole screen.
  static Layout screenLayout(const SceneObject& canvasObject);
};

}  // namespace ch
