#pragma once
// One run of the game: the store, the engine with its platform pieces, and the three scenes.
// The command line, the scripted plays and the tests all drive the game through this.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/TweenSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Haptics.h"
#include "platform/device/Reachability.h"
#include "platform/device/SystemScreens.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/KeyValueStore.h"

struct AppOptions {
    std::string dataDir;                // the data folder (created when missing)
    std::optional<int64_t> clock;       // the local wall clock at start; the machine's when empty
    bool offline = false;               // report no network from the start
    bool window = false;                // draw into a window (else headless, on a virtual clock)
};

class App {
public:
    // Null with `error` set when the data folder can't be opened or written: the game never runs
    // on a store it cannot save to.
    static std::unique_ptr<App> Create(const AppOptions& options, std::string* error);
    ~App();

    // Starts the loading scene.
    void Start();
    // One frame of `dt` seconds (unscaled); headless runs pass the virtual frame time.
    void Frame(float dt);
    // Draws the current frame and saves it as PNG.
    bool Screenshot(const std::string& path);
    // The physics world's gravity.
    glm::vec2 Gravity() const;

    qz::Engine& engine() { return *engine_; }
    qz::KeyValueStore& store() { return *store_; }
    qz::Reachability& network() { return network_; }
    qz::Haptics& haptics() { return haptics_; }
    qz::AnalyticsService& analytics() { return *analytics_; }
    const AppOptions& options() const { return options_; }

    static constexpr float kHeadlessFrame = 1.0f / 60.0f; // virtual frame time, s

private:
    App(const AppOptions& options, std::unique_ptr<qz::KeyValueStore> store,
        std::unique_ptr<qz::AnalyticsService> analytics);

    AppOptions options_;
    // Declared first so it goes last: components may still write on teardown.
    std::unique_ptr<qz::KeyValueStore> store_;
    qz::Reachability network_;
    qz::Haptics haptics_;
    qz::SystemScreens screens_;
    std::unique_ptr<qz::AnalyticsService> analytics_;
    std::unique_ptr<qz::Engine> engine_;
    // The engine's platform pieces, in frame-phase order; they go before the engine does.
    std::unique_ptr<qz::PhysicsWorld> physics_;
    std::unique_ptr<qz::AudioSystem> audio_;
    std::unique_ptr<qz::TweenSystem> tweens_;
    std::unique_ptr<qz::AnimatorSystem> animators_;
};
