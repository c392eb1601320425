#include "ads/AOAManager.h"

#include "platform/runtime/Log.h"

void AOAManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

bool AOAManager::IsAdAvailable() const { return false; }

void AOAManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) {
        qz::Log::Info("app-open ad: none ready, nothing shown");
        return;
    }
}
