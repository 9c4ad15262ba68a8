#include "platform/app/game_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/app/exit_signal.h"
#include "platform/assets/build_list.h"
#include "platform/assets/scene_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/sound_service.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/debug/dev_tools.h"
#include "platform/debug/sandbox_catalog.h"
#include "platform/input/device_input_source.h"
#include "platform/input/input.h"
#include "platform/input/replay_input_source.h"
#include "platform/input/script_input_source.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/null_renderer.h"

namespace ch {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The running hash goes in and comes out, so calls chain over several pieces of data. The
// multiplication wraps modulo 2^64, which unsigned arithmetic allows.
uint64_t fnv(uint64_t h, const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// Chains each key with the raw bytes of its value, so the result depends on the order of
// entries(). An integer 1 and a real 1.0 hash differently, since their four bytes differ.
uint64_t storeHash(const PreferenceStore& store) {
  uint64_t h = 1469598103934665603ull;
  for (auto& [key, value] : store.entries()) {
    h = fnv(h, key.data(), key.size());
    if (std::holds_alternative<int>(value)) {
      int v = std::get<int>(value);
      h = fnv(h, &v, sizeof v);
    } else {
      float v = std::get<float>(value);
      h = fnv(h, &v, sizeof v);
    }
  }
  return h;
}

}  // namespace

GameLoop::GameLoop(const Options& options, const GameHooks& hooks, std::shared_ptr<Runtime> runtime)
    : options_(options), hooks_(hooks), runtime_(std::move(runtime)), store_(runtime_->service<PreferenceStore>()),
      lifecycle_(*runtime_, store_) {}

// Defined here because the header only forward-declares Scene and Renderer, and unique_ptr needs
// the complete types to delete them.
GameLoop::~GameLoop() = default;

bool GameLoop::load(const std::string& file, int buildIndex) {
  std::unique_ptr<Scene> next;
  try {
    // A file named on the command line is taken from the working directory when it is
    // there, else from the asset root.
    std::string path = file;
    if (!path.empty() && std::filesystem::exists(path)) path = std::filesystem::absolute(path).string();
    next = path.empty() ? SceneLoader::loadIndex(buildIndex, runtime_, options_.seed)
                        : SceneLoader::load(path, runtime_, options_.seed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crownhold: %s\n", e.what());
    return false;
  }
  return attachScene(std::move(next));
}

bool GameLoop::loadScenario(const std::string& id) {
  const SandboxScenario* s = sandbox_->find(id);
  if (!s) {
    std::fprintf(stderr, "crownhold sandbox: no scenario '%s' (crownhold sandbox --list names them)\n", id.c_str());
    return false;
  }
  scene_.reset();  // the old scene goes before the new one starts
  try {
    if (!attachScene(SandboxCatalog::load(*s, runtime_, options_.seed))) return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crownhold sandbox: %s: %s\n", id.c_str(), e.what());
    // Back to the scenario that ran, so the sandbox goes on.
    return !scenario_.empty() && scenario_ != id && loadScenario(scenario_);
  }
  scenario_ = id;
  return true;
}

float GameLoop::screenDpi() const {
  if (options_.dpi > 0.f) return options_.dpi;
  return renderer_ ? renderer_->dpi() : 0.f;
}

bool GameLoop::attachScene(std::unique_ptr<Scene> next) {
  scene_.reset();  // the old scene goes before the new one starts
  scene_ = std::move(next);
  scene_->screenWidth = renderer_ ? renderer_->width() : options_.width;
  scene_->screenHeight = renderer_ ? renderer_->height() : options_.height;
  scene_->screenDpi = screenDpi();
  scene_->system<AudioSystem>();  // hears from the camera from the first frame on
  Input& input = scene_->system<Input>();
  if (source_) input.setSource(source_);
  if (recorder_) input.setRecorder(recorder_);
  return true;
}

bool GameLoop::openInput() {
  try {
    if (!options_.inputScript.empty())
      source_ = std::make_shared<ScriptInputSource>(ScriptInputSource::fromFile(options_.inputScript));
    else if (options_.bot) {
      if (!hooks_.makeBot) throw std::runtime_error("this build has no player bot");
      source_ = hooks_.makeBot(options_);
    } else if (!options_.replayFile.empty()) source_ = std::make_shared<ReplayInputSource>(options_.replayFile);
    else if (!headless_) source_ = std::make_shared<DeviceInputSource>();
    if (!options_.recordFile.empty()) recorder_ = std::make_shared<InputRecorder>(options_.recordFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crownhold: %s\n", e.what());
    return false;
  }
  return true;
}

bool GameLoop::openRenderer() {
  headless_ = options_.headless;
  bool wantsPicture = !options_.screenshotFile.empty();
  if (headless_ && !wantsPicture) {
    renderer_ = std::make_unique<NullRenderer>();
    return true;
  }
  try {
    auto gl = std::make_unique<GlRenderer>(options_.gles ? GlApi::Es : GlRenderer::defaultApi());
    if (auto q = shadowQualityFromName(options_.shadows)) gl->setShadowQuality(*q);
    gl->create(options_.width, options_.height, "Crownhold", !headless_);
    renderer_ = std::move(gl);
  } catch (const std::exception& e) {
    if (wantsPicture) {
      std::fprintf(stderr, "crownhold: cannot render a screenshot: %s\n", e.what());
      return false;
    }
    std::fprintf(stderr, "crownhold: no window (%s); running headless\n", e.what());
    headless_ = true;
    renderer_ = std::make_unique<NullRenderer>();
  }
  return true;
}

bool GameLoop::openSound() {
  // A window plays through the sound card; headless runs and --mute keep the silent device
  // (which a test may read back).  No sound card is no reason not to play.
  if (!headless_ && !options_.mute && !runtime_->findService<SoundService>()) {
    try {
      runtime_->provide(std::make_shared<SoundService>(std::make_unique<MixerAudioDevice>(SoundService::kMaxVoices + 8)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crownhold: playing without sound: %s\n", e.what());
    }
  }
  SoundService& sound = runtime_->service<SoundService>();
  sound.reseed(options_.seed);
  try {
    sound.loadAll();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crownhold: %s\n", e.what());
    return false;
  }
  return true;
}

void GameLoop::openDevTools() {
  // In a window F1 opens them at any time; headless, only --dev, --inspect and --debug-draw
  // draw them (into the screenshot).
  const bool wanted = options_.dev || !options_.debugDraw.empty() || sandbox_;
  if (headless_ && (!wanted || options_.screenshotFile.empty())) return;
  DevTools::Options o;
  o.keyIsReal = hooks_.keyIsReal;
  o.savedKeys = hooks_.savedKeys;
  if (hooks_.debugLayers) o.extraLayers = hooks_.debugLayers();
  if (!store_.directory().empty()) o.recordingFile = (std::filesystem::path(store_.directory()) / "dev-recording.jsonl").string();
  o.newGame = [this] {
    if (store_.startNewRecord()) restartAsked_ = true;
  };
  if (options_.bot) bot_ = source_;
  if (hooks_.makeBot) {
    // The bot takes over the game's input mid-game and hands it back.
    o.botPlaying = [this] { return bot_ && source_ == bot_; };
    o.setBotPlaying = [this](bool on) {
      try {
        if (on && source_ != bot_) {
          if (!bot_) bot_ = hooks_.makeBot(options_);
          beforeBot_ = source_;
          source_ = bot_;
        } else if (!on && bot_ && source_ == bot_) {
          source_ = beforeBot_ ? beforeBot_ : std::make_shared<DeviceInputSource>();
        }
        scene_->system<Input>().setSource(source_);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "crownhold: %s\n", e.what());
      }
    };
    o.botGoal = [this] { return bot_ ? bot_->doing() : std::string(); };
  }
  if (sandbox_) {
    o.sandbox = sandbox_.get();
    o.loadScenario = [this](const std::string& id) { scenarioAsked_ = id; };
    o.currentScenario = [this] { return scenario_; };
  }
  dev_ = std::make_unique<DevTools>(runtime_, std::move(o));
  for (size_t at = 0; at < options_.debugDraw.size();) {
    size_t comma = options_.debugDraw.find(',', at);
    std::string name = options_.debugDraw.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    std::replace(name.begin(), name.end(), '_', ' ');  // navigation_mesh: one word on a command line
    if (!name.empty() && !dev_->showLayer(name, true))
      std::fprintf(stderr, "crownhold: no debug drawing layer '%s'\n", name.c_str());
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (!options_.inspect.empty()) dev_->select(options_.inspect);
  if (options_.dev || sandbox_) dev_->setOpen(true);
  renderer_->setOverlay(dev_.get());
}

int GameLoop::run() {
  if (!openRenderer()) return 1;
  if (!openInput()) return 2;
  if (!openSound()) return 1;
  if (sandbox_) {
    if (sandbox_->scenarios().empty()) {
      std::fprintf(stderr, "crownhold sandbox: there are no scenarios\n");
      return 1;
    }
    if (!loadScenario(options_.scenario.empty() ? sandbox_->scenarios().front().id() : options_.scenario)) return 1;
  } else if (!load(options_.scene, 0)) {
    return 1;
  }
  openDevTools();

  const double frameSeconds = 1.0 / 60.0;
  uint64_t limit = 0;
  if (options_.frames) limit = static_cast<uint64_t>(*options_.frames);
  // A positive limit runs at least one frame: 0 would mean no limit at all.
  if (options_.seconds)
    limit = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(std::min(*options_.seconds, kMaxSeconds) / frameSeconds)));

  const auto started = Clock::now();
  auto last = started;
  double nextReport = 1.0;
  int exitCode = 0;
  while (limit == 0 || frames_ < limit) {
    if (exitSignalled()) {
      std::fprintf(stderr, "crownhold: interrupted; saving\n");
      break;
    }
    if (runtime_->quitRequested()) break;
    renderer_->pumpEvents(scene_->system<Input>());
    for (AppEvent e : renderer_->takeAppEvents()) lifecycle_.handle(e, renderer_.get());
    if (renderer_->quitRequested()) break;
    if (lifecycle_.inBackground()) {
      // Away: nothing is stepped or drawn (a phone has taken the drawing surface away) until
      // the app comes back; the progress was written on the way out.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      last = Clock::now();
      continue;
    }

    double dt = frameSeconds;
    if (!headless_) {
      // Real time, paced to the target frame rate, and never a huge step after a stall.
      pacer_.wait(runtime_->targetFrameRate);
      auto now = Clock::now();
      dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
    }
    try {
      scene_->screenDpi = screenDpi();  // the window may have moved to another display
      scene_->step(dt);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crownhold: frame %llu failed: %s\n", static_cast<unsigned long long>(frames_ + 1), e.what());
      exitCode = 1;
      break;
    }
    ++frames_;
    store_.tick(secondsSince(started));
    // Headless runs draw nothing per frame; a screenshot draws the last frame once below.
    if (!headless_) {
      PartTimer drawing(runtime_->profiler(), FramePart::Drawing);
      renderer_->draw(*scene_);
      renderer_->swap();
      if (shown_++ == 0) firstShown_ = Clock::now();
      showingSeconds_ = secondsSince(firstShown_);
    }

    if (headless_ && !options_.quiet && scene_->time() + 1e-9 >= nextReport) {
      printProgress(secondsSince(started));
      nextReport += 1.0;
    }
    if (!scenarioAsked_.empty()) {
      const std::string id = std::exchange(scenarioAsked_, {});
      if (!loadScenario(id)) {
        exitCode = 1;
        break;
      }
    }
    if (restartAsked_) {
      restartAsked_ = false;
      const bool loaded = sandbox_ && !scenario_.empty() ? loadScenario(scenario_)
                          : scene_->buildIndex >= 0      ? load({}, scene_->buildIndex)
                                                         : load(options_.scene, 0);
      if (!loaded) {
        exitCode = 1;
        break;
      }
    }
    if (int next = scene_->pendingSceneLoad(); next >= 0) {
      scene_->clearPendingSceneLoad();
      if (!load({}, next)) {
        exitCode = 1;
        break;
      }
    }
  }

  if (source_) source_->finish();
  if (!options_.screenshotFile.empty()) {
    try {
      if (headless_) {
        // The developer windows settle their layout in their first frame.
        if (dev_ && dev_->isOpen()) renderer_->draw(*scene_);
        renderer_->draw(*scene_);
      }
      renderer_->screenshot(options_.screenshotFile);
      std::printf("crownhold: screenshot written to %s\n", options_.screenshotFile.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crownhold: %s\n", e.what());
      exitCode = 1;
    }
  }
  // A store made without a directory (tests, benchmarks) keeps its progress in memory by
  // design: nothing is lost that was meant to be kept.
  const bool memoryByDesign = store_.directory().empty() && store_.problems().empty();
  if (!store_.flush() && !memoryByDesign && (store_.hasUnsavedChanges() || !store_.persistent())) {
    // Everything since the last good write is lost (or nothing could ever be kept): say so,
    // and where, and fail the run.
    std::fprintf(stderr, "crownhold: the progress of this session could not be saved to %s%s%s\n",
                 store_.filePath().empty() ? "disk" : store_.filePath().c_str(), store_.lastWriteError().empty() ? "" : ": ",
                 store_.lastWriteError().c_str());
    exitCode = exitCode ? exitCode : 1;
  }
  if (headless_) printSummary(secondsSince(started));
  if (options_.printHash) std::printf("hash %016llx\n", static_cast<unsigned long long>(worldHash()));
  return exitCode;
}

// Folds the eight bytes of the store's hash into the placement hash, so a single number covers
// both.
uint64_t GameLoop::worldHash() const {
  uint64_t h = scene_->placementHash();
  uint64_t s = storeHash(store_);
  return fnv(h, &s, sizeof s);
}

void GameLoop::printProgress(double wall) {
  std::string extra = hooks_.status ? hooks_.status(*scene_) : std::string();
  std::printf("[%6.1fs] frame %llu%s%s (wall %.2fs)\n", scene_->time(), static_cast<unsigned long long>(frames_),
              extra.empty() ? "" : ", ", extra.c_str(), wall);
  // Without the flush, lines sent to a pipe or file would sit in the buffer instead of appearing
  // as the run goes.
  std::fflush(stdout);
}

void GameLoop::printSummary(double wall) {
  std::string extra = hooks_.status ? hooks_.status(*scene_) : std::string();
  double fps = wall > 0 ? static_cast<double>(frames_) / wall : 0;
  std::printf("crownhold: headless run of %s: %llu frames, %.2f s of game time in %.2f s (%.0f frames/s)%s%s\n",
              scene_->sourceFile.empty() ? "scene" : scene_->sourceFile.c_str(), static_cast<unsigned long long>(frames_),
              scene_->time(), wall, fps, extra.empty() ? "" : "; ", extra.c_str());
}

}  // namespace ch
