/*
 * Ties a scene to the shared SoundService: the main camera sets the listener, and elapsed real
 * time drives the service. Running and paused frames both place the listener first, then update.
 * The playSound() helpers all end in play(), which adds the scene's frame count.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/sound_service.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace ch {

AudioSystem::AudioSystem(Scene& scene) : EngineSystem(scene), service_(scene.runtime().service<SoundService>()) {
  placeListener();
}

void AudioSystem::placeListener() {
  // Without a main camera the listener stays where it was last put.
  if (Camera* cam = scene().mainCamera()) service_.setListener(cam->object().position(), cam->object().right());
}

void AudioSystem::lateFrameStep(float) {
  placeListener();
  // Unscaled time is used instead of the step's own argument, so slowed game time does not stretch
  // fades.
  service_.update(scene().unscaledDeltaTime());
}

void AudioSystem::pausedFrame(float unscaledDt) {
  placeListener();
  service_.update(unscaledDt);
}

bool AudioSystem::play(const std::string& name, const Vec3* at) { return service_.play(name, at, scene().frameCount()); }

bool playSound(const Component& c, const std::string& name) { return playSound(c.scene(), name, c.object().position()); }

bool playSound(Scene& scene, const std::string& name) { return scene.system<AudioSystem>().play(name, nullptr); }

bool playSound(Scene& scene, const std::string& name, const Vec3& at) { return scene.system<AudioSystem>().play(name, &at); }

}  // namespace ch
