#pragma once
// Keep-alive marker: its scene object survives every scene change for the rest of the run,
// from the moment it is added, also on an object that is created hidden.

#include "platform/runtime/Engine.h"

class DontDestroy : public qz::Component {
public:
    void OnAttach() override { engine().DontDestroyOnLoad(gameObject()); }
};
