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

    ordered_json log = ordered_json::array();
    for (const qz::LogLine& l : qz::Log::Lines())
        log.push_back(std::string(qz::Log::KindName(l.kind)) + ": " + l.text);
    out["log"] = std::move(log);
    return out;
}
