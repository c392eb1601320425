#pragma once
// The app-open ad of the secondary network. No app-open ad can be loaded yet, so an offer at
// the boot shows nothing and the boot goes on at once.

#include "core/SingletonComponent.h"

class AOAManager : public SingletonComponent<AOAManager> {
public:
    void OnCreate() override;

    // Shows the held app-open ad when one can be shown; pauses game time while it is on screen.
    void ShowAdIfAvailable();
    // An ad is held and the network says it can be shown.
    bool IsAdAvailable() const;

    bool isShowingAd = false; // an ad is on screen, or closed less than 3 s of game time ago
};
