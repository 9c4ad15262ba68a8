#pragma once
// The upgrade panel, the HUD's weapon switch and the crossbow's quiver.
//
// Five items are bought with coins: sword, axe and crossbow raise the strength of every hero
// hit ("playerdmg"), armour and shield raise the hero's full health ("playerhp").  Each item
// has its own level and its own list of prices; the list's length is the item's maximum.  The
// panel shows each item's level, its next price and a before>>after preview, and dims a buy
// button whose price the coins do not reach.
//
// The weapon switch takes the sword, the axe (from its first upgrade) or the crossbow (from
// its first upgrade) in hand; the weapon in hand shows on its own disc and the column of
// switch buttons holds every other weapon owned, never the one in hand.  The quiver gauge is
// `quivergauge` (in the kingdom a ring round the disc in hand), else the crossbow button's
// first child.  Six
// bolts empty a full quiver (0.2 each, in single precision); the hero then falls back to the
// sword while the gauge refills over ten seconds.  The quiver state is the gauge itself.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

namespace ch {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace ch
class plcustome;
class Player;

class playerUpg : public ch::Component {
  CH_COMPONENT(playerUpg)
 public:
  static constexpr float boltShare = 0.2f;   // one bolt's share of a full quiver
  static constexpr float refillRate = 0.1f;  // quiver per second
  static constexpr float swordStep = 0.2f;   // added to "playerdmg" per upgrade
  static constexpr float axeStep = 0.4f;
  static constexpr float bowStep = 0.3f;
  static constexpr int armorStep = 5;  // added to "playerhp" per upgrade
  static constexpr int shieldStep = 10;

  ch::TextLabel* coinnum = nullptr;
  ch::TextLabel* woodnum = nullptr;
  ch::TextLabel* rocknum = nullptr;
  ch::SceneObject* upgrade = nullptr;  // the HUD's access to the panel
  ch::SceneObject* swordsetbtn = nullptr;
  ch::SceneObject* axesetbtn = nullptr;
  ch::SceneObject* bowsetbtn = nullptr;  // first child: the quiver gauge, unless quivergauge is set
  ch::SceneObject* swordimage = nullptr;
  ch::SceneObject* axeimage = nullptr;
  ch::SceneObject* bowimage = nullptr;
  LevelLoader levelLoader;
  ch::TextLabel* swordprice = nullptr;
  ch::TextLabel* axeprice = nullptr;
  ch::TextLabel* armorprice = nullptr;
  ch::TextLabel* shieldprice = nullptr;
  ch::TextLabel* bowprice = nullptr;
  ch::SceneObject* axebtn = nullptr;
  ch::SceneObject* armorbtn = nullptr;
  ch::SceneObject* shieldbtn = nullptr;
  ch::SceneObject* bowbtn = nullptr;
  ch::TextLabel* swordlvl = nullptr;
  ch::TextLabel* axelvl = nullptr;
  ch::TextLabel* armorlvl = nullptr;
  ch::TextLabel* shieldlvl = nullptr;
  ch::TextLabel* bowlvl = nullptr;
  ch::TextLabel* sworddmg = nullptr;
  ch::TextLabel* axedmg = nullptr;
  ch::TextLabel* armordmg = nullptr;
  ch::TextLabel* shielddmg = nullptr;
  ch::TextLabel* bowdmg = nullptr;
  std::vector<int> swordupcosts;
  std::vector<int> axeupcosts;
  std::vector<int> armorupcosts;
  std::vector<int> shieldupcosts;
  std::vector<int> bowupcosts;
  // The sword's purchase button (the other four have theirs above), and the panel itself:
  // while it is open its figures follow the stockpiles and its buttons the coins.
  ch::SceneObject* swordbtn = nullptr;
  ch::SceneObject* panel = nullptr;
  // The quiver gauge, shown while the crossbow is in hand (optional: the crossbow button's
  // first child otherwise).
  ch::SceneObject* quivergauge = nullptr;

  // Shown in a price label once the item is at its maximum.
  static constexpr const char* maxLabel = "MAX";

  // ---- purchases (panel buttons) ----
  void upsword();
  void upaxe();
  void uparmor();
  void upshield();
  void upbow();

  // ---- weapon switch (HUD buttons) ----
  void swordset();
  void axeset();
  void crossbowset();

  // One bolt fired by the hero.
  void decbow();
  // Refreshes the panel's coin, wood and stone figures and the resource counters.
  void updateall();
  // Panel refresh: prices, levels, previews, figures, buy buttons, counters.
  void checkstatus();
  // Shows the axe and crossbow switch buttons once they are bought, unless that weapon is
  // the one in hand.
  void btnupd();
  // The quiver refill, 0.1 per second until full.
  ch::Sequence refillbow();

  // The strength preview text: D>>D+k with D = "playerdmg" x 10, both in general format.
  static std::string damagePreview(float playerdmg, float step);
  // The health preview text: H>>H+k.
  static std::string healthPreview(int playerhp, int step);
  // A real as the panel shows it: general format, at most 7 significant digits.
  static std::string general(float value);

  void start() override;
  void onActivation() override;
  void frameStep() override;

 private:
  struct Item;
  void buy(const Item& item);
  // Steps 1-5 of the refresh; the counters are left alone.
  void showPanel();
  void showFigures();
  ch::Image* quiver() const;
  ch::SceneObject* quiverObject() const;
  // Each switch button shown when its weapon is owned and not the one in hand.
  void showSwitches();
  ch::SceneObject* hero() const;
  ::plcustome* outfit() const;
  ::Player* player() const;
  int shownCoin_ = -1, shownWood_ = -1, shownRock_ = -1;
};
