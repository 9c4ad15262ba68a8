#pragma once
// What the player bot sees of the world, as a player at the screen would: where the hero,
// the trees, rocks, pads, villagers, chests and enemies stand and whether they are up, what
// the pads still ask (their price cards), the stockpiles on the HUD, the tutorial's arrow, and
// which buttons are shown and where on the screen.  Read only: nothing here changes the game.
//
// The scene places everything in advance and only switches it on and off, so the lists are
// gathered once when the bot is attached and only filtered by their flags each frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace ch {
class Button;
class PreferenceStore;
class Navigation;
class Scene;
class SceneObject;
}  // namespace ch
class cameramovement;
class chest;
class combatant;
class machinePL;
class mage;
class outpost;
class Player;
class Rock;
class TaxPeasant;
class tree;
class tutplayer;
class unlocker;
class worktarget;

namespace bot {

// What a button's price card asks: the figure on its "Price" label, paid from the stockpile
// its icon shows.
struct PriceCard {
  enum class Pays { coin, wood, stone };
  Pays pays = Pays::coin;
  int amount = 0;
};

// The four stockpiles the HUD counts.
struct Purse {
  int coin = 0, wood = 0, stone = 0, fish = 0;
  int of(PriceCard::Pays pays) const {
    return pays == PriceCard::Pays::coin ? coin : pays == PriceCard::Pays::wood ? wood : stone;
  }
  bool pays(const PriceCard& card) const { return of(card.pays) >= card.amount; }
};

// A pad as its price card shows it.
struct PadView {
  unlocker* pad = nullptr;
  ch::SceneObject* object = nullptr;
  int coin = 0, wood = 0, stone = 0;  // still to pay
  bool rebuilds = false;              // it stands by the wreck of what it built (a tower, a machine)
  int total() const { return coin + wood + stone; }
  bool affordable(const Purse& p) const { return p.coin >= coin && p.wood >= wood && p.stone >= stone; }
};

// A shown button and where it is on the screen.
struct ButtonView {
  ch::Button* button = nullptr;
  ch::SceneObject* object = nullptr;
  ch::ScreenRect rect;
};

class BotView {
 public:
  explicit BotView(ch::Scene& scene);

  ch::Scene& scene() const { return scene_; }
  ch::Navigation& navigation() const;
  double time() const;

  // ---- the hero ----
  // The hero body in play (on foot or mounted); nullptr before the scene has started.
  ch::SceneObject* hero() const;
  Player* heroPlayer() const;
  ch::Vec3 heroPosition() const;
  bool heroDead() const;
  // The enemy the hero has locked onto (it faces it, and its bar shows on the HUD), or nullptr.
  ch::SceneObject* lockedFoe() const;
  // What the work ring marks as being worked now (a tree's or rock's object), or nullptr.
  ch::SceneObject* worked() const;
  // The joystick answers (no story card has taken it away).
  bool joystickOn() const;
  // The camera's ground axes: the joystick steers relative to them.
  void cameraAxes(ch::Vec3& forward, ch::Vec3& right) const;

  // ---- the HUD ----
  Purse purse() const;
  int savedInt(std::string_view key) const;
  // Every clickable button now shown, topmost first where they overlap.
  std::vector<ButtonView> buttons() const;
  // The shown, clickable button on the object named `name` whose path contains `within`
  // (empty: anywhere); false when there is none.
  bool findButton(const std::string& name, const std::string& within, ButtonView& out) const;
  // Every such button now shown (empty `name`: of any name).
  std::vector<ButtonView> findButtons(const std::string& name, const std::string& within) const;
  // The price card on a shown button (a "Price" label with a number and a coin, wood or stone
  // icon beside it); false for a button without one, or one that shows no number ("MAX").
  bool priceCard(const ButtonView& button, PriceCard& out) const;
  // Whether a press at `pixel` lands on an interface element (the joystick ignores it).
  bool overInterface(const ch::Vec2& pixel) const;
  // Whether a press at `pixel` reaches `button` (it is the topmost clickable one there).
  bool reaches(const ch::Vec2& pixel, const ch::Button* button) const;
  ch::Vec2 screenSize() const;

  // ---- the tutorial ----
  // Where the tutorial's arrow points, and its step; nullptr once it is over.
  ch::SceneObject* tutorialGoal(int& step) const;

  // ---- things in the world that are up now ----
  std::vector<PadView> pads() const;  // active, something still to pay
  PadView padView(unlocker* pad) const;
  std::vector<tree*> trees() const;           // standing, hits left
  std::vector<Rock*> rocks() const;           // whole, hits left
  std::vector<TaxPeasant*> peasants() const;  // out, coins in the bag
  std::vector<chest*> chests() const;         // not yet opened
  // Enemy soldiers and siege machines on their feet.
  std::vector<ch::SceneObject*> enemies() const;
  // The kingdom's siege machines, enemy outposts and the mage, up or not.
  const std::vector<machinePL*>& machines() const { return machines_; }
  const std::vector<outpost*>& outposts() const { return outposts_; }
  const std::vector<mage*>& mages() const { return mages_; }
  static bool standing(const tree* t);
  static bool standing(const Rock* r);
  static bool standing(const TaxPeasant* p);
  static bool standing(const ch::SceneObject* enemy);

 private:
  // Whether `b` is shown, clickable, named `name` (any, when empty) under `within`; `out` is it.
  bool shownAs(ch::Button* b, const std::string& name, const std::string& within, ButtonView& out) const;
  ch::Scene& scene_;
  ch::PreferenceStore& store_;
  mutable std::map<std::string, int, std::less<>> defaults_;  // new-game values, by key
  cameramovement* rig_ = nullptr;
  std::vector<unlocker*> pads_;
  std::vector<tree*> trees_;
  std::vector<Rock*> rocks_;
  std::vector<TaxPeasant*> peasants_;
  std::vector<chest*> chests_;
  std::vector<combatant*> fighters_;  // enemy soldiers and machines
  std::vector<tutplayer*> tutorials_;
  std::vector<machinePL*> machines_;
  std::vector<outpost*> outposts_;
  std::vector<mage*> mages_;
  std::vector<ch::Button*> allButtons_;
};

}  // namespace bot
