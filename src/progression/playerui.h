#pragma once
// The hero HUD: the experience bar and its count-up with level-ups, the flight of crowns at
// every grant, the level number, the health gauge, the mount and dismount buttons, the two
// spell buttons and the army-following controls.
//
// Experience comes only from unlock pads: the pad sets `xpadder` and calls addxp().  The
// count-up adds one point per frame; a full bar turns into a level within the same step (the
// next level costs 15 % more, in single precision), so the store never holds a full bar.
// A grant made while a count-up runs is added to what is still to count.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class Image;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace ch
class Guard;

class playerUI : public ch::Component {
  CH_COMPONENT(playerUI)
 public:
  static constexpr float levelGrowth = 1.15f;
  static constexpr float crownSpeed = 1500.f;
  static constexpr float crownDelay = 0.1f;
  static constexpr float crownArrival = 0.01f;
  static constexpr float spellRecharge = 0.1f;  // charge per second

  LevelLoader levelLoader;
  ch::SceneObject* horsebtn = nullptr;
  ch::SceneObject* footbtn = nullptr;
  ch::Slider* xpslider = nullptr;
  int xpadder = 0;
  int nextxp = 0;
  std::vector<ch::SceneObject*> crowns;
  ch::SceneObject* crownplace = nullptr;
  ch::Vec3 originalPosition{0.f};  // a HUD crown's anchored position (x, y)
  ch::SceneObject* armybtn = nullptr;
  ch::SceneObject* armyunbtn = nullptr;
  ch::SceneObject* army = nullptr;
  ch::TextLabel* armynum = nullptr;
  ch::TextLabel* xplvltxt = nullptr;
  ch::Image* plhp = nullptr;
  float hpnow = 1.f;
  ch::SceneObject* cast1 = nullptr;
  ch::SceneObject* cast2 = nullptr;
  int armycount = 0;
  int armyindex = 1;
  // The flourish of a level-up: a banner that names the new level, grows in and fades.
  ch::TextLabel* levelbanner = nullptr;
  // Shown while the hero loses health outside the kingdom, and when it was carried home.
  ch::SceneObject* drainwarn = nullptr;
  ch::SceneObject* homebanner = nullptr;
  static constexpr float bannerTime = 2.5f;  // seconds a level-up banner stays
  static constexpr float bannerGrow = 0.3f;  // seconds it takes to grow to full size
  static constexpr float homeTime = 3.f;     // seconds the "carried home" banner stays

  // Grants xpadder points, counted up one per frame.
  void addxp();
  // Shows hpnow on the health gauge.
  void dmghp();
  // The hero tells the HUD that the drain outside the kingdom starts or stops, and that it
  // was carried back home after falling out there.
  void draining(bool on);
  void carriedhome();
  void hidehome();

  // ---- spells: a spell casts only at a full charge, then recharges over 10 s ----
  void cast1play();
  void cast2play();
  ch::Sequence movecast1();
  ch::Sequence movecast2();

  // ---- army following (bound to HUD controls; act on the soldiers under `army`) ----
  void follow();
  void unfollow();
  void incarmyfol();
  void decarmyfol();
  void checkarmyfol();

  // ---- timed sequences ----
  ch::Sequence Xpup();
  ch::Sequence MoveCoinsSequentially(ch::Vec3 target);
  ch::Sequence MoveCoin(ch::SceneObject* coin, ch::Vec3 target);
  ch::Sequence Levelflourish(int level);

  // True while a count-up runs.
  bool counting() const { return counting_; }

  void start() override;
  void onDeactivation() override;

 private:
  void showXp(int current, int required);
  void showLevel(int level);
  // The charge image of a spell button (the image on its first child), or none.
  static ch::Image* chargeOf(ch::SceneObject* button);
  void cast(ch::SceneObject* button, bool first, const char* recharge);
  // The soldiers under `army` whose objects are active, in hierarchy order.
  std::vector<Guard*> activeSoldiers() const;
  void countArmy();
  void showArmyIndex();
  ch::Sequence recharge(ch::SceneObject* button);
  bool counting_ = false;
  int bannerSize_ = 0;  // the banner's font size as the scene gives it
};
