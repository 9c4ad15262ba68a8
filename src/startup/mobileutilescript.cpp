/*
 * Keeps a smoothed frame time and writes it as text into the label on the same object. The label
 * is looked up once on start; without one the average still runs but nothing is drawn. Each frame
 * updates the average first, then sets the label's place, size and text again from the current
 * screen size, so a resized window needs no handling of its own.
 */
#include "startup/mobileutilescript.h"

#include <cmath>
#include <cstdio>

#include "game_rules.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/overlay_label.h"

CH_REGISTER_COMPONENT(MobileUtileScript) { t.field("deltaTime", &MobileUtileScript::deltaTime, rules::seconds()); }

std::string MobileUtileScript::readout(float seconds) {
  char buf[64];
  if (seconds > 0.f)
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(seconds * 1000.f),
                  static_cast<double>(1.f / seconds));
  else std::snprintf(buf, sizeof buf, "%.1f ms (- fps)", 0.0);  // nothing measured yet
  return buf;
}

std::string MobileUtileScript::drawnReadout(int drawCalls, long long triangles) {
  char buf[96];
  // 36100 triangles read as 36.1k, while 999 are written out in full.
  if (triangles >= 1000)
    std::snprintf(buf, sizeof buf, ", %d draws, %.1fk triangles", drawCalls, static_cast<double>(triangles) / 1000.0);
  else std::snprintf(buf, sizeof buf, ", %d draws, %lld triangles", drawCalls, triangles);
  return buf;
}

void MobileUtileScript::start() {
  scene().runtime().targetFrameRate = 60;
  label_ = object().getComponent<ch::OverlayLabel>();
  if (!label_)
    ch::logLine(scene().runtime(),
                "MobileUtileScript on '" + object().path() + "': no OverlayLabel to draw in; nothing is shown");
}

// Smoothed on the unscaled frame time, so a slowed or paused game still shows the real rate.
void MobileUtileScript::frameStep() {
  // Moves a tenth of the way to the newest frame time: from 0.020 s, a 0.030 s frame gives 0.021
  // s.
  deltaTime += (scene().unscaledDeltaTime() - deltaTime) * smoothing;
  if (!label_) return;
  const int size = overlaySize(scene().screenHeight);
  label_->position = ch::Vec2(0.f, 0.f);
  label_->size = ch::Vec2(static_cast<float>(scene().screenWidth), static_cast<float>(size));
  label_->fontSize = size;
  label_->alignment = ch::TextAlignment{ch::HorizontalAlign::Left, ch::VerticalAlign::Top};
  label_->color = ch::Color{0.f, 0.f, 0.5f, 1.f};
  label_->text = readout(deltaTime);
  if (const auto& drawn = scene().lastDrawn) label_->text += drawnReadout(drawn->drawCalls, drawn->triangles);
}
