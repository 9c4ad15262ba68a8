#pragma once
// A screen canvas: the root of a tree of interface elements.  It covers the whole screen;
// its elements are laid out in canvas units, which become pixels through the canvas scale.
//
// With scaleWithScreenSize the scale follows the screen: screen size / referenceResolution
// per axis, blended between width (matchWidthOrHeight 0) and height (1) in log space, so a
// layout made for 1920 x 1080 keeps its proportions on any screen.  Otherwise the scale is
// the fixed scaleFactor.  Canvases draw in sortOrder, then in hierarchy order.
//
// With followOrientation the reference turns with the screen: on a screen whose orientation
// (portrait or landscape) differs from the reference's, the reference's width and height
// swap and so does the match.  A landscape layout matched to its height is then matched to
// the width of a portrait screen: the short side to the short side, so a phone turned
// upright keeps its buttons and text at the same size in pixels.
//
// A canvas inside another is part of it, laid out and drawn in its place, unless it
// overrides sorting: then it keeps its place in the layout but draws (and takes hits) by its
// own sortOrder, so a panel deep in the HUD can open over HUD elements listed after it.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ch {

class Canvas : public Component {
  CH_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1920.f, 1080.f};
  bool scaleWithScreenSize = true;
  float matchWidthOrHeight = 1.f;
  bool followOrientation = false;
  float scaleFactor = 1.f;
  int sortOrder = 0;
  bool overrideSorting = false;  // a nested canvas drawn by its own sortOrder
  // Every button under the canvas is laid out at least this many millimetres wide and high on
  // the screen (grown about its pivot), whatever the scale gives: a thumb's reach on a phone's
  // dense screen.  0: as laid out.  A nested canvas's own value holds for what is under it.
  float minButtonMillimetres = 0.f;

  // Pixels per canvas unit for the scene's current screen size.
  float currentScale() const;

  void onActivation() override;
  void onDeactivation() override;
};

}  // namespace ch
