/*
 * Runs the frames of one window: SDL events pass the overlay and the HUD on their way to the input
 * source, and a scene is painted, then the HUD over it, into an offscreen frame. Pixels and
 * screenshots are read from that frame, so they do not depend on the window being visible. create
 * has to come before draw, because it opens the window and sets up both painters for its GL
 * context. The frame is resized to the window at the start of a draw, and draw calls and triangles
 * are summed over the two painters.
 */
#include "platform/render/gl_renderer.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_translator.h"
#include "platform/render/gl_api.h"
#include "platform/render/hud_painter.h"
#include "platform/render/overlay.h"
#include "platform/render/scene_painter.h"
#include "platform/render/window.h"

namespace ch {

struct GlRenderer::Impl {
  GlApi api = GlApi::Desktop;
  // A member that owns GL objects has to be declared below this one, so that it is destroyed while
  // the context still exists.
  Window window;
  ScenePainter scenePainter;
  HudPainter hud;
  SdlInputTranslator input;
  Overlay* overlay = nullptr;
  unsigned fbo = 0, color = 0, depth = 0;
  int fboWidth = 0, fboHeight = 0;
  // Set at the end of the first draw; until then the frame's contents are undefined and must not
  // be read back.
  bool drawn = false;
  std::optional<ShadowQuality> shadows;  // as asked for; else chosen by the device
  bool software = false;

  // Makes the offscreen frame fit w x h. The GL names are generated once and a new size only gives
  // them new storage, so the attachments keep their ids. An early return binds nothing, so callers
  // bind the frame themselves.
  void ensureFrame(int w, int h) {
    if (fbo && w == fboWidth && h == fboHeight) return;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &color);
      glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("renderer: the offscreen frame of " + std::to_string(w) + " x " + std::to_string(h) +
                               " is incomplete");
    // Recorded only after the completeness check, so a size that failed is tried again on the next
    // call instead of being taken as ready.
    fboWidth = w;
    fboHeight = h;
  }

  ~Impl() {
    // This body runs before the members are destroyed, so an open window still has its context
    // here. Without an open window there is no context to delete anything in.
    if (window.isOpen() && fbo) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteRenderbuffers(1, &color);
      glDeleteRenderbuffers(1, &depth);
    }
  }
};

GlRenderer::GlRenderer(GlApi api) : impl_(std::make_unique<Impl>()) { impl_->api = api; }

GlApi GlRenderer::defaultApi() {
#if defined(__ANDROID__) || defined(CROWNHOLD_GLES_ONLY)
  return GlApi::Es;
#else
  return GlApi::Desktop;
#endif
}

GlApi GlRenderer::api() const { return impl_->api; }
std::string GlRenderer::version() const { return impl_->window.version(); }

// Impl's members go in reverse order: the GL objects, then the window and its context.
GlRenderer::~GlRenderer() = default;

// The order matters: opening the window gives the context that glGetString and both painters need,
// and the shadow quality is set before the scene painter's init. A hidden window is not attached
// to the HUD, so the HUD never starts its SDL input backend and claims no events.
void GlRenderer::create(int width, int height, const std::string& title, bool visible) {
  impl_->window.open(width, height, title, visible, impl_->api);
  // Unless asked for one, the shadows suit the device: a renderer that draws on the CPU is
  // the weakest there is.
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on failure, and strstr must not be given null.
  impl_->software = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
  // A quality asked for before create wins, then Low on a CPU renderer, then the platform's
  // default.
  impl_->scenePainter.setShadowQuality(impl_->shadows.value_or(impl_->software ? ShadowQuality::Low : defaultShadowQuality()));
  impl_->scenePainter.init(impl_->api);
  impl_->hud.init(impl_->api);
  if (visible) impl_->hud.attachWindow(impl_->window.handle(), impl_->window.glContext());
  impl_->ensureFrame(impl_->window.width(), impl_->window.height());
}

void GlRenderer::pumpEvents(Input& input) {
  // Device events feed the device source; a script or replay run ignores the devices.
  auto device = std::dynamic_pointer_cast<DeviceInputSource>(input.source());
  // Input without a source gets a device source on the first pump. With a source of another kind
  // device stays null, and events are still pumped for the window and the overlay.
  if (!device && !input.source()) {
    device = std::make_shared<DeviceInputSource>();
    input.setSource(device);
  }
  // Read once, so all the events of this pump are translated against the same window size.
  int w = impl_->window.width(), h = impl_->window.height();
  Overlay* overlay = impl_->overlay;
  impl_->window.pumpEvents([&](const SDL_Event& e) {
    // The overlay hears key presses before its active state is looked at, so they reach it while
    // inactive too. Repeats of a held key are left out.
    if (overlay && e.type == SDL_KEYDOWN && !e.key.repeat) overlay->keyPressed(SDL_GetKeyName(e.key.keysym.sym));
    // What the developer windows use stays away from the game.
    if (overlay && overlay->active() && impl_->hud.processEvent(e)) return;
    if (!device) return;
    if (auto ev = impl_->input.translate(e, w, h)) device->applyDeviceEvent(*ev);
  });
}

void GlRenderer::draw(Scene& scene) {
  if (!impl_->window.isOpen()) throw std::runtime_error("renderer: draw before create");
  int w = impl_->window.width(), h = impl_->window.height();
  scene.screenWidth = w;
  scene.screenHeight = h;
  impl_->ensureFrame(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  impl_->scenePainter.paint(scene, w, h);
  impl_->hud.paint(scene, w, h, impl_->overlay);
  // Taken after both painters have run, since each sets its counts while painting.
  scene.lastDrawn = Scene::DrawStats{drawCalls(), triangles()};
  if (impl_->window.visible()) {
    // The frame and the window have the same size, so the blit copies pixel for pixel. Only colour
    // is needed on screen.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  impl_->drawn = true;
}

void GlRenderer::swap() { impl_->window.swap(); }

// Sizes come from the frame, not the window, which may have been resized since the last draw.
// Before the first draw the result is all zeros at the frame's size, and empty before create.
std::vector<unsigned char> GlRenderer::readPixels() const {
  int w = impl_->fboWidth, h = impl_->fboHeight;
  std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 4);
  if (!impl_->drawn) return rows;
  std::vector<unsigned char> gl(rows.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
  // No padding at row ends, to match the stride of w * 4 used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top.
  size_t stride = static_cast<size_t>(w) * 4;
  // With h = 3, image row 0 is copied from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(gl.begin() + static_cast<std::ptrdiff_t>(stride * (h - 1 - y)), stride,
                rows.begin() + static_cast<std::ptrdiff_t>(stride * y));
  // Blending can leave alpha below 255 in the frame, which would make the saved picture partly
  // see-through.
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

void GlRenderer::screenshot(const std::string& file) {
  if (!impl_->drawn) throw std::runtime_error("cannot write screenshot '" + file + "': nothing has been drawn yet");
  std::vector<unsigned char> px = readPixels();
  int w = impl_->fboWidth, h = impl_->fboHeight;
  // The last argument is the bytes per row; a return of 0 means that nothing usable was written.
  if (!stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4))
    throw std::runtime_error("cannot write screenshot '" + file + "': the file cannot be written");
}

bool GlRenderer::quitRequested() const { return impl_->window.quitRequested(); }
int GlRenderer::width() const { return impl_->window.width(); }
int GlRenderer::height() const { return impl_->window.height(); }
float GlRenderer::dpi() const { return impl_->window.dpi(); }
void GlRenderer::setOverlay(Overlay* overlay) { impl_->overlay = overlay; }
bool GlRenderer::setVsync(bool on) { return impl_->window.setVsync(on); }
void GlRenderer::finish() {
  // glFinish needs a context, so without an open window this does nothing.
  if (impl_->window.isOpen()) glFinish();
}
std::vector<AppEvent> GlRenderer::takeAppEvents() { return impl_->window.takeAppEvents(); }
void GlRenderer::releaseCaches() { impl_->scenePainter.releaseCaches(); }
int GlRenderer::drawCalls() const { return impl_->scenePainter.drawCalls() + impl_->hud.drawCalls(); }
long long GlRenderer::triangles() const { return impl_->scenePainter.triangles() + impl_->hud.triangles(); }
void GlRenderer::setCulling(bool on) { impl_->scenePainter.setCulling(on); }
void GlRenderer::setBatching(bool on) { impl_->scenePainter.setBatching(on); }
const std::vector<std::string>& GlRenderer::brokenWords() const { return impl_->hud.brokenWords(); }
int GlRenderer::drawnParticles() const { return impl_->scenePainter.particleCount(); }
void GlRenderer::setParticles(bool on) { impl_->scenePainter.setParticles(on); }
int GlRenderer::drawnMeshes() const { return impl_->scenePainter.drawnCount(); }
void GlRenderer::setDepthPrePass(bool on) { impl_->scenePainter.setDepthPrePass(on); }
void GlRenderer::setShadowQuality(ShadowQuality q) {
  // Remembered as well as passed on: create would otherwise replace a quality set before the
  // window opens with its own choice.
  impl_->shadows = q;
  impl_->scenePainter.setShadowQuality(q);
}
ShadowQuality GlRenderer::shadowQuality() const { return impl_->scenePainter.shadowQuality(); }
// False until create has read the renderer's name.
bool GlRenderer::softwareRenderer() const { return impl_->software; }

ShadowQuality GlRenderer::defaultShadowQuality() {
#if defined(__ANDROID__)
  return ShadowQuality::Low;
#else
  return ShadowQuality::Medium;
#endif
}

}  // namespace ch
