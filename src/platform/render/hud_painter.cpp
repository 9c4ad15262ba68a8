#include "platform/render/hud_painter.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/gl_api.h"

namespace ch {

namespace {
// Bold reads best over a busy scene; the regular face and ImGui's own font are fallbacks.
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const float kBakedSizes[] = {14.f, 22.f, 34.f, 52.f, 80.f};
}  // namespace

HudPainter::~HudPainter() { shutdown(); }

void HudPainter::init() {
  if (context_) return;
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  fontFile_.clear();
  for (const char* f : kFontFiles)
    if (std::filesystem::exists(f)) {
      fontFile_ = f;
      break;
    }
  fonts_.clear();
  if (!fontFile_.empty()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    for (float s : kBakedSizes) fonts_.push_back({s, io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), s, &cfg)});
  } else {
    logLine("hud: no DejaVu font found (package fonts-dejavu-core); using the built-in font");
    fonts_.push_back({13.f, io.Fonts->AddFontDefault()});
  }
  ImGui_ImplOpenGL3_Init("#version 330 core");
  backend_ = true;
  if (previous) ImGui::SetCurrentContext(previous);
}

void HudPainter::shutdown() {
  if (!context_) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  backend_ = false;
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

ImFont* HudPainter::fontFor(float pixels) const {
  for (auto& [size, font] : fonts_)
    if (size >= pixels * 0.9f) return font;
  return fonts_.back().second;
}

void HudPainter::paint(Scene& scene, int width, int height) {
  if (!context_) init();
  (void)scene;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.f / 60.f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  (void)dl;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace ch
