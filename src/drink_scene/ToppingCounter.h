#pragma once
// The toppings step's counter: "n/17", the toppings added to the drink being built so far.

#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

class ToppingCounter : public qz::Component {
public:
    void OnFrame() override;

    qz::Ref<qz::Label> text;

private:
    int shown_ = -1;
};
