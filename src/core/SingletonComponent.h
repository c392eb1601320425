#pragma once
// Base of the service managers: the first instance publishes itself in `ins`; a later one removes
// its whole scene object. Surviving scene changes is up to the derived class (or DontDestroy).

#include "platform/runtime/Engine.h"

template <class T> class SingletonComponent : public qz::Component {
public:
    static qz::Ref<T> ins;

    void OnCreate() override {
        if (!ins || ins->gameObject().destroyed()) {
            ins = SelfRef<T>();
            return;
        }
        engine().Destroy(gameObject());
    }

protected:
    // True when this component is the published instance (a derived OnCreate checks it after
    // calling the base).
    bool IsInstance() const { return ins.get() == static_cast<const T*>(this); }
};

template <class T> qz::Ref<T> SingletonComponent<T>::ins;
