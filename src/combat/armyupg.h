#pragma once
// The army panel: hires guards, infantry, archers and cavalry for coins, raises each kind's
// level for wood (guards, archers) or stone (infantry, cavalry), and shows each kind's hire
// price, upgrade price, level, damage and health.  Lock covers hide the later kinds until
// the hero's experience level reaches 3, 4 and 5.
//
// Soldiers are placed in the scene in advance; every refresh activates the first N of each
// kind's list, N being the saved hired count, and revives those of them that have fallen.
// A fallen soldier lowers its kind's count itself, so it comes back only by being hired again.
//
// Each kind's section also shows how many of its soldiers stand alive, and a notice on the
// HUD names the soldiers that fell ("2 archers fell") for a few seconds, panel open or not.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/levelloader.h"

namespace ch {
class SceneObject;
class TextLabel;
}  // namespace ch
class playerUI;

class ArmyUpg : public ch::Component {
  CH_COMPONENT(ArmyUpg)
 public:
  // The upgrade price text of a kind at its top level.
  static constexpr const char* topLevelText = "MAX";

  LevelLoader levelLoader;
  ch::SceneObject* infantrylock = nullptr;
  ch::SceneObject* archerlock = nullptr;
  ch::SceneObject* cavalrylock = nullptr;
  ch::TextLabel* guardpricetxt = nullptr;
  ch::TextLabel* guardupgtxt = nullptr;
  ch::TextLabel* guardlvltxt = nullptr;
  ch::TextLabel* guarddmgtxt = nullptr;
  ch::TextLabel* guardhptxt = nullptr;
  ch::TextLabel* infantrypricetxt = nullptr;
  ch::TextLabel* infantryupgtxt = nullptr;
  ch::TextLabel* infantrylvltxt = nullptr;
  ch::TextLabel* infantrydmgtxt = nullptr;
  ch::TextLabel* infantryhptxt = nullptr;
  ch::TextLabel* archerpricetxt = nullptr;
  ch::TextLabel* archerupgtxt = nullptr;
  ch::TextLabel* archerlvltxt = nullptr;
  ch::TextLabel* archerdmgtxt = nullptr;
  ch::TextLabel* archerhptxt = nullptr;
  ch::TextLabel* cavalrypricetxt = nullptr;
  ch::TextLabel* cavalryupgtxt = nullptr;
  ch::TextLabel* cavalrylvltxt = nullptr;
  ch::TextLabel* cavalrydmgtxt = nullptr;
  ch::TextLabel* cavalryhptxt = nullptr;
  int guarddmg = 0;
  int guardhp = 0;
  int infantrydmg = 0;
  int infantryhp = 0;
  int archerdmg = 0;
  int archerhp = 0;
  int cavalrydmg = 0;
  int cavalryhp = 0;
  std::vector<int> guardcosts;
  std::vector<int> guardupcosts;
  std::vector<int> infantrycosts;
  std::vector<int> infantryupcosts;
  std::vector<int> archercosts;
  std::vector<int> archerupcosts;
  std::vector<int> cavalrycosts;
  std::vector<int> cavalryupcosts;
  std::vector<ch::SceneObject*> guards;
  std::vector<ch::SceneObject*> infantries;
  std::vector<ch::SceneObject*> archers;
  std::vector<ch::SceneObject*> cavalries;
  ch::Handle<::playerUI> playerUI;
  // How many of each kind stand alive, and the HUD notice (with a text label) of those that fell.
  ch::TextLabel* guardalivetxt = nullptr;
  ch::TextLabel* infantryalivetxt = nullptr;
  ch::TextLabel* archeralivetxt = nullptr;
  ch::TextLabel* cavalryalivetxt = nullptr;
  ch::SceneObject* fallnotice = nullptr;
  static constexpr float noticeTime = 4.f;  // seconds the fall notice stays after the last fall

  void hireguard();
  void hireinfantry();
  void hireArcher();
  void hirecavalry();
  void upgguard();
  void upginfantry();
  void upgArcher();
  void upgcavalry();
  // Refreshes the locks, the soldiers in play and the texts.
  void checkstatus();

  // The damage figure a kind shows at `level`: level x 0.2 x 10 + figure, in single
  // precision, as its shortest text ("12", "36.000002").
  static std::string damageText(int level, int figure);
  // The soldiers of each kind (guard, infantry, archer, cavalry) standing alive now.
  std::array<int, 4> alive() const;
  // The notice's text for the soldiers of each kind that fell ("A guard fell", "3 soldiers fell").
  static std::string fallText(const std::array<int, 4>& fallen);

  void onActivation() override;
  void start() override;
  void frameStep() override;

 private:
  enum Kind { kGuard, kInfantry, kArcher, kCavalry };
  struct KindData;
  KindData kind(Kind k);
  void hire(Kind k);
  void upgrade(Kind k);
  void showFollowButton();
  void showAlive(const std::array<int, 4>& now);
  std::array<int, 4> shownAlive_{-1, -1, -1, -1};
  std::array<int, 4> fallen_{};  // falls the notice tells of
  float noticeLeft_ = 0.f;
  std::array<bool, 4> priceShown_{};  // a hire price was shown this run
};
