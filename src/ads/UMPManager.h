#pragma once
// Holds the callbacks of a consent step. The consent step itself is run by the app-open ad
// manager; nothing hands callbacks here, so nothing runs them.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

class UMPManager : public qz::Component {
public:
    // Registers as `Instance` and survives scene changes.
    void OnCreate() override;

    // Stores the three callbacks, replacing any stored before.
    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                 std::function<void()> resumeFunc);

    bool _isDebug = false;                   // not read
    std::vector<std::string> _testDeviceIds; // not read
    static qz::Ref<UMPManager> Instance;
    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;

private:
    void Init() {}
    // Run the stored pause or resume callback, when one is stored.
    void PauseGame();
    void ResumeGame();
};
