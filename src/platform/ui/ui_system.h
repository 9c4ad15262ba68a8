#pragma once
// The interface system: lays out canvases, places world-anchored elements, keeps slider
// fills in step, answers "what is under this screen point", builds the draw list, and turns
// pointer presses into button clicks: a button clicks when the primary pointer is released
// over the same button it went down on.
//
// Draw order: first the world-anchored elements (an element with a WorldAnchor and its
// children), farthest anchor first; then the screen elements; overlay labels last.  Inside
// each layer canvases by sortOrder then hierarchy order; inside a canvas a parent before its
// children and later siblings over earlier ones.  Hits go to the
// topmost hit-testable element.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/ui/draw_item.h"
#include "platform/ui/screen_rect.h"

namespace ch {

class Button;
class Canvas;
class Graphic;
class OverlayLabel;
class SceneObject;
class Slider;
class WorldAnchor;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Scene& scene) : EngineSystem(scene) {}
  // After the other systems: interface follows what moved this frame.
  int order() const override { return 1000; }
  FramePart framePart() const override { return FramePart::Interface; }
  void frameStep(float dt) override;      // pointer presses and releases -> clicks
  void lateFrameStep(float dt) override;  // world anchors, slider fills
  void pausedFrame(float dt) override;    // both: a menu on the HUD works while paused

  // An element as laid out now, in draw order.
  struct Element {
    SceneObject* object = nullptr;
    ScreenRect rect;
    Vec2 scale{1.f, 1.f};
    Graphic* graphic = nullptr;  // nullptr for a container
    Color tint{};                // a disabled button's tint over it and its contents
  };
  std::vector<Element> elements() const;
  std::vector<DrawItem> drawList() const;

  // The topmost hit-testable element under a screen pixel, or nullptr.
  Graphic* elementAt(const Vec2& pixel) const;
  bool isPointerOverElement(const Vec2& pixel) const { return elementAt(pixel) != nullptr; }
  // The clickable button that owns the topmost element under the pixel, or nullptr.
  Button* buttonAt(const Vec2& pixel) const;
  // Clicks what is under the pixel; false when no clickable button is there.
  bool clickAt(const Vec2& pixel);
  // Clicks the button on the object at `path`; throws std::invalid_argument when there is no
  // such object or it has no Button; false when the button is not clickable now.
  bool clickByName(const std::string& path);

  // Kept by Canvas and OverlayLabel on activation and deactivation.
  void addCanvas(const Canvas& c);
  void removeCanvas(const Canvas& c);
  void addOverlay(const OverlayLabel& l);
  void removeOverlay(const OverlayLabel& l);
  // Kept by WorldAnchor and Slider: the ones placed and filled each frame.
  void addAnchor(WorldAnchor& a);
  void removeAnchor(WorldAnchor& a);
  void addSlider(Slider& s);
  void removeSlider(Slider& s);
  size_t anchorCount() const { return anchors_.size(); }
  size_t sliderCount() const { return sliders_.size(); }

 private:
  // The outermost active canvases in draw order; worked out again only when a canvas comes
  // or goes, changes its sortOrder, or it or a parent moves in the hierarchy.
  const std::vector<Canvas*>& sortedCanvases() const;
  // Moves keepApart anchored elements off one another and onto the screen.
  void keepAnchorsApart(float dt);
  bool canvasOrderCurrent() const;
  std::vector<uint64_t> canvases_;
  std::vector<uint64_t> overlays_;
  // Active ones, in activation order (each removes itself on deactivation, before it goes).
  std::vector<WorldAnchor*> anchors_;
  std::vector<Slider*> sliders_;
  uint64_t pressedButton_ = 0;
  struct CanvasOrder {
    bool valid = false;
    uint64_t canvasesVersion = 0;
    uint64_t parenting = 0;       // the newest parenting version among all canvases
    std::vector<Canvas*> all;     // every active canvas, nested ones too
    std::vector<int> sortOrders;  // of `all`, as sorted
    std::vector<bool> overrides;  // of `all`: whether each drew by its own order
    std::vector<Canvas*> roots;   // the order
  };
  mutable CanvasOrder order_;
  uint64_t canvasesVersion_ = 0;
};

}  // namespace ch
