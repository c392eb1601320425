#pragma once
// Keep-alive marker: its scene object survives every scene change for the rest of the run.

#include "platform/runtime/Engine.h"

class DontDestroy : public qz::Component {
public:
    void OnCreate() override { engine().DontDestroyOnLoad(gameObject()); }
};
