#include "app/App.h"

#include "platform/device/Device.h"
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
    return std::unique_ptr<App>(new App(options, std::move(store), std::move(analytics)));
}

App::App(const AppOptions& options, std::unique_ptr<qz::KeyValueStore> store,
         std::unique_ptr<qz::AnalyticsService> analytics)
    : options_(options), store_(std::move(store)), analytics_(std::move(analytics)) {
    engine_ = std::make_unique<qz::Engine>();
    physics_ = std::make_unique<qz::PhysicsWorld>(*engine_);
    audio_ = std::make_unique<qz::AudioSystem>(*engine_);
    tweens_ = std::make_unique<qz::TweenSystem>(*engine_);
    animators_ = std::make_unique<qz::AnimatorSystem>(*engine_);
    if (options_.clock) qz::WallClock::Set(*options_.clock);
    else qz::WallClock::UseSystem();
    if (options_.offline) network_.SetOverride(false);

    qz::Prefs::Use(store_.get());
    qz::Device::Use({&network_, &haptics_, &screens_});
    qz::Services::Use({analytics_.get()});
    RegisterScenes(*engine_);
}

App::~App() {
    engine_->DestroyAll();
    animators_.reset();
    tweens_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    qz::Prefs::Use(nullptr);
    qz::Device::Use({});
    qz::Services::Use({});
}

void App::Start() { engine_->StartScene("Loading"); }

void App::Frame(float dt) { engine_->RunFrame(dt, options_.window); }

bool App::Screenshot(const std::string& path) {
    qz::Log::Warning("screenshot \"{}\": no renderer in this build", path);
    return false;
}

glm::vec2 App::Gravity() const { return physics_->gravity(); }
