#include "app/App.h"

#include <cstdlib>
#include <filesystem>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/media/MachineCameras.h"
#include "platform/media/SyntheticCameras.h"
#ifdef __EMSCRIPTEN__
#include "platform/device/WebNotifier.h"
#include "platform/device/WebPermissions.h"
#else
#include "platform/device/DesktopNotifier.h"
#endif
#include "platform/render/Pictures.h"
#include "platform/runtime/DataPaths.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/Services.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Fonts.h"
#include "scenes/Scenes.h"

std::unique_ptr<App> App::Create(const AppOptions& options, std::string* error) {
    std::string why;
    std::unique_ptr<qz::KeyValueStore> store = qz::KeyValueStore::Open(options.dataDir, kName, &why);
    if (!store) {
        if (error) *error = "cannot use the data folder \"" + options.dataDir + "\": " + why;
        return nullptr;
    }
    std::unique_ptr<qz::AnalyticsService> analytics = qz::AnalyticsService::Open(store->Db(), &why);
    if (!analytics) {
        if (error) *error = "cannot keep analytics events in \"" + store->Path() + "\": " + why;
        return nullptr;
    }
    std::unique_ptr<qz::LocalNotifications> notifications = qz::LocalNotifications::Open(store->Db(), &why);
    if (!notifications) {
        if (error) *error = "cannot keep notifications in \"" + store->Path() + "\": " + why;
        return nullptr;
    }
    // The pictures, sounds and fonts the game ships with, found from the program's own folder.
    const qz::DataPaths paths = qz::FindDataPaths(kName);
    if (!paths.assets.empty() && paths.assets != qz::Pictures::AssetDir())
        qz::Pictures::SetAssetDir(paths.assets);
    if (!paths.fonts.empty() && paths.fonts != qz::Fonts::FontDir()) qz::Fonts::SetFontDir(paths.fonts);
    qz::Log::Info("game files: pictures and sounds from \"{}\", fonts from \"{}\"", qz::Pictures::AssetDir(),
                  qz::Fonts::FontDir());
    std::unique_ptr<App> app(
        new App(options, std::move(store), std::move(analytics), std::move(notifications)));
    if (options.window && !app->renderer_) {
        if (error) *error = "cannot open the game's window";
        return nullptr;
    }
    if (!app->remoteConfig_) {
        if (error) *error = "cannot keep remote settings in \"" + app->store_->Path() + "\"";
        return nullptr;
    }
    return app;
}

App::App(const AppOptions& options, std::unique_ptr<qz::KeyValueStore> store,
         std::unique_ptr<qz::AnalyticsService> analytics,
         std::unique_ptr<qz::LocalNotifications> notifications)
    : options_(options), store_(std::move(store)), analytics_(std::move(analytics)),
      notifications_(std::move(notifications)) {
    // A headless run makes no sound; the same audio code runs on SDL's silent driver.
    if (!options_.window) setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine_ = std::make_unique<qz::Engine>();
    qz::Engine& e = *engine_;
    if (options_.window) {
        qz::WindowOptions window;
        window.vsync = options_.vsync;
        window.title = kTitle;
        renderer_ = qz::Renderer::OpenWindow(window);
        if (!renderer_) return;
        windowEvents_ = std::make_unique<qz::WindowEvents>(e, *renderer_);
        windowEvents_->screenshotPrefix = kName;
    } else {
        scriptPointer_ = std::make_unique<qz::ScriptPointer>();
        e.AddSystem(scriptPointer_.get(), qz::SystemOrder::ScriptPointer);
    }
    accelerometers_ = std::make_unique<qz::AccelerometerSystem>(e);
    e.AddSystem(accelerometers_.get(), qz::SystemOrder::Accelerometer);
    if (!options_.iioRoot.empty()) accelerometers_->iio().root = options_.iioRoot;
    accelerometers_->Choose(options_.window && !options_.scripted);
    if (windowEvents_)
        windowEvents_->AddKeyListener([this](const SDL_KeyboardEvent& key) { accelerometers_->OnKey(key); });
    ui_ = std::make_unique<qz::UiSystem>(e);
    physics_ = std::make_unique<qz::PhysicsWorld>(e);
    e.AddSystem(physics_.get(), qz::SystemOrder::Physics);
    // A window shows its first frame before the sound device is opened; a recorded play opens it
    // at once, as its headless replay does, so the two logs agree line for line.
    const bool soundAfterFirstFrame = options_.window && !options_.recording;
    audio_ = std::make_unique<qz::AudioSystem>(*engine_, qz::Pictures::AssetDir(),
                                               soundAfterFirstFrame ? qz::AudioStart::AfterFirstFrame
                                                                    : qz::AudioStart::Now);
    tweens_ = std::make_unique<qz::TweenSystem>(*engine_);
    animators_ = std::make_unique<qz::AnimatorSystem>(*engine_);
    if (renderer_) render_ = std::make_unique<qz::RenderSystem>(e, *renderer_);
    if (options_.clock)
        qz::WallClock::Set(*options_.clock);
    else
        qz::WallClock::UseSystem();
    if (options_.offline) network_.SetOverride(false);

    qz::Prefs::Use(store_.get());
    permissions_.SetPlayerGrants(!options_.refusePermissions);
#ifdef __EMSCRIPTEN__
    // The browser asks the player itself.
    permissionPrompts_ = std::make_unique<qz::WebPermissions>(e, permissions_);
#endif
    // A recorded play has the synthetic cameras of the headless replay: a real camera's pictures
    // cannot be replayed.
    if (options_.window && options_.cameras.empty() && !options_.recording)
        cameras_ = std::make_unique<qz::Cameras>(qz::OpenMachineCameras());
    else if (!UseSyntheticCameras(options_.cameras.empty() ? "front,back" : options_.cameras))
        UseSyntheticCameras("none");
    qz::Media::Use(cameras_.get());
    adUnits_ = qz::LoadAdUnitSettings(options_.dataDir + "/" + qz::AdUnitSettings::kFileName);
    adSettings_ = qz::LoadLocalAdSettings(options_.dataDir + "/" + qz::LocalAdSettings::kFileName);
    if (!options_.ads.empty()) {
        std::vector<std::string> problems;
        qz::ApplyLocalAdSettings(options_.ads, adSettings_, problems);
        for (const std::string& p : problems)
            qz::Log::Warning("--ads: {}; kept the default", p);
    }
    // Ids follow the clock at the start, so a play started at the same time (a replay, a test)
    // makes the same ids.
    qz::SeedGuids(uint64_t(qz::WallClock::LocalSeconds()) ^ kGuidSeed);
    attribution_ = std::make_unique<qz::LocalAttribution>(store_->Db());
    auto reachable = [this] { return network_.IsReachable(); };
    mediation_ = std::make_unique<qz::LocalMediation>(*engine_, adSettings_, reachable);
    secondary_ = std::make_unique<qz::LocalSecondaryAds>(*engine_, adSettings_, reachable);
    consent_ = std::make_unique<qz::LocalConsent>(*engine_, adSettings_, *store_, reachable);
    qz::Services::Set services;
    services.analytics = analytics_.get();
    services.mediation = mediation_.get();
    services.adUnits = &adUnits_;
    services.attribution = attribution_.get();
    services.secondary = secondary_.get();
    services.consent = consent_.get();
    SetUpAnalytics();
    e.AddSystem(notifications_.get(), qz::SystemOrder::Notifications);
#ifdef __EMSCRIPTEN__
    notifier_ = std::make_unique<qz::WebNotifier>(e, [this] { notifications_->PollEvents(); });
#else
    if (options_.desktopNotifications) notifier_ = std::make_unique<qz::DesktopNotifier>(e, kTitle);
#endif
    if (notifier_) {
        // Icons are resources of the game's pictures, under "notify/".
        notifications_->UseNotifier(notifier_.get(), [](const std::string& resource) {
            std::string path = "notify/" + resource;
            std::error_code ec;
            return qz::Pictures::Exists(path)
                       ? std::filesystem::absolute(qz::Pictures::FileOf(path), ec).string()
                       : std::string();
        });
    }
    qz::Device::Use({&network_, &haptics_, &screens_, &permissions_, notifications_.get()});
    services.remoteConfig = remoteConfig_.get();
    services.crashes = crashes_.get();
    qz::Services::Use(services);
    RegisterScenes(*engine_);
}

void App::SetUpAnalytics() {
    qz::Engine& e = *engine_;
    crashes_ = std::make_unique<qz::CrashReporter>(options_.dataDir);
    qz::AnalyticsSettings settings =
        qz::LoadAnalyticsSettings(options_.dataDir + "/" + qz::AnalyticsSettings::kFileName);
    serviceAnswers_ = std::make_unique<qz::AnswerQueue>(e, qz::SystemOrder::ServiceAnswers);
    analytics_->SetSettings(settings);
    analytics_->UseAnswers(serviceAnswers_.get());
    analytics_->UseCrashReporter(crashes_.get());
    e.AddSystem(analytics_.get(), qz::SystemOrder::Analytics);
    remoteConfig_ = qz::RemoteConfig::Open(
        store_->Db(), *serviceAnswers_, [this] { return network_.IsReachable(); }, nullptr);
    if (!remoteConfig_) return;
    // The command line's server file, else the settings' (a relative one lies in the data folder).
    std::string server = options_.remoteConfigFile;
    if (server.empty() && !settings.remoteConfigFile.empty())
        server = settings.remoteConfigFile.front() == '/'
                     ? settings.remoteConfigFile
                     : options_.dataDir + "/" + settings.remoteConfigFile;
    remoteConfig_->SetServerFile(server);
}

App::~App() {
    engine_->DestroyAll();
    notifier_.reset();
    permissionPrompts_.reset();
    remoteConfig_.reset();
    serviceAnswers_.reset();
    engine_->RemoveSystem(analytics_.get());
    engine_->RemoveSystem(notifications_.get());
    consent_.reset();
    secondary_.reset();
    mediation_.reset();
    animators_.reset();
    tweens_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    qz::Prefs::Use(nullptr);
    qz::Device::Use({});
    qz::Media::Use(nullptr);
    qz::Services::Use({});
}

void App::Start() {
    setupLogLines_ = qz::Log::Lines().size();
    // What fell due while the game was closed, before the game replaces its schedule.
    notifications_->TakeMissed(qz::WallClock::LocalSeconds());
    analytics_->BeginRun();
    engine_->StartScene("Loading");
}

void App::Frame(float dt) {
    engine_->RunFrame(dt, options_.window);
}

bool App::Screenshot(const std::string& path) {
    if (!render_) {
        // Headless runs draw only when asked, so the software renderer comes with the first shot.
        renderer_ = qz::Renderer::CreateHeadless();
        if (!renderer_) return false;
        render_ = std::make_unique<qz::RenderSystem>(*engine_, *renderer_);
    }
    return render_->Screenshot(path);
}

bool App::SetPointerHeld(bool held) {
    if (!scriptPointer_) return false;
    scriptPointer_->Set(held, scriptPointer_->position());
    return true;
}

bool App::MovePointer(glm::vec2 position) {
    if (!scriptPointer_) return false;
    scriptPointer_->Move(position);
    return true;
}

glm::vec2 App::Gravity() const {
    return physics_->gravity();
}

bool App::UseSyntheticCameras(const std::string& list) {
    std::optional<std::vector<qz::CameraDevice>> devices = qz::SyntheticCameras::ParseList(list);
    if (!devices) {
        qz::Log::Error("cameras \"{}\": not a list of front and back", list);
        return false;
    }
    qz::Engine* engine = engine_.get();
    auto backend = std::make_unique<qz::SyntheticCameras>(*devices, [engine] { return engine->time.time; });
    if (cameras_)
        cameras_->UseBackend(std::move(backend));
    else
        cameras_ = std::make_unique<qz::Cameras>(std::move(backend));
    return true;
}
