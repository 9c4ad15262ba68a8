// The price card under an unlock pad shows only what is still to pay, closes up as prices
// are paid, and stays clear of the hero standing on the pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/kingdom_run.h"
#include "building/pricecard.h"
#include "building/unlocker.h"
#include "platform/core/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/world_anchor.h"

namespace {

ch::ScreenRect rectOf(KingdomRun& k, const std::string& path) { return k.component<ch::RectTransform>(path).screenRect(); }

// The entries drawn for a pad's card, left to right.
std::vector<std::string> shownEntries(KingdomRun& k, const std::string& pad) {
  std::vector<std::string> out;
  for (const char* name : {"Coin", "Wood", "Stone"})
    if (k.at(pad + "/Prices/Card/" + name).activeInHierarchy()) out.push_back(name);
  return out;
}

TEST(PriceCard, ShowsOnlyThePricesAPadAsksSideBySide) {
  struct Case {
    const char* pad;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"Kingdom/House Pad", {"Coin"}},
      {"Kingdom/Throne Pad", {"Coin", "Wood"}},
      {"Kingdom/Guard Pad", {"Coin", "Stone"}},
      {"Kingdom/Factory Pad", {"Coin", "Wood", "Stone"}},
  };
  KingdomRun k("price-card-entries");
  k.store().setInt("tut", 20);  // the guard post's pad is out
  k.start();
  k.idle(2);
  float previousWidth = 0.f;
  size_t previousCount = 0;
  for (const Case& c : cases) {
    const std::string card = std::string(c.pad) + "/Prices/Card";
    EXPECT_EQ(shownEntries(k, c.pad), c.entries) << c.pad;
    const ch::ScreenRect box = rectOf(k, card);
    float right = box.x;
    for (const std::string& e : c.entries) {
      const ch::ScreenRect r = rectOf(k, card + "/" + e);
      EXPECT_GT(r.x, right) << c.pad << ": " << e << " follows the entry before it";
      EXPECT_LT(r.x + r.width, box.x + box.width) << c.pad << ": " << e << " lies inside the card";
      right = r.x + r.width;
    }
    if (c.entries.size() > previousCount) {
      EXPECT_GT(box.width, previousWidth) << c.pad << ": a card with more prices is wider";
    }
    previousWidth = box.width;
    previousCount = c.entries.size();
  }
}

TEST(PriceCard, PaidPricesLeaveTheCardAndTheHeroStaysInSight) {
  KingdomRun k("price-card-paying");
  k.store().setInt("coin", 30);  // the guard post's coins; no stone, so the stone stays due
  k.store().setInt("rock", 0);
  k.store().setInt("tut", 20);  // the guard post's pad is out
  k.start();
  const std::string card = "Kingdom/Guard Pad/Prices/Card";
  k.idle(2);
  const float fullWidth = rectOf(k, card).width;
  const ch::Vec3 guard = k.at("Kingdom/Guard Pad").position();
  ASSERT_TRUE(k.walkTo(guard.x, guard.z));
  k.idle(45);
  EXPECT_EQ(k.store().getInt("coin", -1), 0);
  EXPECT_EQ(shownEntries(k, "Kingdom/Guard Pad"), std::vector<std::string>{"Stone"});
  const ch::ScreenRect box = rectOf(k, card);
  EXPECT_LT(box.width, fullWidth) << "the card closes up round the stone";
  EXPECT_NEAR(rectOf(k, card + "/Stone").x, rectOf(k, card + "/Coin").x, 1e-3f) << "the stone takes the coin's place";

  // The hero's body, feet to head, on screen: no part of the card is drawn over it.
  ch::Camera* cam = k.scene().mainCamera();
  ASSERT_NE(cam, nullptr);
  const ch::Scene& s = k.scene();
  for (float h : {0.2f, 0.9f, 1.6f}) {
    ch::Vec3 p = cam->worldToScreenPoint(k.hero().position() + ch::Vec3(0, h, 0), s.screenWidth, s.screenHeight);
    EXPECT_FALSE(box.contains({p.x, p.y})) << "the card covers the hero at height " << h;
  }
}

// The card names what rises there; a hero on the pad with nothing to pay sees the price in red
// and the pad dark; with something to pay, the pad lights up.
TEST(PriceCard, NamesWhatRisesAndShowsWhyNothingIsPaid) {
  KingdomRun k("price-card-cues");
  k.housePrice(100);  // the test's own price
  k.store().setInt("coin", 0);
  k.start();
  const std::string pad = "Kingdom/House Pad";
  auto& house = k.component<unlocker>(pad);
  auto* title = k.at(pad + "/Prices/Card/Title").getComponent<ch::TextLabel>();
  auto* price = k.at(pad + "/Prices/Card/Coin/Price").getComponent<ch::TextLabel>();
  EXPECT_EQ(title->text, "House");
  const ch::Color usual = price->color;
  const ch::Vec3 at = house.object().position();
  ASSERT_TRUE(k.walkTo(at.x, at.z));
  k.idle(5);
  EXPECT_TRUE(house.lacking(0)) << "no coins to pay with";
  EXPECT_NE(price->color, usual) << "the coin price shows it";
  EXPECT_FALSE(house.lit->activeSelf()) << "nothing is paid, so the pad stays dark";
  k.store().setInt("coin", 40);
  k.idle(5);
  EXPECT_TRUE(house.lit->activeSelf()) << "paying lights the pad";
  EXPECT_FALSE(house.lacking(0));
  k.idle(60);
  EXPECT_EQ(house.neededcoin, 60);
  EXPECT_FALSE(house.lit->activeSelf()) << "out of coins again";
  EXPECT_TRUE(house.lacking(0));
  ASSERT_TRUE(k.walkTo(at.x - 3.5f, at.z - 2.f));
  EXPECT_FALSE(house.lacking(0)) << "off the pad, nothing to tell";
  EXPECT_EQ(price->color, usual);
}

// A card fades while something solid stands in front of it on screen, and comes back after.
TEST(PriceCard, FadesWhileTheHeroStandsInFrontOfIt) {
  KingdomRun k("price-card-fade");
  k.store().setInt("coin", 0);
  k.store().setInt("wood", 0);
  k.start();
  auto& card = k.component<pricecard>("Kingdom/Throne Pad/Prices/Card");
  k.idle(30);
  EXPECT_EQ(card.opacity(), 1.f);
  // Just in front of the throne's card, where the hero's body hides it from the camera.
  ASSERT_TRUE(k.walkTo(0.f, 4.1f, 0.1f));
  k.idle(60);
  EXPECT_TRUE(card.covered());
  EXPECT_NEAR(card.opacity(), card.fadedAlpha, 1e-4f);
  ASSERT_TRUE(k.walkTo(3.f, 1.f));
  k.idle(60);
  EXPECT_FALSE(card.covered());
  EXPECT_EQ(card.opacity(), 1.f);
}

}  // namespace

namespace {

// Pictures of the screen layer (panels, bars, buttons, counters) and what is drawn over the
// world (price cards, name tags, health bars), as drawn this frame.
struct Drawn {
  std::vector<ch::DrawItem> hud, world;
};
Drawn drawnLayers(KingdomRun& k) {
  Drawn d;
  for (const ch::DrawItem& item : k.scene().system<ch::UiSystem>().drawList()) {
    if (!item.object) continue;
    const bool overWorld = item.object->getComponentInParent<ch::WorldAnchor>() != nullptr;
    if (overWorld) d.world.push_back(item);
    else if (item.kind == ch::DrawItem::Kind::Image) d.hud.push_back(item);
  }
  return d;
}

// Wherever the hero stands, on a landscape and an upright screen, no card or bar over the
// world is drawn under a piece of the HUD: through a see-through panel its figures would
// read as the panel's own.
TEST(PriceCard, NothingOverTheWorldIsDrawnUnderTheHud) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    KingdomRun k("cards-under-hud");
    k.store().setInt("plup", 1);
    k.store().setInt("horse", 1);
    k.store().setInt("mage", 1);
    k.store().setInt("zone", 2);
    k.load();
    k.scene().screenWidth = w;
    k.scene().screenHeight = h;
    k.frame();
    size_t cardsSeen = 0;
    for (ch::Vec3 at : {ch::Vec3(0.f), ch::Vec3(-8.f, 0.f, 4.f), ch::Vec3(8.f, 0.f, -4.f), ch::Vec3(0.f, 0.f, 9.f),
                        ch::Vec3(6.f, 0.f, 12.f), ch::Vec3(-6.f, 0.f, -8.f)}) {
      k.hero().setPosition(at);
      k.idle(150);
      const Drawn d = drawnLayers(k);
      cardsSeen += d.world.size();
      for (const ch::DrawItem& card : d.world)
        for (const ch::DrawItem& piece : d.hud)
          EXPECT_FALSE(card.rect.overlaps(piece.rect)) << w << " x " << h << ", hero at " << at.x << ", " << at.z << ": "
                                                       << card.object->path() << " under " << piece.object->path();
    }
    EXPECT_GT(cardsSeen, 20u) << "the cards still show where the HUD leaves room";
  }
}

}  // namespace
