#pragma once
// An unlock pad: a spot with a price in coins, wood and stone.  While the hero's body stands
// in its trigger volume the price is drawn one unit of each resource per frame, shown as
// tokens flying into the pad.  Paid in full, the pad completes: by its kind it raises a
// building (raising effect at once, the building and the experience after 1 s, the effect
// gone after 1.85 s) or switches its objects at once (guard post, zone pad), and counts the
// completion under its kind's key.  A later start finds the key above `needed` and shows the
// finished state at once.
//
// What is still to pay is saved under the pad's own keys ("pad.<kind>.<needed>.coin", ".wood",
// ".rock"), so coins paid into an unfinished pad survive a restart; a save without them asks
// the full price.  A pad without a kind finishes nothing and keeps nothing.
//
//   waiting --hero inside, something payable--> paying --all paid--> finished (inactive)
//   paying --hero leaves--> waiting (what is left to pay is kept, and saved)
//   finished --reactivated by a fallen tower or machine--> waiting, at the full price
//
// A pad that appears under the hero's feet (a tower wrecked while he stands on its pad, a pad
// the tutorial shows where he stands) takes nothing until he has stepped off it once: the
// player chooses to pay by walking on, never by standing where a pad happened to come back.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "progress/levelloader.h"

namespace ch {
class BoxCollider;
class SceneObject;
class TextLabel;
}  // namespace ch
class resources;

class unlocker : public ch::Component {
  CH_COMPONENT(unlocker)
 public:
  static constexpr float appearDelay = 1.f;
  static constexpr float effectDelay = 1.85f;
  static constexpr float clearance = 0.1f;  // between a raised building's walls and the hero

  // The sixteen kinds, in the order that decides when a pad carries several flags.
  enum class Kind {
    none,
    throne,
    barrack,
    guard,
    zone,
    woodhouse,
    houseupg,
    smithhouse,
    mine,
    factory,
    catapult,
    ballista,
    mageplace,
    tower1,
    tower2,
    tower3,
    fish
  };

  LevelLoader levelLoader;
  int xpadd = 0;
  bool throne = false;
  bool barrack = false;
  bool guard = false;
  bool zone = false;
  bool woodhouse = false;
  bool houseupg = false;
  bool smithhouse = false;
  bool fish = false;
  bool mine = false;
  bool factory = false;
  bool catapult = false;
  bool ballista = false;
  bool mageplace = false;
  bool tower1 = false;
  bool tower2 = false;
  bool tower3 = false;
  int needed = 0;
  int neededcoin = 0;
  int neededwood = 0;
  int neededrock = 0;
  int fneededcoin = 0;
  int fneededwood = 0;
  int fneededrock = 0;
  ch::TextLabel* cointxt = nullptr;
  ch::TextLabel* woodtxt = nullptr;
  ch::TextLabel* rocktxt = nullptr;
  std::vector<ch::SceneObject*> activate;
  std::vector<ch::SceneObject*> deactivate;
  bool counton = false;
  ch::SceneObject* coincounter = nullptr;
  ch::SceneObject* woodcounter = nullptr;
  ch::SceneObject* rockcounter = nullptr;
  ch::SceneObject* building = nullptr;
  ch::Handle<::resources> resources;
  bool once = false;
  ch::SceneObject* lit = nullptr;  // shown while payment runs: the pad lights up

  // True while the hero's body stands on the pad and cannot pay this resource (0 coin, 1 wood,
  // 2 stone) though some of it is still due: none held, or for stone too little to start.
  bool lacking(int resource) const { return heroOn_ && lacking_[resource]; }

  // Completes the pad when every remaining price is paid (once until it is deactivated).
  void checkmultiple();
  // Delayed calls of a raising completion.
  void buildingappear();
  void buildingoff();

  // The kind that decides, by precedence; none when no flag is set.
  Kind kind() const;
  // The kind's saved completion count, reloaded; 0 for a pad without a kind.
  int loadKindCount();
  // A siege machine's pad remembers under its own key ("pad.<kind>.<needed>.wreck") that its
  // machine stands as a wreck, so that a later start shows the wreck and the open pad again.
  // The kind's count holds machines standing; with the wrecks it says how many were built.
  bool holdsWreck();
  void setWreck(bool fallen);
  int builtCount();
  static const char* kindName(Kind k);
  // The saved key of what is still to pay of one resource (0 coin, 1 wood, 2 stone); empty for
  // a pad without a kind.
  std::string priceKey(int resource) const;
  std::string wreckKey() const;

  void start() override;
  void frameStep() override;
  void triggerInside(const ch::ContactInfo& c) override;
  void triggerLeave(const ch::ContactInfo& c) override;
  void onActivation() override;
  void onDeactivation() override;

 private:
  struct Payment {
    int* remaining;
    int full;
    ch::TextLabel* label;
    ch::SceneObject* flight;
    void (LevelLoader::*load)();
    void (LevelLoader::*save)();
    int LevelLoader::*count;
    void (::resources::*refresh)();
  };
  Payment payment(int index);
  static bool isHeroBody(const ch::ContactInfo& c);
  void startFlight(ch::SceneObject* flight, ch::SceneObject* hero);
  void showPrices();
  void restorePaid();
  void savePrice(int resource);
  void stopFlights();
  void setAll(const std::vector<ch::SceneObject*>& list, bool active);
  void raise(Kind k);
  void switchOver(Kind k);
  void raiseKindKey(Kind k);
  void awardExperience();
  void keepHeroClear();
  // The hero's body (the camera rig's target) and whether its footprint lies within `walls`
  // of `o`, widened by the body's radius; `local` gets the hero's place in the box's frame.
  ch::SceneObject* heroBody(float& radius) const;
  bool heroStandsOnIt() const;
  static bool footprintInside(const ch::SceneObject& o, const ch::BoxCollider& walls, const ch::Vec3& at, float radius,
                              ch::Vec3* local = nullptr);
  void returnCheck(Kind k);
  void showLit();
  // A tower or player siege machine among `activate` lies fallen: the pad is open to rebuild it.
  bool rebuildsFallen() const;
  bool started_ = false;
  int completions_ = 0;
  bool heroOn_ = false;
  bool waitsForStepOff_ = false;  // shown under the hero: nothing is taken until he leaves it
  uint64_t heroSeenStep_ = 0;     // the physics step of the last report of the hero inside
  bool lacking_[3] = {false, false, false};
};
