#pragma once
// The first drink on a record teaches how to drink: once the cup is full, a hint with a phone
// rocking side to side says "Tilt to sip" until the player sips (or for a few seconds); it steps
// aside while a panel is open. That it was seen is kept under its own store key, apart from the
// player record, so it shows once per record, never in the build mode, nor over a saved drink of
// the player's own (that has its own hint).

#include "drink_scene/WaterPivot.h"
#include "platform/runtime/Component.h"

class TiltHint : public qz::Component {
public:
    void OnFirstActive() override;
    void OnFrame() override;

    qz::Ref<qz::GameObject> hint; // the hint, hidden until it shows
    qz::Ref<WaterPivot> waterPivot;

    static constexpr const char* kSeenKey = "tilt_hint_seen";
    static constexpr float kLongest = 8.0f; // s on screen when the player does not sip

private:
    enum class State { Waiting, Showing, Done };
    State state_ = State::Done;
    float shown_ = 0.0f;
};
