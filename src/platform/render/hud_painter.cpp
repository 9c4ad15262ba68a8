#include "platform/render/hud_painter.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/gl_api.h"
#include "platform/render/overlay.h"
#include "platform/ui/draw_item.h"
#include "platform/ui/ui_system.h"

namespace ch {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

namespace {

ImU32 toU32(const Color& c, float alphaScale = 1.f) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

Color shade(const Color& c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

// A filled circle sector (or the whole disc) from angle a0 sweeping `sweep` radians; y down.
void sector(ImDrawList& dl, ImVec2 c, float radius, float a0, float sweep, ImU32 col) {
  int steps = std::max(3, static_cast<int>(std::ceil(std::abs(sweep) / (2.f * kPi) * 48.f)));
  ImVec2 prev(c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius);
  for (int i = 1; i <= steps; ++i) {
    float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
    ImVec2 p(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
    dl.AddTriangleFilled(c, prev, p, col);
    prev = p;
  }
}

// A small figure standing on `foot`, `h` tall: legs, a tunic of `body` colour, a head.
void figure(ImDrawList& dl, ImVec2 foot, float h, ImU32 body) {
  ImU32 skin = IM_COL32(240, 200, 160, 255), dark = IM_COL32(70, 50, 40, 255);
  float w = h * 0.32f;
  dl.AddRectFilled(ImVec2(foot.x - w * 0.4f, foot.y - h * 0.35f), ImVec2(foot.x - w * 0.05f, foot.y), dark);
  dl.AddRectFilled(ImVec2(foot.x + w * 0.05f, foot.y - h * 0.35f), ImVec2(foot.x + w * 0.4f, foot.y), dark);
  dl.AddRectFilled(ImVec2(foot.x - w * 0.5f, foot.y - h * 0.78f), ImVec2(foot.x + w * 0.5f, foot.y - h * 0.3f), body, w * 0.2f);
  dl.AddCircleFilled(ImVec2(foot.x, foot.y - h * 0.88f), h * 0.13f, skin, 20);
}

// The subject of each story in front of the castle, chosen by the sprite's name.
void storySubject(ImDrawList& dl, const std::string& name, ImVec2 ia, ImVec2 ib) {
  float iw = ib.x - ia.x, ih = ib.y - ia.y, ground = ib.y - ih * 0.08f, h = ih * 0.34f;
  if (name == "welcome") {
    // The hero greeted by three villagers.
    figure(dl, ImVec2(ia.x + iw * 0.22f, ground), h * 1.1f, IM_COL32(40, 90, 200, 255));
    for (int i = 0; i < 3; ++i)
      figure(dl, ImVec2(ia.x + iw * (0.62f + 0.12f * static_cast<float>(i)), ground), h * 0.9f, IM_COL32(170, 120, 60, 255));
  } else if (name == "forest") {
    for (int i = 0; i < 4; ++i) {
      float x = ia.x + iw * (0.1f + 0.11f * static_cast<float>(i)), th = h * (1.3f + 0.2f * static_cast<float>(i % 2));
      dl.AddRectFilled(ImVec2(x - iw * 0.012f, ground - th * 0.45f), ImVec2(x + iw * 0.012f, ground), IM_COL32(110, 75, 45, 255));
      dl.AddTriangleFilled(ImVec2(x - iw * 0.05f, ground - th * 0.35f), ImVec2(x + iw * 0.05f, ground - th * 0.35f),
                           ImVec2(x, ground - th), IM_COL32(40, 120, 55, 255));
    }
    figure(dl, ImVec2(ia.x + iw * 0.78f, ground), h * 1.1f, IM_COL32(40, 90, 200, 255));
  } else if (name == "crown") {
    // A golden crown over the castle: the kingdom is yours.
    float cx = ia.x + iw * 0.5f, cy = ia.y + ih * 0.2f, cw = iw * 0.12f;
    ImU32 gold = IM_COL32(245, 195, 50, 255);
    dl.AddRectFilled(ImVec2(cx - cw, cy), ImVec2(cx + cw, cy + cw * 0.45f), gold);
    for (float dx : {-1.f, 0.f, 1.f})
      dl.AddTriangleFilled(ImVec2(cx + cw * (dx - 0.45f), cy), ImVec2(cx + cw * (dx + 0.45f), cy),
                           ImVec2(cx + cw * dx, cy - cw * 0.7f), gold);
    figure(dl, ImVec2(ia.x + iw * 0.25f, ground), h * 1.1f, IM_COL32(40, 90, 200, 255));
    figure(dl, ImVec2(ia.x + iw * 0.75f, ground), h * 0.9f, IM_COL32(170, 120, 60, 255));
  } else if (name == "horse") {
    ImU32 coat = IM_COL32(140, 90, 50, 255), mane = IM_COL32(60, 40, 25, 255);
    float x = ia.x + iw * 0.62f, bw = iw * 0.16f, top = ground - h * 0.9f;
    dl.AddRectFilled(ImVec2(x - bw, top), ImVec2(x + bw, top + h * 0.35f), coat, h * 0.12f);
    for (float dx : {-0.85f, -0.55f, 0.55f, 0.85f})
      dl.AddRectFilled(ImVec2(x + bw * dx - iw * 0.01f, top + h * 0.3f), ImVec2(x + bw * dx + iw * 0.01f, ground), coat);
    dl.AddQuadFilled(ImVec2(x + bw * 0.7f, top + h * 0.1f), ImVec2(x + bw * 1.05f, top - h * 0.35f),
                     ImVec2(x + bw * 1.35f, top - h * 0.3f), ImVec2(x + bw * 1.0f, top + h * 0.2f), coat);
    dl.AddRectFilled(ImVec2(x + bw * 1.05f, top - h * 0.42f), ImVec2(x + bw * 1.55f, top - h * 0.22f), coat, h * 0.06f);
    dl.AddRectFilled(ImVec2(x + bw * 0.75f, top - h * 0.4f), ImVec2(x + bw * 0.95f, top + h * 0.05f), mane);
    figure(dl, ImVec2(ia.x + iw * 0.25f, ground), h * 1.1f, IM_COL32(40, 90, 200, 255));
  } else if (name == "mage") {
    float x = ia.x + iw * 0.62f;
    ImU32 robe = IM_COL32(90, 60, 170, 255);
    dl.AddTriangleFilled(ImVec2(x - iw * 0.06f, ground), ImVec2(x + iw * 0.06f, ground), ImVec2(x, ground - h * 1.1f), robe);
    dl.AddCircleFilled(ImVec2(x, ground - h * 1.1f), h * 0.12f, IM_COL32(240, 200, 160, 255), 20);
    dl.AddTriangleFilled(ImVec2(x - iw * 0.04f, ground - h * 1.18f), ImVec2(x + iw * 0.04f, ground - h * 1.18f),
                         ImVec2(x, ground - h * 1.6f), robe);
    dl.AddLine(ImVec2(x + iw * 0.08f, ground), ImVec2(x + iw * 0.08f, ground - h * 1.3f), IM_COL32(120, 80, 40, 255),
               std::max(2.f, iw * 0.008f));
    dl.AddCircleFilled(ImVec2(x + iw * 0.08f, ground - h * 1.35f), h * 0.09f, IM_COL32(120, 200, 255, 255), 16);
    figure(dl, ImVec2(ia.x + iw * 0.25f, ground), h * 1.1f, IM_COL32(40, 90, 200, 255));
  }
}

// Story pictures: an illustrated card of a meadow, hills and a castle under a sky, with the
// story's own subject in front ("story:welcome", "story:forest", "story:crown",
// "story:horse", "story:mage"; any other name: the castle alone).
void storyCard(ImDrawList& dl, ImVec2 a, ImVec2 b, const Color& tint, const std::string& subject) {
  float w = b.x - a.x, h = b.y - a.y, r = std::min(w, h) * 0.06f;
  dl.AddRectFilled(ImVec2(a.x + r * 0.4f, a.y + r * 0.6f), ImVec2(b.x + r * 0.4f, b.y + r * 0.6f), IM_COL32(0, 0, 0, 70), r);
  dl.AddRectFilled(a, b, toU32(Color{0.96f, 0.90f, 0.76f, tint.a}), r);
  float m = std::min(w, h) * 0.06f;
  ImVec2 ia(a.x + m, a.y + m), ib(b.x - m, b.y - h * 0.28f);
  float iw = ib.x - ia.x, ih = ib.y - ia.y;
  dl.PushClipRect(ia, ib, true);
  dl.AddRectFilledMultiColor(ia, ib, IM_COL32(120, 180, 235, 255), IM_COL32(120, 180, 235, 255), IM_COL32(215, 235, 250, 255),
                             IM_COL32(215, 235, 250, 255));
  dl.AddCircleFilled(ImVec2(ia.x + iw * 0.8f, ia.y + ih * 0.25f), ih * 0.12f, IM_COL32(255, 225, 120, 255), 24);
  dl.AddCircleFilled(ImVec2(ia.x + iw * 0.2f, ib.y + ih * 0.55f), ih * 0.9f, IM_COL32(120, 185, 95, 255), 40);
  dl.AddCircleFilled(ImVec2(ia.x + iw * 0.75f, ib.y + ih * 0.7f), ih * 1.0f, IM_COL32(95, 165, 80, 255), 40);
  // castle
  float cx = ia.x + iw * 0.48f, base = ib.y - ih * 0.18f, tw = iw * 0.07f, th = ih * 0.42f;
  ImU32 stone = IM_COL32(200, 190, 175, 255), roof = IM_COL32(190, 70, 60, 255);
  dl.AddRectFilled(ImVec2(cx - tw * 2.f, base - th * 0.6f), ImVec2(cx + tw * 2.f, base), stone);
  for (float dx : {-2.5f, 1.5f}) {
    dl.AddRectFilled(ImVec2(cx + tw * dx, base - th), ImVec2(cx + tw * (dx + 1.f), base), stone);
    dl.AddTriangleFilled(ImVec2(cx + tw * (dx - 0.2f), base - th), ImVec2(cx + tw * (dx + 1.2f), base - th),
                         ImVec2(cx + tw * (dx + 0.5f), base - th * 1.4f), roof);
  }
  dl.AddRectFilled(ImVec2(cx - tw * 0.35f, base - th * 0.3f), ImVec2(cx + tw * 0.35f, base), IM_COL32(110, 80, 60, 255),
                   tw * 0.3f);
  storySubject(dl, subject, ia, ib);
  dl.PopClipRect();
  dl.AddRect(ia, ib, IM_COL32(120, 90, 60, 255), 0.f, 0, std::max(1.f, m * 0.15f));
  dl.AddRect(a, b, IM_COL32(150, 110, 70, 255), r, 0, std::max(1.f, m * 0.2f));
}

void icon(ImDrawList& dl, const std::string& name, ImVec2 a, ImVec2 b, const Color& tint) {
  ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  float s = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  if (name == "coin") {
    dl.AddCircleFilled(c, s, toU32(Color{0.80f, 0.58f, 0.10f, tint.a}), 24);
    dl.AddCircleFilled(c, s * 0.8f, toU32(Color{1.f, 0.82f, 0.25f, tint.a}), 24);
    dl.AddRectFilled(ImVec2(c.x - s * 0.12f, c.y - s * 0.45f), ImVec2(c.x + s * 0.12f, c.y + s * 0.45f),
                     toU32(Color{0.85f, 0.62f, 0.12f, tint.a}));
  } else if (name == "wood") {
    ImU32 bark = toU32(Color{0.55f, 0.34f, 0.17f, tint.a}), ring = toU32(Color{0.87f, 0.70f, 0.45f, tint.a});
    for (int i = 0; i < 3; ++i) {
      ImVec2 lc(c.x + (static_cast<float>(i) - 1.f) * s * 0.62f, c.y + (i == 1 ? -s * 0.45f : s * 0.25f));
      dl.AddCircleFilled(lc, s * 0.38f, bark, 16);
      dl.AddCircleFilled(lc, s * 0.24f, ring, 16);
    }
  } else if (name == "stone") {
    dl.AddNgonFilled(c, s * 0.95f, toU32(Color{0.55f, 0.57f, 0.62f, tint.a}), 6);
    dl.AddNgonFilled(ImVec2(c.x - s * 0.2f, c.y - s * 0.2f), s * 0.45f, toU32(Color{0.72f, 0.74f, 0.78f, tint.a}), 5);
  } else if (name == "fish") {
    ImU32 col = toU32(Color{0.35f, 0.62f, 0.85f, tint.a});
    dl.AddCircleFilled(ImVec2(c.x - s * 0.15f, c.y), s * 0.5f, col, 16);
    dl.AddTriangleFilled(ImVec2(c.x + s * 0.25f, c.y), ImVec2(c.x + s * 0.9f, c.y - s * 0.45f),
                         ImVec2(c.x + s * 0.9f, c.y + s * 0.45f), col);
    dl.AddCircleFilled(ImVec2(c.x - s * 0.38f, c.y - s * 0.1f), s * 0.08f, IM_COL32(30, 40, 60, 255), 8);
  } else if (name == "heart") {
    ImU32 col = toU32(Color{0.9f, 0.2f, 0.25f, tint.a});
    dl.AddCircleFilled(ImVec2(c.x - s * 0.38f, c.y - s * 0.2f), s * 0.45f, col, 20);
    dl.AddCircleFilled(ImVec2(c.x + s * 0.38f, c.y - s * 0.2f), s * 0.45f, col, 20);
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.82f, c.y - s * 0.05f), ImVec2(c.x + s * 0.82f, c.y - s * 0.05f),
                         ImVec2(c.x, c.y + s * 0.85f), col);
  } else if (name == "crown") {
    // A band with three points, each tipped with a jewel.
    ImU32 gold = toU32(Color{1.f, 0.80f, 0.18f, tint.a}), dark = toU32(Color{0.78f, 0.55f, 0.08f, tint.a});
    ImU32 jewel = toU32(Color{0.85f, 0.15f, 0.2f, tint.a});
    const float top = c.y - s * 0.75f, base = c.y + s * 0.2f, bottom = c.y + s * 0.7f;
    dl.AddRectFilled(ImVec2(c.x - s * 0.9f, base), ImVec2(c.x + s * 0.9f, bottom), dark, s * 0.12f);
    const float xs[] = {-0.9f, 0.f, 0.9f};
    for (float x : xs) {
      dl.AddTriangleFilled(ImVec2(c.x + (x - 0.45f) * s, base + s * 0.05f), ImVec2(c.x + x * s * 0.85f, top),
                           ImVec2(c.x + (x + 0.45f) * s, base + s * 0.05f), gold);
      dl.AddCircleFilled(ImVec2(c.x + x * s * 0.85f, top), s * 0.14f, jewel, 10);
    }
    dl.AddRectFilled(ImVec2(c.x - s * 0.9f, base - s * 0.1f), ImVec2(c.x + s * 0.9f, base + s * 0.3f), gold);
  } else if (name == "sword") {
    ImU32 steel = toU32(Color{0.85f, 0.88f, 0.93f, tint.a}), edge = toU32(Color{0.55f, 0.6f, 0.68f, tint.a});
    ImU32 gold = toU32(Color{0.9f, 0.7f, 0.2f, tint.a}), grip = toU32(Color{0.45f, 0.28f, 0.15f, tint.a});
    // Point up-right, hilt down-left.
    ImVec2 tip(c.x + s * 0.85f, c.y - s * 0.85f), base(c.x - s * 0.35f, c.y + s * 0.35f);
    float w = s * 0.16f;
    dl.AddQuadFilled(ImVec2(base.x - w, base.y - w), ImVec2(base.x + w, base.y + w), ImVec2(tip.x, tip.y + w * 0.2f),
                     ImVec2(tip.x - w * 0.2f, tip.y), steel);
    dl.AddLine(base, tip, edge, std::max(1.f, s * 0.05f));
    dl.AddLine(ImVec2(base.x - s * 0.32f, base.y - s * 0.32f), ImVec2(base.x + s * 0.32f, base.y + s * 0.32f), gold, s * 0.16f);
    dl.AddLine(base, ImVec2(c.x - s * 0.75f, c.y + s * 0.75f), grip, s * 0.15f);
    dl.AddCircleFilled(ImVec2(c.x - s * 0.8f, c.y + s * 0.8f), s * 0.11f, gold, 12);
  } else if (name == "axe") {
    ImU32 haft = toU32(Color{0.55f, 0.34f, 0.17f, tint.a}), steel = toU32(Color{0.78f, 0.8f, 0.86f, tint.a});
    dl.AddLine(ImVec2(c.x - s * 0.7f, c.y + s * 0.85f), ImVec2(c.x + s * 0.45f, c.y - s * 0.8f), haft, s * 0.17f);
    ImVec2 h(c.x + s * 0.3f, c.y - s * 0.55f);
    dl.AddTriangleFilled(ImVec2(h.x - s * 0.1f, h.y - s * 0.1f), ImVec2(h.x + s * 0.75f, h.y - s * 0.35f),
                         ImVec2(h.x + s * 0.35f, h.y + s * 0.55f), steel);
    dl.AddCircleFilled(ImVec2(h.x + s * 0.5f, h.y + s * 0.05f), s * 0.32f, steel, 16);
  } else if (name == "crossbow") {
    ImU32 wood = toU32(Color{0.6f, 0.38f, 0.2f, tint.a}), string = toU32(Color{0.92f, 0.9f, 0.85f, tint.a});
    ImU32 steel = toU32(Color{0.7f, 0.72f, 0.78f, tint.a});
    dl.AddLine(ImVec2(c.x, c.y - s * 0.9f), ImVec2(c.x, c.y + s * 0.9f), wood, s * 0.2f);
    dl.PathArcTo(ImVec2(c.x, c.y + s * 0.05f), s * 0.85f, kPi * 1.12f, kPi * 1.88f, 20);
    dl.PathStroke(steel, 0, s * 0.14f);
    dl.AddLine(ImVec2(c.x - s * 0.8f, c.y - s * 0.25f), ImVec2(c.x, c.y + s * 0.3f), string, std::max(1.f, s * 0.05f));
    dl.AddLine(ImVec2(c.x + s * 0.8f, c.y - s * 0.25f), ImVec2(c.x, c.y + s * 0.3f), string, std::max(1.f, s * 0.05f));
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.14f, c.y - s * 0.72f), ImVec2(c.x + s * 0.14f, c.y - s * 0.72f),
                         ImVec2(c.x, c.y - s * 1.f), steel);
  } else if (name == "shield") {
    ImU32 rim = toU32(Color{0.75f, 0.62f, 0.3f, tint.a}), face = toU32(Color{0.2f, 0.35f, 0.75f, tint.a});
    ImU32 cross = toU32(Color{0.95f, 0.85f, 0.4f, tint.a});
    auto outline = [&](float k, ImU32 col) {
      dl.PathClear();
      dl.PathLineTo(ImVec2(c.x - s * 0.8f * k, c.y - s * 0.75f * k));
      dl.PathLineTo(ImVec2(c.x + s * 0.8f * k, c.y - s * 0.75f * k));
      dl.PathBezierCubicCurveTo(ImVec2(c.x + s * 0.8f * k, c.y + s * 0.2f * k), ImVec2(c.x + s * 0.4f * k, c.y + s * 0.65f * k),
                                ImVec2(c.x, c.y + s * 0.95f * k), 10);
      dl.PathBezierCubicCurveTo(ImVec2(c.x - s * 0.4f * k, c.y + s * 0.65f * k), ImVec2(c.x - s * 0.8f * k, c.y + s * 0.2f * k),
                                ImVec2(c.x - s * 0.8f * k, c.y - s * 0.75f * k), 10);
      dl.PathFillConvex(col);
    };
    outline(1.f, rim);
    outline(0.8f, face);
    dl.AddLine(ImVec2(c.x, c.y - s * 0.55f), ImVec2(c.x, c.y + s * 0.6f), cross, s * 0.14f);
    dl.AddLine(ImVec2(c.x - s * 0.5f, c.y - s * 0.2f), ImVec2(c.x + s * 0.5f, c.y - s * 0.2f), cross, s * 0.14f);
  } else if (name == "armour") {
    ImU32 plate = toU32(Color{0.72f, 0.75f, 0.8f, tint.a}), dark = toU32(Color{0.45f, 0.48f, 0.55f, tint.a});
    dl.AddQuadFilled(ImVec2(c.x - s * 0.55f, c.y - s * 0.6f), ImVec2(c.x + s * 0.55f, c.y - s * 0.6f),
                     ImVec2(c.x + s * 0.45f, c.y + s * 0.85f), ImVec2(c.x - s * 0.45f, c.y + s * 0.85f), plate);
    dl.AddRectFilled(ImVec2(c.x - s * 0.95f, c.y - s * 0.75f), ImVec2(c.x - s * 0.45f, c.y - s * 0.2f), plate, s * 0.15f);
    dl.AddRectFilled(ImVec2(c.x + s * 0.45f, c.y - s * 0.75f), ImVec2(c.x + s * 0.95f, c.y - s * 0.2f), plate, s * 0.15f);
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.25f, c.y - s * 0.6f), ImVec2(c.x + s * 0.25f, c.y - s * 0.6f),
                         ImVec2(c.x, c.y - s * 0.25f), dark);
    for (float k : {0.15f, 0.45f})
      dl.AddLine(ImVec2(c.x - s * 0.48f, c.y + s * k), ImVec2(c.x + s * 0.48f, c.y + s * k), dark, std::max(1.f, s * 0.06f));
  } else if (name == "helmet") {
    ImU32 steel = toU32(Color{0.75f, 0.78f, 0.84f, tint.a}), slit = toU32(Color{0.15f, 0.15f, 0.2f, tint.a});
    ImU32 plume = toU32(Color{0.85f, 0.2f, 0.2f, tint.a});
    dl.AddCircleFilled(ImVec2(c.x, c.y - s * 0.05f), s * 0.7f, steel, 24);
    dl.AddRectFilled(ImVec2(c.x - s * 0.7f, c.y - s * 0.05f), ImVec2(c.x + s * 0.7f, c.y + s * 0.8f), steel, s * 0.12f);
    dl.AddRectFilled(ImVec2(c.x - s * 0.5f, c.y + s * 0.12f), ImVec2(c.x + s * 0.5f, c.y + s * 0.26f), slit);
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.12f, c.y - s * 0.7f), ImVec2(c.x + s * 0.12f, c.y - s * 0.7f),
                         ImVec2(c.x + s * 0.45f, c.y - s * 1.f), plume);
  } else if (name == "spell" || name == "spell2") {
    bool fire = name == "spell2";
    ImU32 glow = toU32(fire ? Color{1.f, 0.55f, 0.15f, tint.a * 0.45f} : Color{0.55f, 0.7f, 1.f, tint.a * 0.45f});
    ImU32 core = toU32(fire ? Color{1.f, 0.85f, 0.35f, tint.a} : Color{0.92f, 0.95f, 1.f, tint.a});
    dl.AddCircleFilled(c, s * 0.9f, glow, 24);
    if (fire) {
      dl.AddTriangleFilled(ImVec2(c.x - s * 0.45f, c.y + s * 0.35f), ImVec2(c.x + s * 0.45f, c.y + s * 0.35f),
                           ImVec2(c.x + s * 0.05f, c.y - s * 0.85f), core);
      dl.AddCircleFilled(ImVec2(c.x, c.y + s * 0.3f), s * 0.45f, core, 16);
    } else {  // a bolt of lightning
      dl.AddTriangleFilled(ImVec2(c.x + s * 0.3f, c.y - s * 0.85f), ImVec2(c.x - s * 0.4f, c.y + s * 0.1f),
                           ImVec2(c.x + s * 0.05f, c.y + s * 0.1f), core);
      dl.AddTriangleFilled(ImVec2(c.x - s * 0.05f, c.y - s * 0.1f), ImVec2(c.x + s * 0.4f, c.y - s * 0.1f),
                           ImVec2(c.x - s * 0.3f, c.y + s * 0.85f), core);
    }
  } else if (name == "anvil") {
    ImU32 iron = toU32(Color{0.4f, 0.42f, 0.48f, tint.a}), hi = toU32(Color{0.62f, 0.65f, 0.72f, tint.a});
    ImU32 haft = toU32(Color{0.55f, 0.34f, 0.17f, tint.a});
    dl.AddRectFilled(ImVec2(c.x - s * 0.7f, c.y - s * 0.05f), ImVec2(c.x + s * 0.55f, c.y + s * 0.2f), hi);
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.7f, c.y - s * 0.05f), ImVec2(c.x - s * 0.7f, c.y + s * 0.2f),
                         ImVec2(c.x - s * 1.f, c.y - s * 0.05f), hi);
    dl.AddRectFilled(ImVec2(c.x - s * 0.25f, c.y + s * 0.2f), ImVec2(c.x + s * 0.2f, c.y + s * 0.55f), iron);
    dl.AddRectFilled(ImVec2(c.x - s * 0.55f, c.y + s * 0.55f), ImVec2(c.x + s * 0.5f, c.y + s * 0.8f), iron, s * 0.06f);
    dl.AddLine(ImVec2(c.x + s * 0.1f, c.y - s * 0.2f), ImVec2(c.x + s * 0.75f, c.y - s * 0.85f), haft, s * 0.12f);
    dl.AddRectFilled(ImVec2(c.x + s * 0.35f, c.y - s * 0.95f), ImVec2(c.x + s * 0.95f, c.y - s * 0.65f), iron, s * 0.05f);
  } else if (name == "horse") {
    // A horse's head in profile, facing right: neck, head, muzzle, ear, mane and eye.
    ImU32 coat = toU32(Color{0.58f, 0.38f, 0.2f, tint.a}), mane = toU32(Color{0.28f, 0.17f, 0.09f, tint.a});
    dl.AddQuadFilled(ImVec2(c.x - s * 0.6f, c.y + s * 0.9f), ImVec2(c.x + s * 0.2f, c.y + s * 0.9f),
                     ImVec2(c.x + s * 0.15f, c.y - s * 0.1f), ImVec2(c.x - s * 0.3f, c.y - s * 0.5f), coat);
    dl.AddQuadFilled(ImVec2(c.x - s * 0.3f, c.y - s * 0.55f), ImVec2(c.x + s * 0.75f, c.y - s * 0.2f),
                     ImVec2(c.x + s * 0.7f, c.y + s * 0.15f), ImVec2(c.x, c.y + s * 0.1f), coat);
    dl.AddCircleFilled(ImVec2(c.x + s * 0.7f, c.y - s * 0.02f), s * 0.2f, coat, 14);
    dl.AddTriangleFilled(ImVec2(c.x - s * 0.28f, c.y - s * 0.5f), ImVec2(c.x - s * 0.12f, c.y - s * 0.95f),
                         ImVec2(c.x + s * 0.02f, c.y - s * 0.42f), coat);
    dl.AddLine(ImVec2(c.x - s * 0.32f, c.y - s * 0.45f), ImVec2(c.x - s * 0.62f, c.y + s * 0.85f), mane, s * 0.2f);
    dl.AddCircleFilled(ImVec2(c.x + s * 0.12f, c.y - s * 0.25f), s * 0.08f, IM_COL32(30, 20, 15, 255), 8);
  } else if (name == "boot") {
    // A riding boot: the way back onto one's own feet.
    ImU32 leather = toU32(Color{0.45f, 0.28f, 0.15f, tint.a}), sole = toU32(Color{0.22f, 0.13f, 0.07f, tint.a});
    dl.AddRectFilled(ImVec2(c.x - s * 0.4f, c.y - s * 0.85f), ImVec2(c.x + s * 0.15f, c.y + s * 0.45f), leather, s * 0.08f);
    dl.AddRectFilled(ImVec2(c.x - s * 0.4f, c.y + s * 0.15f), ImVec2(c.x + s * 0.8f, c.y + s * 0.65f), leather, s * 0.2f);
    dl.AddRectFilled(ImVec2(c.x - s * 0.45f, c.y + s * 0.62f), ImVec2(c.x + s * 0.85f, c.y + s * 0.8f), sole, s * 0.06f);
    dl.AddRectFilled(ImVec2(c.x - s * 0.45f, c.y - s * 0.9f), ImVec2(c.x + s * 0.2f, c.y - s * 0.72f), sole, s * 0.04f);
  } else {  // a plain token
    dl.AddCircleFilled(c, s, toU32(tint), 24);
  }
}

}  // namespace

namespace {
// Bold reads best over a busy scene; the regular face and ImGui's own font are fallbacks.
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const float kBakedSizes[] = {14.f, 22.f, 34.f, 52.f, 80.f};
}  // namespace

HudPainter::~HudPainter() { shutdown(); }

void HudPainter::init(GlApi api) {
  if (context_) return;
  api_ = api;
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  fontFile_.clear();
  for (const char* f : kFontFiles)
    if (std::filesystem::exists(f)) {
      fontFile_ = f;
      break;
    }
  fonts_.clear();
  if (!fontFile_.empty()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    for (float s : kBakedSizes) fonts_.push_back({s, io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), s, &cfg)});
  } else {
    logLine("hud: no DejaVu font found (package fonts-dejavu-core); using the built-in font");
    fonts_.push_back({13.f, io.Fonts->AddFontDefault()});
  }
  ImGui_ImplOpenGL3_Init(api_ == GlApi::Es ? "#version 300 es" : "#version 330 core");
  backend_ = true;
  if (previous) ImGui::SetCurrentContext(previous);
}

void HudPainter::shutdown() {
  if (!context_) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  backend_ = false;
  if (windowBackend_) ImGui_ImplSDL2_Shutdown();
  windowBackend_ = false;
  ImGuiContext* mine = context_;
  ImGui::DestroyContext(mine);
  context_ = nullptr;
  // Never leave the freed context current: the next window's ImGui would write into it.
  ImGui::SetCurrentContext(previous != mine ? previous : nullptr);
}

void HudPainter::attachWindow(SDL_Window* window, void* glContext) {
  window_ = window;
  glContext_ = glContext;
}

bool HudPainter::processEvent(const SDL_Event& event) {
  if (!context_ || !windowBackend_) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  bool used = false;
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      used = io.WantCaptureMouse;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      used = io.WantCaptureKeyboard;
      break;
    default:
      break;
  }
  ImGui::SetCurrentContext(previous);
  return used;
}

bool HudPainter::anyContextCurrent() { return ImGui::GetCurrentContext() != nullptr; }

ImFont* HudPainter::fontFor(float pixels) const {
  for (auto& [size, font] : fonts_)
    if (size >= pixels * 0.9f) return font;
  return fonts_.back().second;
}

void HudPainter::paint(Scene& scene, int width, int height, Overlay* overlay) {
  if (!context_) init(api_);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  const bool overlayShown = overlay && overlay->active();
  if (overlayShown && window_) {
    // The overlay's windows take the real mouse and keyboard.
    if (!windowBackend_) {
      ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
      io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
      windowBackend_ = true;
    }
    ImGui_ImplSDL2_NewFrame();
  }
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.f / 60.f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  brokenWords_.clear();
  if (auto* ui = scene.findSystem<UiSystem>())
    for (const DrawItem& item : ui->drawList()) drawItem(dl, item);
  if (overlayShown) overlay->drawOverlay(scene, width, height);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  drawCalls_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  triangles_ = data->TotalIdxCount / 3;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace ch

namespace ch {

// Sprites are drawn shapes, chosen by name:
//   "" / "rect"                 a plain rectangle
//   "panel", "button"           rounded panels (a button has a darker lower edge)
//   "circle", "joystick-stick"  a disc
//   "ring", "joystick-base"     a ring over a faint disc
//   "icon:coin" ... "icon:wood", "icon:stone", "icon:fish", "icon:heart", "icon:crown"   small pictures
//   "icon:coin" ... "icon:wood", "icon:stone", "icon:fish", "icon:heart"   small pictures;
//   gear and magic: "icon:sword", "icon:axe", "icon:crossbow", "icon:shield", "icon:armour",
//   "icon:helmet", "icon:spell", "icon:spell2", "icon:anvil"; riding: "icon:horse", "icon:boot"
//   "story:..."                 an illustrated card (sky, hills, a castle) for story pictures
// Anything else draws as a rounded panel, so a new sprite name never breaks a frame.
void HudPainter::drawItem(ImDrawList& dl, const DrawItem& item) const {
  const ScreenRect& r = item.rect;
  if (r.width <= 0.f || r.height <= 0.f) return;
  ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  if (item.kind == DrawItem::Kind::Text) {
    if (item.text.empty() || item.fontSize <= 0.f || item.color.a <= 0.f) return;
    float size = item.fontSize;
    const char* begin = item.text.c_str();
    const char* end = begin + item.text.size();
    if (item.bestFit) {
      // The widest word sets the size: a figure is drawn smaller rather than broken.
      float widest = 0.f;
      for (const char* w = begin; w < end;) {
        const char* e = std::find_if(w, end, [](char ch) { return ch == ' ' || ch == '\n'; });
        widest = std::max(widest, fontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.f, w, e).x);
        w = e + 1;
      }
      // A hair under the width, so the wrap test below never splits on rounding.
      if (widest > r.width * 0.98f) size *= r.width * 0.98f / widest;
    }
    ImFont* font = fontFor(size);
    // Lines broken at the rectangle's width, each placed by the alignment.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = begin;
    while (s < end) {
      const char* nl = std::find(s, end, '\n');
      const char* wrap = font->CalcWordWrapPositionA(size / font->FontSize, s, nl, r.width);
      if (wrap == s) wrap = std::min(nl, s + 1);
      // A break that is neither at a space nor at a line's end splits a word.
      if (wrap < nl && *wrap != ' ' && *(wrap - 1) != ' ') brokenWords_.push_back(item.text);
      lines.push_back({s, wrap});
      s = wrap;
      while (s < end && *s == ' ') ++s;
      if (s < end && *s == '\n' && s == nl) ++s;
    }
    float lineH = size * 1.15f;
    float total = lineH * static_cast<float>(lines.size());
    float y = r.y;
    if (item.alignment.vertical == VerticalAlign::Middle) y = r.y + (r.height - total) * 0.5f;
    if (item.alignment.vertical == VerticalAlign::Bottom) y = r.y + r.height - total;
    ImU32 col = toU32(item.color);
    ImU32 shadow = toU32(Color{0.f, 0.f, 0.f, item.color.a * 0.45f});
    float off = std::max(1.f, size * 0.06f);
    for (auto& [ls, le] : lines) {
      float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, ls, le).x;
      float x = r.x;
      if (item.alignment.horizontal == HorizontalAlign::Center) x = r.x + (r.width - w) * 0.5f;
      if (item.alignment.horizontal == HorizontalAlign::Right) x = r.x + r.width - w;
      dl.AddText(font, size, ImVec2(x + off, y + off), shadow, ls, le);
      dl.AddText(font, size, ImVec2(x, y), col, ls, le);
      y += lineH;
    }
    return;
  }

  if (item.color.a <= 0.f || item.fillAmount <= 0.f) return;
  const std::string& sp = item.sprite;
  ImU32 col = toU32(item.color);
  ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  float radius = std::min(r.width, r.height) * 0.5f;
  bool round = sp == "circle" || sp == "joystick-stick" || sp == "ring" || sp == "joystick-base";

  if (item.fillMethod == FillMethod::Radial360 && item.fillAmount < 1.f) {
    // Origins 0 bottom, 1 right, 2 top, 3 left; with y down, clockwise is a growing angle.
    static const float starts[] = {kPi * 0.5f, 0.f, -kPi * 0.5f, kPi};
    float a0 = starts[std::clamp(item.fillOrigin, 0, 3)];
    float sweep = 2.f * kPi * std::clamp(item.fillAmount, 0.f, 1.f) * (item.fillClockwise ? 1.f : -1.f);
    float reach = round ? radius : std::sqrt(r.width * r.width + r.height * r.height) * 0.5f + 1.f;
    dl.PushClipRect(a, b, true);
    sector(dl, c, reach, a0, sweep, col);
    dl.PopClipRect();
    return;
  }
  // Straight fills show the filled part of the whole picture.
  const ScreenRect& f = item.filledRect;
  bool clipped = item.fillAmount < 1.f && f.width >= 0.f && f.height >= 0.f;
  if (clipped) dl.PushClipRect(ImVec2(f.x, f.y), ImVec2(f.x + f.width, f.y + f.height), true);
  if (sp.empty() || sp == "rect") {
    dl.AddRectFilled(a, b, col);
  } else if (sp == "circle" || sp == "joystick-stick") {
    dl.AddCircleFilled(c, radius, col, 40);
    dl.AddCircle(c, radius, toU32(shade(item.color, 0.7f)), 40, std::max(1.f, radius * 0.06f));
  } else if (sp == "ring" || sp == "joystick-base") {
    dl.AddCircleFilled(c, radius, toU32(item.color, 0.25f), 48);
    dl.AddCircle(c, radius * 0.95f, col, 48, std::max(2.f, radius * 0.08f));
  } else if (sp == "button") {
    float rr = std::min(r.width, r.height) * 0.25f;
    dl.AddRectFilled(ImVec2(a.x, a.y + r.height * 0.08f), b, toU32(shade(item.color, 0.65f)), rr);
    dl.AddRectFilled(a, ImVec2(b.x, b.y - r.height * 0.08f), col, rr);
  } else if (sp.rfind("icon:", 0) == 0) {
    icon(dl, sp.substr(5), a, b, item.color);
  } else if (sp.rfind("story:", 0) == 0) {
    storyCard(dl, a, b, item.color, sp.substr(6));
  } else {
    float rr = std::min(r.width, r.height) * 0.18f;
    dl.AddRectFilled(a, b, col, rr);
  }
  if (clipped) dl.PopClipRect();
}

}  // namespace ch
