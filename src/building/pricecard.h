#pragma once
// The small price card under an unlock pad: one entry (icon and number) per resource still
// to pay, side by side on a backdrop that fits them.  An entry whose price is paid (or was
// never asked) is hidden and the others close up; with nothing left to pay the backdrop goes
// too.  It only shows what the pad holds: the pad keeps the prices and writes the numbers.
//
// It also tells the player what is going on: a title names what rises there; an entry the hero
// on the pad cannot pay (nothing of it held, or too little stone to start) turns red; and the
// card fades while something solid (the hero, a building, a tree) stands in front of it on
// screen, so it never hides what the player is looking at.  While the camera looks over the
// whole kingdom the cards go altogether: thirty cards of reading size over a map the size of
// the screen would cover it.
//
// Each entry is a container with a RectTransform (its left edge is placed on the card) and a
// TextLabel somewhere below it whose text gives the entry's width.
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace ch {
class Graphic;
class SceneObject;
class TextLabel;
}  // namespace ch
class unlocker;
class zoneupg;

class pricecard : public ch::Component {
  CH_COMPONENT(pricecard)
 public:
  unlocker* pad = nullptr;
  ch::SceneObject* coin = nullptr;
  ch::SceneObject* wood = nullptr;
  ch::SceneObject* stone = nullptr;
  float iconSize = 30.f;                          // card units taken by the icon before the number
  float padding = 10.f;                           // card units left and right of the entries
  float spacing = 12.f;                           // card units between entries
  float digitWidth = 0.7f;                        // width of one character of the number, in font sizes
  ch::SceneObject* title = nullptr;               // what rises at the pad
  ch::Color lackColor{1.f, 0.38f, 0.32f, 1.f};    // a price the hero cannot pay now
  float fadedAlpha = 0.25f;                       // of the card while something stands in front of it
  float fadeRate = 5.f;                           // alpha per second, towards faded or back
  static constexpr float coverMargin = 0.3f;      // what is nearer than the card by this covers it
  static constexpr float standingHeight = 0.15f;  // hits lower than this are the ground
  // Seconds between two looks for cover: a fade takes a fifth of a second, so a look every
  // tenth is not seen, and the cards of a kingdom take their looks in different frames.
  static constexpr double coverCheckInterval = 0.1;

  // Shows the entries still to pay and fits the card round them.
  void layout();
  // True when something solid stands between the camera and the card, as drawn.
  bool covered();
  // The card's opacity now, 1 when nothing covers it.
  float opacity() const { return opacity_; }

  void start() override;
  void lateFrameStep() override;

 private:
  void showLacks();
  void fade();
  struct Shade {
    ch::Graphic* graphic;
    float alpha;
  };
  std::vector<Shade> shades_;
  ch::TextLabel* labels_[3] = {nullptr, nullptr, nullptr};
  ch::Color labelColors_[3];
  zoneupg* zones_ = nullptr;  // the main camera's, whose overview hides the card
  float opacity_ = 1.f;
  bool covered_ = false;        // as of the last look
  double nextCoverCheck_ = -1;  // scene time of the next look; set at start
};
