/*
 * Template trees are copied and the copies checked for being complete and independent: fields,
 * flags, hierarchy, references and physics bodies. Templates come either from Prefab::Build, whose
 * callback fills a tree that stays inactive, or from an ordinary object passed to the free
 * Instantiate. In both cases the template must remain usable and unchanged after copying.
 * References inside the tree have to lead to the copy's own objects, and hooks must not run before
 * that is done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefab.h"

using namespace qz;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component with plain fields, references into and out of its tree, and a journal of hooks.
struct Part : Component {
    int count = 0;
    std::string label;
    std::vector<float> weights;
    Ref<GameObject> sibling; // into the tree
    Ref<Part> partner;       // into the tree, as a component
    Ref<GameObject> outside; // out of the tree
    std::vector<std::string>* journal = nullptr;
    // Records the partner's path as seen at the moment of the hook, so the journal shows whether
    // references already pointed into the copy by then.
    void OnCreate() override {
        if (journal)
            journal->push_back(gameObject().name + " created, partner " +
                               (partner ? partner->gameObject().Path() : "none"));
    }
};

// Two fields where one had been: a field added later is copied with no change elsewhere.
struct GrownPart : Part {
    double added = 0;
};

// Each test gets a new fixture, and with it an engine of its own.
struct Prefabs : ::testing::Test {
    Prefabs() { Log::SetEcho(false); }
    Engine engine;
};

} // namespace

TEST_F(Prefabs, ACopyHasEveryObjectComponentAndFieldWithItsReferencesInTheCopy) {
    GameObject& elsewhere = engine.CreateObject("elsewhere");
    std::vector<std::string> journal;
    Prefab prefab = Prefab::Build(engine, "card", [&](GameObject& root) {
        root.tag = "Card";
        root.transform.localPosition = {1, 2, 3};
        GameObject& face = engine.CreateObject("face", &root);
        GameObject& back = engine.CreateObject("back", &root);
        // This flag and the disabled component below are set on purpose away from the default, so
        // that losing either in the copy would show.
        back.SetActive(false);
        auto& a = face.AddComponent<GrownPart>();
        a.count = 7;
        a.label = "seven";
        a.weights = {0.5f, 2.0f};
        a.added = 4.25;
        a.sibling = back.SelfRef();
        a.outside = elsewhere.SelfRef();
        // The pointer is copied like any plain field, so the copy writes to this same journal. The
        // part on back has none and stays silent.
        a.journal = &journal;
        auto& b = back.AddComponent<Part>();
        // References to each other make a cycle, so whichever part is copied first points at one
        // whose copy must be matched up as well.
        b.partner = a.SelfRef<Part>();
        b.SetEnabled(false);
        a.partner = b.SelfRef<Part>();
    });
    ASSERT_NE(prefab.root(), nullptr);
    EXPECT_TRUE(journal.empty()); // the template waits inactive

    GameObject& table = engine.CreateObject("table");
    GameObject& copy = prefab.Instantiate(&table);
    // The copy's root takes the template's name with "(Clone)" added; the children keep their
    // names.
    EXPECT_EQ(copy.Path(), "table/card(Clone)");
    EXPECT_EQ(copy.tag, "Card");
    EXPECT_EQ(copy.transform.localPosition, glm::vec3(1, 2, 3));
    EXPECT_TRUE(copy.activeInHierarchy());
    ASSERT_EQ(copy.children().size(), 2u);
    GameObject& face = *copy.children()[0];
    GameObject& back = *copy.children()[1];
    EXPECT_EQ(face.name, "face");
    EXPECT_FALSE(back.activeSelf());

    auto* a = face.GetComponent<GrownPart>();
    auto* b = back.GetComponent<Part>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count, 7);
    EXPECT_EQ(a->label, "seven");
    EXPECT_EQ(a->weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(a->added, 4.25);
    EXPECT_FALSE(b->enabled());
    // References into the template's tree point into the copy; one outside it is kept.
    EXPECT_EQ(a->sibling.get(), &back);
    EXPECT_EQ(a->partner.get(), b);
    EXPECT_EQ(b->partner.get(), static_cast<Part*>(a));
    EXPECT_EQ(a->outside.get(), &elsewhere);
    // OnCreate ran once the copy was whole, its references already remapped.
    EXPECT_EQ(journal, (std::vector<std::string>{"face created, partner table/card(Clone)/back"}));

    // The template is untouched, and a second copy is a tree of its own.
    auto* original = prefab.root()->children()[0]->GetComponent<GrownPart>();
    // Copying must not redirect the template's own references, or the next copy would be made from
    // a damaged source.
    EXPECT_EQ(original->sibling.get(), prefab.root()->children()[1]);
    GameObject& second = prefab.Instantiate(nullptr);
    // The second copy refers to its own back, neither to the template's nor to the first copy's.
    EXPECT_EQ(second.children()[0]->GetComponent<Part>()->sibling.get(), second.children()[1]);
}

TEST_F(Prefabs, APhysicsCopyGetsItsOwnBodyWithTheTemplatesSettings) {
    PhysicsWorld world(engine);
    world.SetGravity({0, -10});
    GameObject& shelf = engine.CreateObject("shelf");
    // Only the shelf is switched off. The crate's own flag stays on, so it is inactive just
    // through its parent, and copies made without a parent become active.
    shelf.SetActive(false);
    GameObject& templ = engine.CreateObject("crate", &shelf);
    auto& body = templ.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.5f;
    body.linearDamping = 3.0f;
    auto& box = templ.AddComponent<BoxCollider2D>();
    box.size = {0.4f, 0.2f};
    box.friction = 0.9f;

    GameObject& first = Instantiate(templ, nullptr);
    GameObject& second = Instantiate(templ, nullptr);
    // The copies are looked for in the physics world only after a frame has run.
    engine.RunFrame(kFrame, false);
    for (GameObject* copy : {&first, &second}) {
        auto* b = copy->GetComponent<Rigidbody2D>();
        auto* c = copy->GetComponent<BoxCollider2D>();
        ASSERT_TRUE(b && c);
        EXPECT_TRUE(b->inWorld());
        EXPECT_TRUE(c->inWorld());
        EXPECT_EQ(b->gravityScale, 0.5f);
        EXPECT_EQ(b->linearDamping, 3.0f);
        EXPECT_EQ(c->size, glm::vec2(0.4f, 0.2f));
        EXPECT_EQ(c->friction, 0.9f);
    }
    EXPECT_FALSE(body.inWorld()); // the template stays out of the world
    // Only the first copy is pushed sideways and gravity has no x part, so any x velocity on the
    // second would mean the two share a body. Damping slows the first but leaves it above zero.
    first.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
    engine.RunFrame(kFrame, false);
    EXPECT_GT(first.GetComponent<Rigidbody2D>()->velocity().x, 0.0f);
    EXPECT_EQ(second.GetComponent<Rigidbody2D>()->velocity().x, 0.0f);
}

TEST_F(Prefabs, AComponentThatCannotBeCopiedIsLeftOutWithAnError) {
    GameObject& templ = engine.CreateObject("speaker");
    templ.AddComponent<AudioSource>();
    // Added after the component that cannot be copied, so finding it on the copy shows that the
    // rest of the object is still carried over.
    templ.AddComponent<Part>().count = 2;
    GameObject& copy = Instantiate(templ, nullptr);
    EXPECT_EQ(copy.GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(copy.GetComponent<Part>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Part>()->count, 2);
    EXPECT_TRUE(Log::Contains(LogKind::Error, "cannot be copied"));
}
