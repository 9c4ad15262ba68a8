#include "platform/render/hud_painter.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/gl_api.h"
#include "platform/render/hud_canvas.h"
#include "platform/render/overlay.h"
#include "platform/ui/draw_item.h"
#include "platform/ui/ui_system.h"

namespace ch {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

namespace {

ImU32 toU32(const Color& c, float alphaScale = 1.f) { return HudCanvas::color(c, alphaScale); }

// Darkens the colour channels but keeps alpha, so a shaded edge is as transparent as the face it
// belongs to.
Color shade(const Color& c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

// A filled circle sector (or the whole disc) from angle a0 sweeping `sweep` radians; y down.
void sector(ImDrawList& dl, ImVec2 c, float radius, float a0, float sweep, ImU32 col) {
  // The segment count follows the angle: a full turn gets 48 triangles, a quarter turn 12, and a
  // sliver still gets 3. The absolute value lets a negative sweep, which runs anticlockwise, be
  // counted the same way.
  int steps = std::max(3, static_cast<int>(std::ceil(std::abs(sweep) / (2.f * kPi) * 48.f)));
  ImVec2 prev(c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius);
  for (int i = 1; i <= steps; ++i) {
    // Computed from i rather than summed, so rounding errors do not build up and the last point
    // lands on a0 + sweep.
    float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
    ImVec2 p(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
    dl.AddTriangleFilled(c, prev, p, col);
    prev = p;
  }
}

}  // namespace

namespace {
// Bold reads best over a busy scene; the regular face and ImGui's own font are fallbacks.
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// Must stay in ascending order: fontFor() takes the first size that is large enough and falls back
// to the last.
const float kBakedSizes[] = {14.f, 22.f, 34.f, 52.f, 80.f};
}  // namespace

HudPainter::~HudPainter() { shutdown(); }

void HudPainter::init(GlApi api) {
  if (context_) return;
  api_ = api;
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
  ImGui_ImplOpenGL3_Init(api_ == GlApi::Es ? "#version 300 es" : "#version 330 core");
  backend_ = true;
  if (previous) ImGui::SetCurrentContext(previous);
}

void HudPainter::shutdown() {
  if (!context_) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  backend_ = false;
  if (windowBackend_) ImGui_ImplSDL2_Shutdown();
  windowBackend_ = false;
  ImGuiContext* mine = context_;
  ImGui::DestroyContext(mine);
  context_ = nullptr;
  // Never leave the freed context current: the next window's ImGui would write into it.
  ImGui::SetCurrentContext(previous != mine ? previous : nullptr);
}

void HudPainter::attachWindow(SDL_Window* window, void* glContext) {
  window_ = window;
  glContext_ = glContext;
}

bool HudPainter::processEvent(const SDL_Event& event) {
  if (!context_ || !windowBackend_) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  bool used = false;
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      used = io.WantCaptureMouse;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      used = io.WantCaptureKeyboard;
      break;
    default:
      break;
  }
  ImGui::SetCurrentContext(previous);
  return used;
}

bool HudPainter::anyContextCurrent() { return ImGui::GetCurrentContext() != nullptr; }

// Picks the smallest baked size that is at least 90% of the wanted one, since slight enlargement
// looks better than strong reduction. 24 pixels needs 21.6 and gets 22; 25 needs 22.5 and gets 34;
// 100 finds none and gets 80, enlarged.
ImFont* HudPainter::fontFor(float pixels) const {
  for (auto& [size, font] : fonts_)
    if (size >= pixels * 0.9f) return font;
  return fonts_.back().second;
}

void HudPainter::paint(Scene& scene, int width, int height, Overlay* overlay) {
  if (!context_) init(api_);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  const bool overlayShown = overlay && overlay->active();
  if (overlayShown && window_) {
    // The overlay's windows take the real mouse and keyboard.
    if (!windowBackend_) {
      ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
      io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
      windowBackend_ = true;
    }
    ImGui_ImplSDL2_NewFrame();
  }
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.f / 60.f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  brokenWords_.clear();
  if (auto* ui = scene.findSystem<UiSystem>())
    for (const DrawItem& item : ui->drawList()) drawItem(dl, item);
  if (overlayShown) overlay->drawOverlay(scene, width, height);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  drawCalls_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  triangles_ = data->TotalIdxCount / 3;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace ch

namespace ch {

// Sprites are drawn shapes, chosen by name:
//   "" / "rect"                 a plain rectangle
//   "panel", "button"           rounded panels (a button has a darker lower edge)
//   "circle", "joystick-stick"  a disc
//   "ring", "joystick-base"     a ring over a faint disc
//   "prefix:name"               the picture the game registered for "prefix:" (hud_canvas.h)
// Anything else draws as a rounded panel, so a new sprite name never breaks a frame.
void HudPainter::drawItem(ImDrawList& dl, const DrawItem& item) const {
  const ScreenRect& r = item.rect;
  if (r.width <= 0.f || r.height <= 0.f) return;
  ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  if (item.kind == DrawItem::Kind::Text) {
    if (item.text.empty() || item.fontSize <= 0.f || item.color.a <= 0.f) return;
    float size = item.fontSize;
    const char* begin = item.text.c_str();
    const char* end = begin + item.text.size();
    if (item.bestFit) {
      // The widest word sets the size: a figure is drawn smaller rather than broken.
      float widest = 0.f;
      for (const char* w = begin; w < end;) {
        const char* e = std::find_if(w, end, [](char ch) { return ch == ' ' || ch == '\n'; });
        widest = std::max(widest, fontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.f, w, e).x);
        w = e + 1;
      }
      // A hair under the width, so the wrap test below never splits on rounding.
      if (widest > r.width * 0.98f) size *= r.width * 0.98f / widest;
    }
    ImFont* font = fontFor(size);
    // Lines broken at the rectangle's width, each placed by the alignment.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = begin;
    while (s < end) {
      const char* nl = std::find(s, end, '\n');
      const char* wrap = font->CalcWordWrapPositionA(size / font->FontSize, s, nl, r.width);
      if (wrap == s) wrap = std::min(nl, s + 1);
      // A break that is neither at a space nor at a line's end splits a word.
      if (wrap < nl && *wrap != ' ' && *(wrap - 1) != ' ') brokenWords_.push_back(item.text);
      lines.push_back({s, wrap});
      s = wrap;
      while (s < end && *s == ' ') ++s;
      if (s < end && *s == '\n' && s == nl) ++s;
    }
    float lineH = size * 1.15f;
    float total = lineH * static_cast<float>(lines.size());
    float y = r.y;
    if (item.alignment.vertical == VerticalAlign::Middle) y = r.y + (r.height - total) * 0.5f;
    if (item.alignment.vertical == VerticalAlign::Bottom) y = r.y + r.height - total;
    ImU32 col = toU32(item.color);
    ImU32 shadow = toU32(Color{0.f, 0.f, 0.f, item.color.a * 0.45f});
    float off = std::max(1.f, size * 0.06f);
    for (auto& [ls, le] : lines) {
      float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, ls, le).x;
      float x = r.x;
      if (item.alignment.horizontal == HorizontalAlign::Center) x = r.x + (r.width - w) * 0.5f;
      if (item.alignment.horizontal == HorizontalAlign::Right) x = r.x + r.width - w;
      dl.AddText(font, size, ImVec2(x + off, y + off), shadow, ls, le);
      dl.AddText(font, size, ImVec2(x, y), col, ls, le);
      y += lineH;
    }
    return;
  }

  if (item.color.a <= 0.f || item.fillAmount <= 0.f) return;
  const std::string& sp = item.sprite;
  ImU32 col = toU32(item.color);
  ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  float radius = std::min(r.width, r.height) * 0.5f;
  bool round = sp == "circle" || sp == "joystick-stick" || sp == "ring" || sp == "joystick-base";

  if (item.fillMethod == FillMethod::Radial360 && item.fillAmount < 1.f) {
    // Origins 0 bottom, 1 right, 2 top, 3 left; with y down, clockwise is a growing angle.
    static const float starts[] = {kPi * 0.5f, 0.f, -kPi * 0.5f, kPi};
    float a0 = starts[std::clamp(item.fillOrigin, 0, 3)];
    float sweep = 2.f * kPi * std::clamp(item.fillAmount, 0.f, 1.f) * (item.fillClockwise ? 1.f : -1.f);
    float reach = round ? radius : std::sqrt(r.width * r.width + r.height * r.height) * 0.5f + 1.f;
    dl.PushClipRect(a, b, true);
    sector(dl, c, reach, a0, sweep, col);
    dl.PopClipRect();
    return;
  }
  // Straight fills show the filled part of the whole picture.
  const ScreenRect& f = item.filledRect;
  bool clipped = item.fillAmount < 1.f && f.width >= 0.f && f.height >= 0.f;
  if (clipped) dl.PushClipRect(ImVec2(f.x, f.y), ImVec2(f.x + f.width, f.y + f.height), true);
  if (sp.empty() || sp == "rect") {
    dl.AddRectFilled(a, b, col);
  } else if (sp == "circle" || sp == "joystick-stick") {
    dl.AddCircleFilled(c, radius, col, 40);
    dl.AddCircle(c, radius, toU32(shade(item.color, 0.7f)), 40, std::max(1.f, radius * 0.06f));
  } else if (sp == "ring" || sp == "joystick-base") {
    dl.AddCircleFilled(c, radius, toU32(item.color, 0.25f), 48);
    dl.AddCircle(c, radius * 0.95f, col, 48, std::max(2.f, radius * 0.08f));
  } else if (sp == "button") {
    float rr = std::min(r.width, r.height) * 0.25f;
    dl.AddRectFilled(ImVec2(a.x, a.y + r.height * 0.08f), b, toU32(shade(item.color, 0.65f)), rr);
    dl.AddRectFilled(a, ImVec2(b.x, b.y - r.height * 0.08f), col, rr);
  } else if (std::string name; HudPicture picture = findHudPicture(sp, name)) {
    HudCanvas canvas(dl);
    picture(canvas, name, HudPoint(a.x, a.y), HudPoint(b.x, b.y), item.color);
  } else {
    float rr = std::min(r.width, r.height) * 0.18f;
    dl.AddRectFilled(a, b, col, rr);
  }
  if (clipped) dl.PopClipRect();
}

}  // namespace ch
