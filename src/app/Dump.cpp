#include "app/Dump.h"

#include "app/App.h"
#include "platform/runtime/Log.h"

using qz::ordered_json;

namespace {

ordered_json Vec3(const glm::vec3& v) {
    return ordered_json::array({v.x, v.y, v.z});
}

ordered_json DumpObject(const qz::GameObject& o) {
    ordered_json j = ordered_json::object();
    j["path"] = o.Path();
    j["active"] = o.activeInHierarchy();
    j["position"] = Vec3(o.transform.localPosition);
    for (const auto& c : o.components())
        c->Describe(j);
    return j;
}

// Integers and text as themselves; what another writer left there as a real, NULL or a blob
// (its bytes in hex).
ordered_json StoredValue(const qz::StoreValue& value) {
    using Kind = qz::StoreValue::Kind;
    switch (value.kind) {
    case Kind::Int:
        return value.integer;
    case Kind::String:
        return value.text;
    case Kind::Real:
        return value.real;
    case Kind::Null:
        return nullptr;
    case Kind::Blob:
        break;
    }
    std::string hex = "blob:";
    for (unsigned char c : value.text)
        hex += fmt::format("{:02x}", c);
    return hex;
}

} // namespace

ordered_json DumpRun(App& app) {
    qz::Engine& e = app.engine();
    ordered_json out = ordered_json::object();
    out["scene"] = e.ActiveSceneName();

    ordered_json world = ordered_json::object();
    world["time"] = e.time.time;
    world["time_scale"] = e.time.timeScale;
    glm::vec2 g = app.Gravity();
    world["gravity"] = ordered_json::array({g.x, g.y});
    out["world"] = std::move(world);

    ordered_json objects = ordered_json::array();
    for (const qz::GameObject* o : e.AllObjects())
        objects.push_back(DumpObject(*o));
    out["objects"] = std::move(objects);

    ordered_json store = ordered_json::object();
    for (const auto& [key, value] : app.store().All())
        store[key] = StoredValue(value);
    out["store"] = std::move(store);

    // What the game asked of the haptics service, in order.
    ordered_json haptics = ordered_json::array();
    for (const qz::HapticCall& c : app.haptics().Calls()) {
        if (c.kind == qz::HapticCallKind::Haptic)
            haptics.push_back(qz::HapticTypeName(c.type));
        else
            haptics.push_back(c.kind == qz::HapticCallKind::DefaultVibration ? "default_vibration"
                                                                             : "device_vibration");
    }
    out["haptics"] = std::move(haptics);

    // The set-up's lines apart: they differ from machine to machine and between a window and a
    // headless run, while the play's lines are the same wherever it is replayed.
    ordered_json setup = ordered_json::array(), log = ordered_json::array();
    const std::vector<qz::LogLine>& lines = qz::Log::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        (i < app.setupLogLines() ? setup : log)
            .push_back(std::string(qz::Log::KindName(lines[i].kind)) + ": " + lines[i].text);
    out["setup"] = std::move(setup);
    out["log"] = std::move(log);
    return out;
}
