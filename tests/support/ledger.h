#pragma once
// A designer's ledger of a run: where every coin, log and stone goes, frame by frame.  Each
// frame the change of the purse is set against what the pads took (their prices going down)
// and what the army and smithy panels took (the price of each level or soldier bought, from
// their price lists); what is left over came in.  Of what came in, the tokens that landed on
// the hero are counted one by one; the rest came in lumps (a woodcutter's or a miner's load,
// the gold mine, the upgrade stone's reward).
//
//   Ledger ledger(scene);  ... after every frame: ledger.observe();
//   ledger.faults()  // frames where something vanished, or came in unexplained
#include <map>
#include <string>
#include <vector>

namespace ch {
class Scene;
class PreferenceStore;
}  // namespace ch
class unlocker;
class pickup;
class ArmyUpg;
class playerUpg;

namespace ch::test {

class Ledger {
 public:
  enum Resource { coins, logs, stones };
  struct Column {
    long in = 0;              // came into the purse
    long tokens = 0;          // of which, tokens that landed on the hero
    long pads = 0;            // paid into pads
    long panels = 0;          // paid on the army and smithy panels
    long start = 0, now = 0;  // the purse
  };

  explicit Ledger(Scene& scene);
  // Compares the world with the last look.
  void observe();
  const Column& column(Resource r) const { return columns_[r]; }
  // One line per frame where the books did not balance: more left the purse than the pads
  // and panels took, a token landed and the purse did not show it, logs or stones came in
  // other than by tokens or whole loads.
  const std::vector<std::string>& faults() const { return faults_; }
  // What each pad took, by its path: never more than its price.
  const std::map<std::string, long>& paidInto() const { return paidInto_; }

 private:
  struct PadSeen {
    unlocker* pad;
    int remaining[3];
    bool active;
  };
  int purse(Resource r) const;
  void panelPayments(long (&paid)[3]);
  Scene& scene_;
  PreferenceStore& store_;
  std::vector<PadSeen> pads_;
  std::vector<std::pair<pickup*, Resource>> tokens_;
  std::vector<bool> flying_;
  ArmyUpg* army_ = nullptr;
  playerUpg* smithy_ = nullptr;
  std::map<std::string, int> keys_;  // the panels' saved counts and levels at the last look
  Column columns_[3];
  std::vector<std::string> faults_;
  std::map<std::string, long> paidInto_;
};

}  // namespace ch::test
