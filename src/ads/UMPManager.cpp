/*
 * Keeps three callbacks on a component that outlives its scene; pause and resume are tested before
 * the call because running an empty std::function throws std::bad_function_call.
 */
#include "ads/UMPManager.h"

qz::Ref<UMPManager> UMPManager::Instance;

void UMPManager::OnCreate() {
    Instance = SelfRef<UMPManager>();
    engine().DontDestroyOnLoad(gameObject());
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}
