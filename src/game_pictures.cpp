// The game's HUD pictures: the small icons of resources, gear and riding ("icon:coin",
// "icon:sword", "icon:horse", ...) and the illustrated story cards ("story:welcome", ...),
// drawn from the painter's primitives and registered with it at start.
#include "game_pictures.h"

#include <algorithm>
#include <string>

#include "platform/render/hud_canvas.h"

namespace {

using ch::Color;
using ch::HudCanvas;
using ch::HudColor;
using ch::HudPoint;

// Used for the crossbow's arc. Angles are in radians and y grows down the screen, so pi to 2 pi is
// the upper half of a circle.
constexpr float kPi = 3.14159265358979f;

HudColor rgba(int r, int g, int b, int a) { return HudCanvas::rgba(r, g, b, a); }
HudColor color(const Color& c) { return HudCanvas::color(c); }

// A small figure standing on `foot`, `h` tall: legs, a tunic of `body` colour, a head.
void figure(HudCanvas& dl, HudPoint foot, float h, HudColor body) {
  HudColor skin = rgba(240, 200, 160, 255), dark = rgba(70, 50, 40, 255);
  // Parts are measured upward from the foot, so changing h never lifts the figure off its ground.
  // At h = 100 the figure is 32 wide, the tunic spans 30 to 78 above the foot, and the head is
  // centred at 88 with radius 13.
  float w = h * 0.32f;
  // The legs reach 0.35h while the tunic starts at 0.3h. Drawn first, their tops are hidden
  // beneath the tunic and no gap shows at the waist.
  dl.rectFilled(HudPoint(foot.x - w * 0.4f, foot.y - h * 0.35f), HudPoint(foot.x - w * 0.05f, foot.y), dark);
  dl.rectFilled(HudPoint(foot.x + w * 0.05f, foot.y - h * 0.35f), HudPoint(foot.x + w * 0.4f, foot.y), dark);
  dl.rectFilled(HudPoint(foot.x - w * 0.5f, foot.y - h * 0.78f), HudPoint(foot.x + w * 0.5f, foot.y - h * 0.3f), body, w * 0.2f);
  dl.circleFilled(HudPoint(foot.x, foot.y - h * 0.88f), h * 0.13f, skin, 20);
}

// The subject of each story in front of the castle, chosen by the sprite's name.
void storySubject(HudCanvas& dl, const std::string& name, HudPoint ia, HudPoint ib) {
  // Everything is placed as a share of the picture window, so a subject scales with its card. In a
  // window 100 high, the ground lies 92 below the top edge and the basic figure height h is 34.
  float iw = ib.x - ia.x, ih = ib.y - ia.y, ground = ib.y - ih * 0.08f, h = ih * 0.34f;
  if (name == "welcome") {
    // The hero greeted by three villagers.
    figure(dl, HudPoint(ia.x + iw * 0.22f, ground), h * 1.1f, rgba(40, 90, 200, 255));
    // The villagers stand at 0.62, 0.74 and 0.86 of the width, to the right of the hero at 0.22
    // and a little shorter than him.
    for (int i = 0; i < 3; ++i)
      figure(dl, HudPoint(ia.x + iw * (0.62f + 0.12f * static_cast<float>(i)), ground), h * 0.9f, rgba(170, 120, 60, 255));
  } else if (name == "forest") {
    for (int i = 0; i < 4; ++i) {
      // The trees stand at 0.10, 0.21, 0.32 and 0.43 of the width, which leaves the right side
      // free for the hero. The remainder of i by 2 alternates their heights between 1.3h and 1.5h.
      float x = ia.x + iw * (0.1f + 0.11f * static_cast<float>(i)), th = h * (1.3f + 0.2f * static_cast<float>(i % 2));
      // The trunk rises to 0.45 of the tree and the leaves begin at 0.35, so the two overlap and
      // stay joined at any size.
      dl.rectFilled(HudPoint(x - iw * 0.012f, ground - th * 0.45f), HudPoint(x + iw * 0.012f, ground), rgba(110, 75, 45, 255));
      dl.triangleFilled(HudPoint(x - iw * 0.05f, ground - th * 0.35f), HudPoint(x + iw * 0.05f, ground - th * 0.35f),
                        HudPoint(x, ground - th), rgba(40, 120, 55, 255));
    }
    figure(dl, HudPoint(ia.x + iw * 0.78f, ground), h * 1.1f, rgba(40, 90, 200, 255));
  } else if (name == "crown") {
    // A golden crown over the castle: the kingdom is yours.
    float cx = ia.x + iw * 0.5f, cy = ia.y + ih * 0.2f, cw = iw * 0.12f;
    HudColor gold = rgba(245, 195, 50, 255);
    // cw is half the band's width. The three points below are centred on its left end, middle and
    // right end, each 0.9cw wide, which leaves a notch of 0.1cw between neighbours.
    dl.rectFilled(HudPoint(cx - cw, cy), HudPoint(cx + cw, cy + cw * 0.45f), gold);
    for (float dx : {-1.f, 0.f, 1.f})
      dl.triangleFilled(HudPoint(cx + cw * (dx - 0.45f), cy), HudPoint(cx + cw * (dx + 0.45f), cy),
                        HudPoint(cx + cw * dx, cy - cw * 0.7f), gold);
    figure(dl, HudPoint(ia.x + iw * 0.25f, ground), h * 1.1f, rgba(40, 90, 200, 255));
    figure(dl, HudPoint(ia.x + iw * 0.75f, ground), h * 0.9f, rgba(170, 120, 60, 255));
  } else if (name == "horse") {
    HudColor coat = rgba(140, 90, 50, 255), mane = rgba(60, 40, 25, 255);
    // bw is half the length of the body and top is the line of its back; the legs, neck, head and
    // mane are all placed from these, so moving x moves the whole horse.
    float x = ia.x + iw * 0.62f, bw = iw * 0.16f, top = ground - h * 0.9f;
    dl.rectFilled(HudPoint(x - bw, top), HudPoint(x + bw, top + h * 0.35f), coat, h * 0.12f);
    // The legs begin at 0.3h below the back, inside a body that is 0.35h deep, so they join it
    // without a seam. The offsets put one pair near each end.
    for (float dx : {-0.85f, -0.55f, 0.55f, 0.85f})
      dl.rectFilled(HudPoint(x + bw * dx - iw * 0.01f, top + h * 0.3f), HudPoint(x + bw * dx + iw * 0.01f, ground), coat);
    dl.quadFilled(HudPoint(x + bw * 0.7f, top + h * 0.1f), HudPoint(x + bw * 1.05f, top - h * 0.35f),
                  HudPoint(x + bw * 1.35f, top - h * 0.3f), HudPoint(x + bw * 1.0f, top + h * 0.2f), coat);
    dl.rectFilled(HudPoint(x + bw * 1.05f, top - h * 0.42f), HudPoint(x + bw * 1.55f, top - h * 0.22f), coat, h * 0.06f);
    // Drawn after the neck so the mane lies over the coat.
    dl.rectFilled(HudPoint(x + bw * 0.75f, top - h * 0.4f), HudPoint(x + bw * 0.95f, top + h * 0.05f), mane);
    figure(dl, HudPoint(ia.x + iw * 0.25f, ground), h * 1.1f, rgba(40, 90, 200, 255));
  } else if (name == "mage") {
    float x = ia.x + iw * 0.62f;
    HudColor robe = rgba(90, 60, 170, 255);
    // The robe's peak is also the centre of the head, so the head drawn next covers the point and
    // seems to sit on the shoulders.
    dl.triangleFilled(HudPoint(x - iw * 0.06f, ground), HudPoint(x + iw * 0.06f, ground), HudPoint(x, ground - h * 1.1f), robe);
    dl.circleFilled(HudPoint(x, ground - h * 1.1f), h * 0.12f, rgba(240, 200, 160, 255), 20);
    // The head's top is at 1.22h (1.1h plus a radius of 0.12h). The hat's brim at 1.18h cuts just
    // below that, so no skin shows above it.
    dl.triangleFilled(HudPoint(x - iw * 0.04f, ground - h * 1.18f), HudPoint(x + iw * 0.04f, ground - h * 1.18f),
                      HudPoint(x, ground - h * 1.6f), robe);
    // The staff keeps a width of at least 2 on a small card: a window 100 wide would give 0.8 and
    // gets 2, one 500 wide gets 4.
    dl.line(HudPoint(x + iw * 0.08f, ground), HudPoint(x + iw * 0.08f, ground - h * 1.3f), rgba(120, 80, 40, 255),
            std::max(2.f, iw * 0.008f));
    // The orb spans 1.26h to 1.44h, which hides the end of the staff at 1.3h.
    dl.circleFilled(HudPoint(x + iw * 0.08f, ground - h * 1.35f), h * 0.09f, rgba(120, 200, 255, 255), 16);
    figure(dl, HudPoint(ia.x + iw * 0.25f, ground), h * 1.1f, rgba(40, 90, 200, 255));
  }
}

// Story pictures: an illustrated card of a meadow, hills and a castle under a sky, with the
// story's own subject in front ("story:welcome", "story:forest", "story:crown",
// "story:horse", "story:mage"; any other name: the castle alone).
void storyCard(HudCanvas& dl, HudPoint a, HudPoint b, const Color& tint, const std::string& subject) {
  // Corner radius and margin follow the shorter side, so a long narrow card doesn't get oversized
  // ones. A card of 300 by 200 gives 12 for both.
  float w = b.x - a.x, h = b.y - a.y, r = std::min(w, h) * 0.06f;
  // The shadow goes down first, shifted right and down; the paper then covers all of it but a thin
  // edge.
  dl.rectFilled(HudPoint(a.x + r * 0.4f, a.y + r * 0.6f), HudPoint(b.x + r * 0.4f, b.y + r * 0.6f), rgba(0, 0, 0, 70), r);
  dl.rectFilled(a, b, color(Color{0.96f, 0.90f, 0.76f, tint.a}), r);
  float m = std::min(w, h) * 0.06f;
  // The picture window stops 28% of the card's height above the lower edge, leaving a strip of
  // bare paper. On a 300 by 200 card placed at 0,0 it runs from 12,12 to 288,144.
  HudPoint ia(a.x + m, a.y + m), ib(b.x - m, b.y - h * 0.28f);
  float iw = ib.x - ia.x, ih = ib.y - ia.y;
  // The hills are whole circles centred below the window, and this clip is what cuts them to its
  // edge. The matching popClip must come before the frames, because the card's outer frame lies
  // outside the window and would be cut away.
  dl.pushClip(ia, ib);
  dl.rectFilledMultiColor(ia, ib, rgba(120, 180, 235, 255), rgba(120, 180, 235, 255), rgba(215, 235, 250, 255),
                          rgba(215, 235, 250, 255));
  dl.circleFilled(HudPoint(ia.x + iw * 0.8f, ia.y + ih * 0.25f), ih * 0.12f, rgba(255, 225, 120, 255), 24);
  // The centre is 0.55ih below the window and the radius is 0.9ih, so a cap 0.35ih high shows. The
  // second hill shows 0.3ih and overlaps the first.
  dl.circleFilled(HudPoint(ia.x + iw * 0.2f, ib.y + ih * 0.55f), ih * 0.9f, rgba(120, 185, 95, 255), 40);
  dl.circleFilled(HudPoint(ia.x + iw * 0.75f, ib.y + ih * 0.7f), ih * 1.0f, rgba(95, 165, 80, 255), 40);
  // castle
  float cx = ia.x + iw * 0.48f, base = ib.y - ih * 0.18f, tw = iw * 0.07f, th = ih * 0.42f;
  HudColor stone = rgba(200, 190, 175, 255), roof = rgba(190, 70, 60, 255);
  // The wall spans two tower widths to each side of cx. Its foot is 0.18ih above the window's
  // lower edge, higher than the ground of the subjects at 0.08ih, which makes them look nearer.
  dl.rectFilled(HudPoint(cx - tw * 2.f, base - th * 0.6f), HudPoint(cx + tw * 2.f, base), stone);
  // The towers cover -2.5 to -1.5 and 1.5 to 2.5 tower widths, so each stands half on the wall's
  // end and half outside it. Their roofs overhang by 0.2 of a width on both sides.
  for (float dx : {-2.5f, 1.5f}) {
    dl.rectFilled(HudPoint(cx + tw * dx, base - th), HudPoint(cx + tw * (dx + 1.f), base), stone);
    dl.triangleFilled(HudPoint(cx + tw * (dx - 0.2f), base - th), HudPoint(cx + tw * (dx + 1.2f), base - th),
                      HudPoint(cx + tw * (dx + 0.5f), base - th * 1.4f), roof);
  }
  dl.rectFilled(HudPoint(cx - tw * 0.35f, base - th * 0.3f), HudPoint(cx + tw * 0.35f, base), rgba(110, 80, 60, 255), tw * 0.3f);
  // The subject is drawn after the castle to stand in front of it, and before popClip so that it
  // too is held inside the window.
  storySubject(dl, subject, ia, ib);
  dl.popClip();
  dl.rect(ia, ib, rgba(120, 90, 60, 255), 0.f, std::max(1.f, m * 0.15f));
  dl.rect(a, b, rgba(150, 110, 70, 255), r, std::max(1.f, m * 0.2f));
}

// Draws one icon into the box from a to b, choosing it by an exact match of the name. The named
// icons keep their own hues and take from the tint no more than its alpha; the plain token at the
// end takes the whole tint. Within a branch the order of calls is the order of layers, so later
// shapes cover earlier ones.
void icon(HudCanvas& dl, const std::string& name, HudPoint a, HudPoint b, const Color& tint) {
  HudPoint c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  // s is half of the shorter side and all shapes are offsets from c in units of s, which keeps an
  // icon undistorted and centred in an oblong box. A box of 64 by 32 gives s = 16.
  float s = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  if (name == "coin") {
    dl.circleFilled(c, s, color(Color{0.80f, 0.58f, 0.10f, tint.a}), 24);
    // The lighter face covers the inner 0.8 of the disc, leaving the darker gold as a rim 0.2s
    // wide.
    dl.circleFilled(c, s * 0.8f, color(Color{1.f, 0.82f, 0.25f, tint.a}), 24);
    dl.rectFilled(HudPoint(c.x - s * 0.12f, c.y - s * 0.45f), HudPoint(c.x + s * 0.12f, c.y + s * 0.45f),
                  color(Color{0.85f, 0.62f, 0.12f, tint.a}));
  } else if (name == "wood") {
    HudColor bark = color(Color{0.55f, 0.34f, 0.17f, tint.a}), ring = color(Color{0.87f, 0.70f, 0.45f, tint.a});
    for (int i = 0; i < 3; ++i) {
      // Stacks three log ends as a pyramid: i = 0 and 2 lie low at -0.62s and 0.62s, i = 1 sits on
      // top in the middle. With a radius of 0.38s the outer logs just touch the edge of the
      // square.
      HudPoint lc(c.x + (static_cast<float>(i) - 1.f) * s * 0.62f, c.y + (i == 1 ? -s * 0.45f : s * 0.25f));
      dl.circleFilled(lc, s * 0.38f, bark, 16);
      dl.circleFilled(lc, s * 0.24f, ring, 16);
    }
  } else if (name == "stone") {
    dl.ngonFilled(c, s * 0.95f, color(Color{0.55f, 0.57f, 0.62f, tint.a}), 6);
    // The lighter facet is moved up and to the left, as if light fell on the stone from there.
    dl.ngonFilled(HudPoint(c.x - s * 0.2f, c.y - s * 0.2f), s * 0.45f, color(Color{0.72f, 0.74f, 0.78f, tint.a}), 5);
  } else if (name == "fish") {
    HudColor col = color(Color{0.35f, 0.62f, 0.85f, tint.a});
    dl.circleFilled(HudPoint(c.x - s * 0.15f, c.y), s * 0.5f, col, 16);
    // The body ends at 0.35s and the tail's point starts at 0.25s, so they overlap and read as one
    // shape.
    dl.triangleFilled(HudPoint(c.x + s * 0.25f, c.y), HudPoint(c.x + s * 0.9f, c.y - s * 0.45f),
                      HudPoint(c.x + s * 0.9f, c.y + s * 0.45f), col);
    dl.circleFilled(HudPoint(c.x - s * 0.38f, c.y - s * 0.1f), s * 0.08f, rgba(30, 40, 60, 255), 8);
  } else if (name == "heart") {
    HudColor col = color(Color{0.9f, 0.2f, 0.25f, tint.a});
    dl.circleFilled(HudPoint(c.x - s * 0.38f, c.y - s * 0.2f), s * 0.45f, col, 20);
    dl.circleFilled(HudPoint(c.x + s * 0.38f, c.y - s * 0.2f), s * 0.45f, col, 20);
    // The triangle's upper corners at 0.82s lie almost on the outer edges of the two lobes (0.38s
    // + 0.45s = 0.83s), so the outline runs on without a step.
    dl.triangleFilled(HudPoint(c.x - s * 0.82f, c.y - s * 0.05f), HudPoint(c.x + s * 0.82f, c.y - s * 0.05f),
                      HudPoint(c.x, c.y + s * 0.85f), col);
  } else if (name == "crown") {
    // A band with three points, each tipped with a jewel.
    HudColor gold = color(Color{1.f, 0.80f, 0.18f, tint.a}), dark = color(Color{0.78f, 0.55f, 0.08f, tint.a});
    HudColor jewel = color(Color{0.85f, 0.15f, 0.2f, tint.a});
    const float top = c.y - s * 0.75f, base = c.y + s * 0.2f, bottom = c.y + s * 0.7f;
    dl.rectFilled(HudPoint(c.x - s * 0.9f, base), HudPoint(c.x + s * 0.9f, bottom), dark, s * 0.12f);
    const float xs[] = {-0.9f, 0.f, 0.9f};
    for (float x : xs) {
      // The tips are pulled in to 0.85 of their x, so the outer points lean slightly towards the
      // middle one.
      dl.triangleFilled(HudPoint(c.x + (x - 0.45f) * s, base + s * 0.05f), HudPoint(c.x + x * s * 0.85f, top),
                        HudPoint(c.x + (x + 0.45f) * s, base + s * 0.05f), gold);
      dl.circleFilled(HudPoint(c.x + x * s * 0.85f, top), s * 0.14f, jewel, 10);
    }
    // Drawn last to cover the feet of the points. It ends 0.3s below base while the dark band goes
    // on to 0.5s, which leaves a darker strip along the bottom.
    dl.rectFilled(HudPoint(c.x - s * 0.9f, base - s * 0.1f), HudPoint(c.x + s * 0.9f, base + s * 0.3f), gold);
  } else if (name == "sword") {
    HudColor steel = color(Color{0.85f, 0.88f, 0.93f, tint.a}), edge = color(Color{0.55f, 0.6f, 0.68f, tint.a});
    HudColor gold = color(Color{0.9f, 0.7f, 0.2f, tint.a}), grip = color(Color{0.45f, 0.28f, 0.15f, tint.a});
    // Point up-right, hilt down-left.
    HudPoint tip(c.x + s * 0.85f, c.y - s * 0.85f), base(c.x - s * 0.35f, c.y + s * 0.35f);
    float w = s * 0.16f;
    // The blade runs along up-right, so adding w to both x and y, or taking it from both, steps
    // straight across it. The two corners at the tip are almost together, which tapers the blade
    // to a point.
    dl.quadFilled(HudPoint(base.x - w, base.y - w), HudPoint(base.x + w, base.y + w), HudPoint(tip.x, tip.y + w * 0.2f),
                  HudPoint(tip.x - w * 0.2f, tip.y), steel);
    dl.line(base, tip, edge, std::max(1.f, s * 0.05f));
    // The guard lies on the same crosswise diagonal as the blade's foot but is twice as long,
    // 0.32s against 0.16s to each side, and covers that foot.
    dl.line(HudPoint(base.x - s * 0.32f, base.y - s * 0.32f), HudPoint(base.x + s * 0.32f, base.y + s * 0.32f), gold, s * 0.16f);
    dl.line(base, HudPoint(c.x - s * 0.75f, c.y + s * 0.75f), grip, s * 0.15f);
    dl.circleFilled(HudPoint(c.x - s * 0.8f, c.y + s * 0.8f), s * 0.11f, gold, 12);
  } else if (name == "axe") {
    HudColor haft = color(Color{0.55f, 0.34f, 0.17f, tint.a}), steel = color(Color{0.78f, 0.8f, 0.86f, tint.a});
    dl.line(HudPoint(c.x - s * 0.7f, c.y + s * 0.85f), HudPoint(c.x + s * 0.45f, c.y - s * 0.8f), haft, s * 0.17f);
    // h is a point close to the haft near its upper end; the shapes of the axe head are placed
    // from it and move with it.
    HudPoint h(c.x + s * 0.3f, c.y - s * 0.55f);
    dl.triangleFilled(HudPoint(h.x - s * 0.1f, h.y - s * 0.1f), HudPoint(h.x + s * 0.75f, h.y - s * 0.35f),
                      HudPoint(h.x + s * 0.35f, h.y + s * 0.55f), steel);
    // Rounds the straight outer side of the triangle into a curved cutting edge.
    dl.circleFilled(HudPoint(h.x + s * 0.5f, h.y + s * 0.05f), s * 0.32f, steel, 16);
  } else if (name == "crossbow") {
    HudColor wood = color(Color{0.6f, 0.38f, 0.2f, tint.a}), string = color(Color{0.92f, 0.9f, 0.85f, tint.a});
    HudColor steel = color(Color{0.7f, 0.72f, 0.78f, tint.a});
    dl.line(HudPoint(c.x, c.y - s * 0.9f), HudPoint(c.x, c.y + s * 0.9f), wood, s * 0.2f);
    // pathArcTo lays down the points of the bow and pathStroke draws them. The arc's ends fall
    // near 0.79s to each side and 0.26s above the centre, where the two string lines start, so a
    // change of radius or angles means moving the string as well.
    dl.pathArcTo(HudPoint(c.x, c.y + s * 0.05f), s * 0.85f, kPi * 1.12f, kPi * 1.88f, 20);
    dl.pathStroke(steel, s * 0.14f);
    dl.line(HudPoint(c.x - s * 0.8f, c.y - s * 0.25f), HudPoint(c.x, c.y + s * 0.3f), string, std::max(1.f, s * 0.05f));
    dl.line(HudPoint(c.x + s * 0.8f, c.y - s * 0.25f), HudPoint(c.x, c.y + s * 0.3f), string, std::max(1.f, s * 0.05f));
    dl.triangleFilled(HudPoint(c.x - s * 0.14f, c.y - s * 0.72f), HudPoint(c.x + s * 0.14f, c.y - s * 0.72f),
                      HudPoint(c.x, c.y - s * 1.f), steel);
  } else if (name == "shield") {
    HudColor rim = color(Color{0.75f, 0.62f, 0.3f, tint.a}), face = color(Color{0.2f, 0.35f, 0.75f, tint.a});
    HudColor cross = color(Color{0.95f, 0.85f, 0.4f, tint.a});
    // Builds the shield's outline scaled by k about the centre and fills it, so one shape serves
    // for both rim and face. The path is cleared first so that no earlier points join it. It goes
    // from the top left corner to the top right, curves down to the bottom point, then curves back
    // up to where it began.
    auto outline = [&](float k, HudColor col) {
      dl.pathClear();
      dl.pathLineTo(HudPoint(c.x - s * 0.8f * k, c.y - s * 0.75f * k));
      dl.pathLineTo(HudPoint(c.x + s * 0.8f * k, c.y - s * 0.75f * k));
      dl.pathBezierCubicCurveTo(HudPoint(c.x + s * 0.8f * k, c.y + s * 0.2f * k),
                                HudPoint(c.x + s * 0.4f * k, c.y + s * 0.65f * k), HudPoint(c.x, c.y + s * 0.95f * k), 10);
      dl.pathBezierCubicCurveTo(HudPoint(c.x - s * 0.4f * k, c.y + s * 0.65f * k),
                                HudPoint(c.x - s * 0.8f * k, c.y + s * 0.2f * k),
                                HudPoint(c.x - s * 0.8f * k, c.y - s * 0.75f * k), 10);
      dl.pathFillConvex(col);
    };
    // The full-size rim has to come first; the face at 0.8 then covers its middle and leaves a
    // border.
    outline(1.f, rim);
    outline(0.8f, face);
    dl.line(HudPoint(c.x, c.y - s * 0.55f), HudPoint(c.x, c.y + s * 0.6f), cross, s * 0.14f);
    dl.line(HudPoint(c.x - s * 0.5f, c.y - s * 0.2f), HudPoint(c.x + s * 0.5f, c.y - s * 0.2f), cross, s * 0.14f);
  } else if (name == "armour") {
    HudColor plate = color(Color{0.72f, 0.75f, 0.8f, tint.a}), dark = color(Color{0.45f, 0.48f, 0.55f, tint.a});
    dl.quadFilled(HudPoint(c.x - s * 0.55f, c.y - s * 0.6f), HudPoint(c.x + s * 0.55f, c.y - s * 0.6f),
                  HudPoint(c.x + s * 0.45f, c.y + s * 0.85f), HudPoint(c.x - s * 0.45f, c.y + s * 0.85f), plate);
    // The shoulder plates reach in to 0.45s, under the chest's top corner at 0.55s, so no gap
    // opens between them and the chest.
    dl.rectFilled(HudPoint(c.x - s * 0.95f, c.y - s * 0.75f), HudPoint(c.x - s * 0.45f, c.y - s * 0.2f), plate, s * 0.15f);
    dl.rectFilled(HudPoint(c.x + s * 0.45f, c.y - s * 0.75f), HudPoint(c.x + s * 0.95f, c.y - s * 0.2f), plate, s * 0.15f);
    dl.triangleFilled(HudPoint(c.x - s * 0.25f, c.y - s * 0.6f), HudPoint(c.x + s * 0.25f, c.y - s * 0.6f),
                      HudPoint(c.x, c.y - s * 0.25f), dark);
    // The bands are 0.48s long to each side, close to the chest's half-width at these heights
    // (about 0.50s and 0.48s), so they stop near its tapering sides.
    for (float k : {0.15f, 0.45f})
      dl.line(HudPoint(c.x - s * 0.48f, c.y + s * k), HudPoint(c.x + s * 0.48f, c.y + s * k), dark, std::max(1.f, s * 0.06f));
  } else if (name == "helmet") {
    HudColor steel = color(Color{0.75f, 0.78f, 0.84f, tint.a}), slit = color(Color{0.15f, 0.15f, 0.2f, tint.a});
    HudColor plume = color(Color{0.85f, 0.2f, 0.2f, tint.a});
    dl.circleFilled(HudPoint(c.x, c.y - s * 0.05f), s * 0.7f, steel, 24);
    // The lower part starts at the height of the dome's centre, where the circle is widest, and
    // has the same half-width of 0.7s, so the sides run straight down from the dome.
    dl.rectFilled(HudPoint(c.x - s * 0.7f, c.y - s * 0.05f), HudPoint(c.x + s * 0.7f, c.y + s * 0.8f), steel, s * 0.12f);
    dl.rectFilled(HudPoint(c.x - s * 0.5f, c.y + s * 0.12f), HudPoint(c.x + s * 0.5f, c.y + s * 0.26f), slit);
    dl.triangleFilled(HudPoint(c.x - s * 0.12f, c.y - s * 0.7f), HudPoint(c.x + s * 0.12f, c.y - s * 0.7f),
                      HudPoint(c.x + s * 0.45f, c.y - s * 1.f), plume);
  } else if (name == "spell" || name == "spell2") {
    // Both spells share the glow and differ in hue and in the core shape: flame for "spell2",
    // lightning for "spell". The glow's alpha is 0.45 of the tint's, so a tint alpha of 0.8 gives
    // 0.36.
    bool fire = name == "spell2";
    HudColor glow = color(fire ? Color{1.f, 0.55f, 0.15f, tint.a * 0.45f} : Color{0.55f, 0.7f, 1.f, tint.a * 0.45f});
    HudColor core = color(fire ? Color{1.f, 0.85f, 0.35f, tint.a} : Color{0.92f, 0.95f, 1.f, tint.a});
    dl.circleFilled(c, s * 0.9f, glow, 24);
    if (fire) {
      dl.triangleFilled(HudPoint(c.x - s * 0.45f, c.y + s * 0.35f), HudPoint(c.x + s * 0.45f, c.y + s * 0.35f),
                        HudPoint(c.x + s * 0.05f, c.y - s * 0.85f), core);
      dl.circleFilled(HudPoint(c.x, c.y + s * 0.3f), s * 0.45f, core, 16);
    } else {  // a bolt of lightning
      // The bolt is two long triangles pointing opposite ways. They overlap between 0.1s above and
      // 0.1s below the centre, which makes the kink.
      dl.triangleFilled(HudPoint(c.x + s * 0.3f, c.y - s * 0.85f), HudPoint(c.x - s * 0.4f, c.y + s * 0.1f),
                        HudPoint(c.x + s * 0.05f, c.y + s * 0.1f), core);
      dl.triangleFilled(HudPoint(c.x - s * 0.05f, c.y - s * 0.1f), HudPoint(c.x + s * 0.4f, c.y - s * 0.1f),
                        HudPoint(c.x - s * 0.3f, c.y + s * 0.85f), core);
    }
  } else if (name == "anvil") {
    HudColor iron = color(Color{0.4f, 0.42f, 0.48f, tint.a}), hi = color(Color{0.62f, 0.65f, 0.72f, tint.a});
    HudColor haft = color(Color{0.55f, 0.34f, 0.17f, tint.a});
    dl.rectFilled(HudPoint(c.x - s * 0.7f, c.y - s * 0.05f), HudPoint(c.x + s * 0.55f, c.y + s * 0.2f), hi);
    // The horn shares the whole left end of the anvil's top, then narrows to a point at the edge
    // of the square.
    dl.triangleFilled(HudPoint(c.x - s * 0.7f, c.y - s * 0.05f), HudPoint(c.x - s * 0.7f, c.y + s * 0.2f),
                      HudPoint(c.x - s * 1.f, c.y - s * 0.05f), hi);
    dl.rectFilled(HudPoint(c.x - s * 0.25f, c.y + s * 0.2f), HudPoint(c.x + s * 0.2f, c.y + s * 0.55f), iron);
    dl.rectFilled(HudPoint(c.x - s * 0.55f, c.y + s * 0.55f), HudPoint(c.x + s * 0.5f, c.y + s * 0.8f), iron, s * 0.06f);
    dl.line(HudPoint(c.x + s * 0.1f, c.y - s * 0.2f), HudPoint(c.x + s * 0.75f, c.y - s * 0.85f), haft, s * 0.12f);
    // Drawn after the haft so that the hammer's head hides the haft's end.
    dl.rectFilled(HudPoint(c.x + s * 0.35f, c.y - s * 0.95f), HudPoint(c.x + s * 0.95f, c.y - s * 0.65f), iron, s * 0.05f);
  } else if (name == "horse") {
    // A horse's head in profile, facing right: neck, head, muzzle, ear, mane and eye.
    HudColor coat = color(Color{0.58f, 0.38f, 0.2f, tint.a}), mane = color(Color{0.28f, 0.17f, 0.09f, tint.a});
    dl.quadFilled(HudPoint(c.x - s * 0.6f, c.y + s * 0.9f), HudPoint(c.x + s * 0.2f, c.y + s * 0.9f),
                  HudPoint(c.x + s * 0.15f, c.y - s * 0.1f), HudPoint(c.x - s * 0.3f, c.y - s * 0.5f), coat);
    dl.quadFilled(HudPoint(c.x - s * 0.3f, c.y - s * 0.55f), HudPoint(c.x + s * 0.75f, c.y - s * 0.2f),
                  HudPoint(c.x + s * 0.7f, c.y + s * 0.15f), HudPoint(c.x, c.y + s * 0.1f), coat);
    dl.circleFilled(HudPoint(c.x + s * 0.7f, c.y - s * 0.02f), s * 0.2f, coat, 14);
    dl.triangleFilled(HudPoint(c.x - s * 0.28f, c.y - s * 0.5f), HudPoint(c.x - s * 0.12f, c.y - s * 0.95f),
                      HudPoint(c.x + s * 0.02f, c.y - s * 0.42f), coat);
    // Follows the back edge of the neck and is drawn over the coat, so half its width covers that
    // edge.
    dl.line(HudPoint(c.x - s * 0.32f, c.y - s * 0.45f), HudPoint(c.x - s * 0.62f, c.y + s * 0.85f), mane, s * 0.2f);
    dl.circleFilled(HudPoint(c.x + s * 0.12f, c.y - s * 0.25f), s * 0.08f, rgba(30, 20, 15, 255), 8);
  } else if (name == "boot") {
    // A riding boot: the way back onto one's own feet.
    HudColor leather = color(Color{0.45f, 0.28f, 0.15f, tint.a}), sole = color(Color{0.22f, 0.13f, 0.07f, tint.a});
    dl.rectFilled(HudPoint(c.x - s * 0.4f, c.y - s * 0.85f), HudPoint(c.x + s * 0.15f, c.y + s * 0.45f), leather, s * 0.08f);
    dl.rectFilled(HudPoint(c.x - s * 0.4f, c.y + s * 0.15f), HudPoint(c.x + s * 0.8f, c.y + s * 0.65f), leather, s * 0.2f);
    // The sole starts 0.03s above the bottom of the foot to close the seam, and sticks out 0.05s
    // beyond heel and toe.
    dl.rectFilled(HudPoint(c.x - s * 0.45f, c.y + s * 0.62f), HudPoint(c.x + s * 0.85f, c.y + s * 0.8f), sole, s * 0.06f);
    dl.rectFilled(HudPoint(c.x - s * 0.45f, c.y - s * 0.9f), HudPoint(c.x + s * 0.2f, c.y - s * 0.72f), sole, s * 0.04f);
  } else {  // a plain token
    // An unknown or misspelt name still draws something: a disc in the tint's own colour.
    dl.circleFilled(c, s, color(tint), 24);
  }
}

}  // namespace

void registerGamePictures() {
  // The drawing functions compare bare names such as "coin" or "forest", without the prefix given
  // here. icon already has the parameter order the table takes; storyCard has its subject last, so
  // a lambda reorders the arguments.
  ch::registerHudPictures("icon:", icon);
  ch::registerHudPictures("story:", [](HudCanvas& dl, const std::string& subject, HudPoint a, HudPoint b, const Color& tint) {
    storyCard(dl, a, b, tint, subject);
  });
}
