/*
 * Checks that the references a scene's setup promises to fill are reported when they stay empty,
 * first by the scene start and then at the moment of use through SetActive. The setup callback
 * fills a Panel and hands its fields to Promise; the engine then lists the empty ones, which the
 * tests read back together with the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/Wiring.h"

using namespace qz;

namespace {

struct Panel : Component {
    Ref<GameObject> shown;
    Ref<GameObject> hidden;
    std::vector<Ref<GameObject>> rows;
};

struct Wiring : ::testing::Test {
    Wiring() { Log::SetEcho(false); }
    Engine engine;
};

} // namespace

TEST_F(Wiring, APromisedFieldLeftEmptyByTheSetupIsAnErrorNamingClassAndField) {
    engine.RegisterScene("Shop", 0, [](Engine& e) {
        GameObject& root = e.CreateObject("panel");
        auto& panel = root.AddComponent<Panel>();
        panel.shown = e.CreateObject("shown", &root).SelfRef();
        panel.rows = {panel.shown, Ref<GameObject>()}; // one row missing
        Promise(panel, "shown", panel.shown);
        Promise(panel, "hidden", panel.hidden);
        // One empty element is enough for the list to be reported, under the field's name and
        // without an index.
        Promise(panel, "rows", panel.rows);
    });
    engine.StartScene("Shop");
    const std::vector<std::string> expected = {"(anonymous namespace)::Panel.hidden",
                                               "(anonymous namespace)::Panel.rows"};
    EXPECT_EQ(engine.unwiredFields(), expected);
    EXPECT_TRUE(
        Log::Contains(LogKind::Error, "scene \"Shop\": (anonymous namespace)::Panel.hidden is not wired"));

    // The next scene's check starts over.
    engine.RegisterScene("Empty", 1, [](Engine&) {});
    engine.LoadScene("Empty");
    engine.RunFrame(1.0f / 60.0f, false);
    EXPECT_TRUE(engine.unwiredFields().empty());
}

TEST_F(Wiring, SetActiveShowsThroughAReferenceAndNamesAnEmptyOne) {
    GameObject& object = engine.CreateObject("badge");
    EXPECT_TRUE(SetActive(object.SelfRef(), false, "badge"));
    EXPECT_FALSE(object.activeSelf());
    // An empty reference gives false, and the label passed in is what the warning names.
    EXPECT_FALSE(SetActive(Ref<GameObject>(), true, "tutStep3"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "tutStep3 is not wired"));
}
