#include "core/GameManager.h"

#include <exception>

#include "ads/AOAManager.h"
#include "core/Constant.h"
#include "core/DataManager.h"
#include "core/GameHelper.h"
#include "core/LoadingScreen.h"
#include "platform/device/Device.h"
#include "platform/device/Reachability.h"
#include "platform/device/SystemScreens.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Wiring.h"

qz::Ref<GameManager> GameManager::ins;
GameState GameManager::gameState = GameState::MainMenu;

void GameManager::OnCreate() {
    ins = SelfRef<GameManager>();
    engine().DontDestroyOnLoad(gameObject());
    gameState = GameState::MainMenu;
    if (banner) banner->SetActive(false);
}

void GameManager::OnFirstActive() {
    StartRoutine(ie_LoadGame());
}

void GameManager::OnPhysicsStep() {
    if (!checkInternet) return;
    bool offline = qz::Device::Network().Current() == qz::NetworkReachability::NotReachable;
    if (checkInternet->activeSelf() != offline) checkInternet->SetActive(offline);
}

void GameManager::ChangeState(GameState state) {
    gameState = state;
}

bool GameManager::IsState(GameState state) {
    return gameState == state;
}

void GameManager::loadSceneGame() {
    engine().HoldTapsUntilLoad(); // the load waits a frame; nothing else may act meanwhile
    StartRoutine(LoadSplash());
}

qz::Routine GameManager::LoadSplash() {
    co_await qz::NextFrame();
    qz::Engine::Current().LoadScene(Constant::SceneGame);
}

void GameManager::OpenLoadingAds(bool isOpen) {
    if (loadingAds) loadingAds->SetActive(isOpen);
}

void GameManager::btn_okWifi() {
    try {
        if (!qz::Device::Screens().OpenWifiSettings()) {
            qz::Log::Info("Wi-Fi settings: no network-settings screen to open");
            qz::SetActive(noSettingsLine, true, "noSettingsLine");
        }
    } catch (const std::exception& e) {
        qz::Log::Exception(std::string("Wi-Fi settings: ") + e.what());
    }
}

qz::Routine GameManager::ie_LoadGame() {
    DataManager::ins->LoadData();
    LoadingScreen::ins->SetPercent(0.35f, turnTime * 100);
    co_await qz::WaitSeconds(turnTime * 100);

    LoadingScreen::ins->SetPercent(0.85f, turnTime * 200);
    co_await qz::WaitSeconds(turnTime * 200);

    // While an app-open ad is on screen game time stands still, holding the bar and the waits.
    if (AOAManager::ins) AOAManager::ins->ShowAdIfAvailable();
    LoadingScreen::ins->SetPercent(1.0f, turnTime * 50);
    co_await qz::WaitSeconds(turnTime * 10);

    PlayerData& data = *DataManager::ins->playerData;
    int day = GameHelper::GetDayNow();
    if (data.isNew) {
        data.isNew = false;
        data.timeInstallforFirebase = day;
    }
    if (day > data.timeLastOpen) GameHelper::CountOneMore(data.daysPlayed, "daysPlayed");
    data.timeLastOpen = day;
    DataManager::ins->SaveData();
    engine().LoadSceneAsync(1);
    co_await qz::WaitSeconds(0.5f);

    if (banner) banner->SetActive(true);
}
