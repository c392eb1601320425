#include "app/App.h"

#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/Services.h"
#include "platform/storage/Prefs.h"
#include "scenes/Scenes.h"

std::unique_ptr<App> App::Create(const AppOptions& options, std::string* error) {
    std::string why;
    std::unique_ptr<qz::KeyValueStore> store = qz::KeyValueStore::Open(options.dataDir, &why);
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
        renderer_ = qz::Renderer::OpenWindow(window);
        if (!renderer_) return;
        windowEvents_ = std::make_unique<qz::WindowEvents>(e, *renderer_);
    } else {
        scriptPointer_ = std::make_unique<qz::ScriptPointer>();
        e.AddSystem(scriptPointer_.get());
    }
    accelerometers_ = std::make_unique<qz::AccelerometerSystem>(e);
    e.AddSystem(accelerometers_.get());
    accelerometers_->Choose(options_.window);
    if (windowEvents_)
        windowEvents_->AddKeyListener([this](const SDL_KeyboardEvent& key) { accelerometers_->OnKey(key); });
    ui_ = std::make_unique<qz::UiSystem>(e);
    physics_ = std::make_unique<qz::PhysicsWorld>(e);
    e.AddSystem(physics_.get());
    audio_ = std::make_unique<qz::AudioSystem>(*engine_);
    tweens_ = std::make_unique<qz::TweenSystem>(*engine_);
    animators_ = std::make_unique<qz::AnimatorSystem>(*engine_);
    if (renderer_) render_ = std::make_unique<qz::RenderSystem>(e, *renderer_);
    if (options_.clock)
        qz::WallClock::Set(*options_.clock);
    else
        qz::WallClock::UseSystem();
    if (options_.offline) network_.SetOverride(false);

    qz::Prefs::Use(store_.get());
    adUnits_ = qz::LoadAdUnitSettings(options_.dataDir + "/" + qz::AdUnitSettings::kFileName);
    mediation_ = std::make_unique<qz::LocalMediation>(*engine_, qz::LocalMediationSettings{},
                                                      [this] { return network_.IsReachable(); });
    SetUpAnalytics();
    e.AddSystem(notifications_.get());
    if (options_.desktopNotifications) {
        desktop_ = std::make_unique<qz::DesktopNotifier>(e, "Quenzy");
        notifications_->UseDesktop(desktop_.get());
    }
    qz::Device::Use({&network_, &haptics_, &screens_, notifications_.get()});
    qz::Services::Use({analytics_.get(), mediation_.get(), &adUnits_, remoteConfig_.get(), crashes_.get()});
    RegisterScenes(*engine_);
}

void App::SetUpAnalytics() {
    qz::Engine& e = *engine_;
    crashes_ = std::make_unique<qz::CrashReporter>(options_.dataDir);
    qz::AnalyticsSettings settings =
        qz::LoadAnalyticsSettings(options_.dataDir + "/" + qz::AnalyticsSettings::kFileName);
    serviceAnswers_ = std::make_unique<qz::ServiceAnswers>(e);
    analytics_->SetSettings(settings);
    analytics_->UseAnswers(serviceAnswers_.get());
    analytics_->UseCrashReporter(crashes_.get());
    e.AddSystem(analytics_.get());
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
    desktop_.reset();
    remoteConfig_.reset();
    serviceAnswers_.reset();
    engine_->RemoveSystem(analytics_.get());
    engine_->RemoveSystem(notifications_.get());
    mediation_.reset();
    animators_.reset();
    tweens_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    qz::Prefs::Use(nullptr);
    qz::Device::Use({});
    qz::Services::Use({});
}

void App::Start() {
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

void App::SetPointerHeld(bool held) {
    if (scriptPointer_) scriptPointer_->Set(held, qz::Input::Get().pointer.position);
}

glm::vec2 App::Gravity() const {
    return physics_->gravity();
}
