#include "platform/input/AccelerometerSystem.h"

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"

namespace qz {

const char* AccelerometerSourceName(AccelerometerSource source) {
    switch (source) {
    case AccelerometerSource::Sensor:
        return "sensor";
    case AccelerometerSource::KeyboardTilt:
        return "keyboard tilt";
    case AccelerometerSource::Script:
        return "script";
    }
    return "?";
}

AccelerometerSource AccelerometerSystem::Choose(bool windowed) {
    return Use(windowed ? AccelerometerSource::Sensor : AccelerometerSource::Script);
}

AccelerometerSource AccelerometerSystem::Use(AccelerometerSource source) {
    if (source == AccelerometerSource::Sensor && !sensor_.Open()) {
        Log::Info("accelerometer: the keyboard tilts the phone (H shows the keys)");
        source = AccelerometerSource::KeyboardTilt;
    }
    if (source != AccelerometerSource::Sensor) sensor_.Close();
    source_ = source;
    return source_;
}

void AccelerometerSystem::OnKey(const SDL_KeyboardEvent& event) {
    if (source_ == AccelerometerSource::KeyboardTilt) keyboard_.OnKey(event);
}

void AccelerometerSystem::PollEvents() {
    const float dt = engine_.time.unscaledDeltaTime;
    AccelerometerBackend* backend = &script_;
    if (source_ == AccelerometerSource::Sensor)
        backend = &sensor_;
    else if (source_ == AccelerometerSource::KeyboardTilt)
        backend = &keyboard_;
    Input::Get().acceleration = backend->Read(dt);
}

} // namespace qz
