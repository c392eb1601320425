#pragma once
// Runs the boot behind the loading bar, carries the player's choice from the menu to the drink
// scene, loads the drink scene on request and shows the no-connection notice in every scene.

#include "core/GameState.h"
#include "platform/runtime/Engine.h"

class GameManager : public qz::Component {
public:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;

    static void ChangeState(GameState state);
    static bool IsState(GameState state);
    void loadSceneGame();
    // Waits one frame, then loads the drink scene.
    qz::Routine LoadSplash();
    void OpenLoadingAds(bool isOpen);
    // The no-connection notice's button: opens the system's Wi-Fi settings.
    void btn_okWifi();

    static qz::Ref<GameManager> ins;
    static constexpr const char* gameScene = "Game";
    static constexpr const char* mainScene = "Main";
    static constexpr const char* Open = "open";
    static constexpr const char* Close = "close";

    // Game-flow fields, set by the menu and read by the drink scene.
    qz::Ref<qz::GameObject> banner;    // shown once at the end of the boot
    bool isOpeningSlotMachine = false; // the drink scene's gravity ignores the tilt
private:
    float turnTime = 0.02f; // the boot's time unit, s
public:
    qz::Ref<qz::GameObject> checkInternet;  // the no-connection notice
    qz::Ref<qz::GameObject> noSettingsLine; // its line saying no network settings can be opened
    int indexMilk = 0;
    ModeGame modeGame = ModeGame::defaultMode;
    bool isLoadDIY = false;
    int diyIndexToLoad = 0;
    bool exitFromDIY = false;
    qz::Ref<qz::GameObject> loadingAds;

private:
    static GameState gameState;

    qz::Routine ie_LoadGame();
};
