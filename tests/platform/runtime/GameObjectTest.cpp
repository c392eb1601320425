// What a scene object keeps between calls (its world matrix, what GetComponent found) must never
// be seen stale: every change shows in the next answer.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.h"

using namespace qz;

namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Other : Component {};

// The world matrix as a fresh product of the local matrices up the chain.
glm::mat4 Fresh(const GameObject& o) {
    glm::mat4 m = o.transform.LocalMatrix();
    for (const GameObject* p = o.parent(); p; p = p->parent())
        m = p->transform.LocalMatrix() * m;
    return m;
}

// The local rotations up the chain composed afresh, each parent's on the left.
glm::quat FreshRotation(const GameObject& o) {
    glm::quat q = o.transform.localRotation;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        q = p->transform.localRotation * q;
    return q;
}

void ExpectFresh(const GameObject& o, const std::string& what) {
    const glm::mat4 kept = o.LocalToWorld();
    const glm::mat4 fresh = Fresh(o);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(kept[col][row], fresh[col][row], 1e-5f) << what << " [" << col << "][" << row << "]";
}

} // namespace

TEST(GameObjectWorldMatrix, EveryChangeUpTheChainShowsAtOnce) {
    Engine e;
    GameObject& top = e.CreateObject("top");
    GameObject& mid = e.CreateObject("mid", &top);
    GameObject& leaf = e.CreateObject("leaf", &mid);
    GameObject& elsewhere = e.CreateObject("elsewhere");
    elsewhere.transform.localPosition = {-4.0f, 1.0f, 0.0f};
    leaf.transform.localPosition = {1.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        void (*change)(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& elsewhere);
    };
    const Case cases[] = {
        {"the top moves",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.transform.localPosition.x += 2; }},
        {"the middle turns",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.transform.SetLocalAngleZ(90); }},
        {"the top grows",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform.localScale = {3.0f, 2.0f, 1.0f};
         }},
        {"the leaf moves",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform.localPosition.y = 5; }},
        {"the middle is placed in the world",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) {
             m.SetWorldPosition({7.0f, -3.0f, 0.0f});
         }},
        {"the leaf changes parent",
         [](GameObject&, GameObject&, GameObject& l, GameObject& x) { l.SetParent(&x); }},
        {"the new parent moves",
         [](GameObject&, GameObject&, GameObject&, GameObject& x) { x.transform.localPosition.y = -6; }},
    };
    for (const Case& c : cases) {
        (void)leaf.LocalToWorld(); // kept from here on
        c.change(top, mid, leaf, elsewhere);
        const glm::mat4 kept = leaf.LocalToWorld();
        const glm::mat4 fresh = Fresh(leaf);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(kept[col][row], fresh[col][row], 1e-5f)
                    << c.name << " [" << col << "][" << row << "]";
        const glm::vec3 p = leaf.WorldPosition();
        EXPECT_NEAR(p.x, fresh[3].x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, fresh[3].y, 1e-5f) << c.name;
        const glm::quat turn = leaf.WorldRotation();
        const glm::quat freshTurn = FreshRotation(leaf);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(turn[i], freshTurn[i], 1e-6f) << c.name << " rotation [" << i << "]";
        bool unturned = true;
        for (const GameObject* o = &leaf; o; o = o->parent())
            unturned = unturned && o->transform.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(leaf.UnturnedChain(), unturned) << c.name;
        (void)leaf.WorldRotation(); // kept for the next change
    }
}

TEST(GameObjectWorldMatrix, InASettledStretchAReportedChangeShowsBelowItToo) {
    Engine e;
    GameObject& top = e.CreateObject("top");
    GameObject& mid = e.CreateObject("mid", &top);
    GameObject& leaf = e.CreateObject("leaf", &mid);
    GameObject& sibling = e.CreateObject("sibling", &mid);
    leaf.transform.localPosition = {1.0f, 0.0f, 0.0f};
    sibling.transform.localPosition = {0.0f, 2.0f, 0.0f};
    {
        SettledTransforms settled;
        ExpectFresh(leaf, "first look");
        ExpectFresh(sibling, "first look");
        // A parent moved and said so: both children see it, though they were checked before.
        mid.transform.localPosition.x += 3.0f;
        mid.transform.SetLocalAngleZ(90.0f);
        mid.TransformChanged();
        ExpectFresh(leaf, "the parent moved");
        ExpectFresh(sibling, "the parent moved");
        EXPECT_NEAR(leaf.WorldRotation().z, FreshRotation(leaf).z, 1e-6f);
        // A leaf moved and said so: it sees it, its sibling keeps its place.
        leaf.SetWorldPosition({-2.0f, 5.0f, 0.0f});
        leaf.TransformChanged();
        EXPECT_NEAR(leaf.WorldPosition().x, -2.0f, 1e-5f);
        EXPECT_NEAR(leaf.WorldPosition().y, 5.0f, 1e-5f);
        ExpectFresh(leaf, "the leaf moved");
        ExpectFresh(sibling, "the leaf moved");
    }
    // Once the stretch is over, any change shows again without being reported.
    top.transform.localPosition.y = -4.0f;
    ExpectFresh(leaf, "after the stretch");
    ExpectFresh(sibling, "after the stretch");
}

TEST(GameObjectComponents, AComponentAddedOrRemovedIsFoundOrNotAtOnce) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    EXPECT_EQ(o.GetComponent<Shape>(), nullptr); // "none" is kept too
    EXPECT_EQ(o.GetComponent<Round>(), nullptr);
    Round& round = o.AddComponent<Round>();
    EXPECT_EQ(o.GetComponent<Shape>(), &round); // found through its base class
    EXPECT_EQ(o.GetComponent<Round>(), &round);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    Other& other = o.AddComponent<Other>();
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    EXPECT_EQ(o.GetComponent<Shape>(), &round);

    e.Destroy(round); // marked now, freed at the end of the frame: not found from now on
    EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    e.RunFrame(0.02f, false);
    EXPECT_EQ(o.GetComponent<Round>(), nullptr);
    Shape& shape = o.AddComponent<Shape>();
    EXPECT_EQ(o.GetComponent<Shape>(), &shape);
    EXPECT_EQ(o.GetComponent<Round>(), nullptr);

    // A whole object destroyed: its components are gone for lookups at once.
    GameObject& doomed = e.CreateObject("doomed");
    doomed.AddComponent<Other>();
    ASSERT_NE(doomed.GetComponent<Other>(), nullptr);
    e.Destroy(doomed);
    EXPECT_EQ(doomed.GetComponent<Other>(), nullptr);
}
