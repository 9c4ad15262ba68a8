/*
 * Reads a canvas's scene fields with range checks, works out its pixels per canvas unit, and keeps
 * it listed with the interface system while it is active. A bad value throws before anything is
 * stored, so the component keeps its earlier setting. The scale is computed afresh on each call
 * from the scene's screen size, so a resized or turned screen needs no notification.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace ch {

CH_REGISTER_COMPONENT(Canvas) {
  t.custom("referenceResolution", "vector2", [](Canvas& c, const nlohmann::json& j, FieldContext& ctx) {
    Vec2 v;
    FieldTraits<Vec2>::read(j, v, ctx);
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(v.x > 0.f && v.y > 0.f)) throw FieldError("reference resolution must be positive, got " + describeJson(j));
    c.referenceResolution = v;
  });
  t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  t.custom("matchWidthOrHeight", "number", [](Canvas& c, const nlohmann::json& j, FieldContext& ctx) {
    float v = 0;
    FieldTraits<float>::read(j, v, ctx);
    if (!(v >= 0.f && v <= 1.f)) throw FieldError("expected a number from 0 (width) to 1 (height), got " + describeJson(j));
    c.matchWidthOrHeight = v;
  });
  t.field("followOrientation", &Canvas::followOrientation);
  t.custom("scaleFactor", "number", [](Canvas& c, const nlohmann::json& j, FieldContext& ctx) {
    float v = 0;
    FieldTraits<float>::read(j, v, ctx);
    if (!(v > 0.f)) throw FieldError("scale factor must be positive, got " + describeJson(j));
    c.scaleFactor = v;
  });
  t.field("sortOrder", &Canvas::sortOrder, between(-1000, 1000));
  t.field("overrideSorting", &Canvas::overrideSorting);
  t.field("minButtonMillimetres", &Canvas::minButtonMillimetres, between(0, 30));
}

float Canvas::currentScale() const {
  if (!scaleWithScreenSize) return scaleFactor;
  const Scene& s = scene();
  // A zero size would put a division by zero or the logarithm of zero into the scale below.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || s.screenWidth <= 0 || s.screenHeight <= 0) return 1.f;
  // Blending in log space keeps a half-way match fair: doubling the width and halving the
  // height cancel out.
  Vec2 ref = referenceResolution;
  float m = clamp01(matchWidthOrHeight);
  // A square screen or reference has no orientation to follow.
  const bool screenPortrait = s.screenHeight > s.screenWidth, screenLandscape = s.screenWidth > s.screenHeight;
  const bool refPortrait = ref.y > ref.x, refLandscape = ref.x > ref.y;
  if (followOrientation && ((screenPortrait && refLandscape) || (screenLandscape && refPortrait))) {
    // With a 1920 x 1080 reference matched to height, a 1080 x 1920 screen gives reference 1080 x
    // 1920 matched to width, so the scale is 1.
    ref = {ref.y, ref.x};
    m = 1.f - m;
  }
  // Twice the reference width and half its height give w = 1 and h = -1; at a match of 0.5 the
  // blend is 0 and the scale 1.
  float w = std::log2(static_cast<float>(s.screenWidth) / ref.x);
  float h = std::log2(static_cast<float>(s.screenHeight) / ref.y);
  return std::exp2(w + (h - w) * m);
}

void Canvas::onActivation() { scene().system<UiSystem>().addCanvas(*this); }
void Canvas::onDeactivation() {
  if (auto* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace ch
