#pragma once
// A topping ball in the cup. It counts itself as drunk when it first reaches the "Finish" area
// above the top edge of the screen; the ball stays in the scene (the next empty cup clears it),
// unless it was counted while the cup is already empty: then it goes at once.

#include <cstdint>

#include "platform/runtime/Engine.h"

class topping : public qz::Component {
public:
    void OnTriggerBegin(qz::Collider& other) override;

    static constexpr const char* tagFinish = "Finish";
    // The "Finish" area's contact category; a drunk ball stops meeting it.
    static constexpr uint16_t kFinishContact = 4;

    // Already counted as drunk. A ball that falls back into the cup and leaves it again is not
    // counted a second time, so the topping count never drops below the balls not yet drunk.
    bool drunk = false;
};
