#include "ads/AOAManager.h"

#include "platform/runtime/Log.h"

void AOAManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

bool AOAManager::IsAdAvailable() const {
    return false;
}

void AOAManager::ShowAdIfAvailable() {
    // No app-open ad is ever loaded yet, so there is never one to show.
    if (!IsAdAvailable() || isShowingAd) qz::Log::Info("app-open ad: none ready, nothing shown");
}
