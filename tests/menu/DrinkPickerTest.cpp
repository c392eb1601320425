/*
 * Pages through the drink picker and starts drinks from it, checking the order, the animations,
 * the reset on reopening and the start events. ShownDrink() reads the drink from the picture and
 * requires the badge and the flow state to agree, and Page() calls it after each tap, so the
 * paging tests check all three at every step. Several tests build a new MenuGame per direction or
 * case so that no paging position carries over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/ReadyAnalytics.h"
#include "menu/MenuGame.h"

namespace {

// The drink shown, read from the screen: the picture, and the one badge that shows.
int ShownDrink(MenuGame& m) {
    const std::string picture = m.Picture();
    EXPECT_EQ(picture.rfind("drink/", 0), 0u) << picture;
    // "drink/" is six characters long, so "drink/13" yields 13. std::stoi throws when no number
    // follows, which fails the test.
    const int drink = std::stoi(picture.substr(6));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(m.game.IsActive("listTagImg/" + std::to_string(i)), i == drink)
            << "badge " << i << " with drink " << drink;
    EXPECT_EQ(m.flow().indexMilk, drink);
    return drink;
}

// Pages `steps` times, right when positive, left when negative; returns the drinks shown.
std::vector<int> Page(MenuGame& m, int steps) {
    // The drink is read right after the tap, before a frame runs, so the tap itself must update
    // the screen. With 0 steps nothing is tapped and the list is empty.
    std::vector<int> seen;
    for (int i = 0; i < std::abs(steps); ++i) {
        m.game.Tap(steps > 0 ? "Btn_Next(true)" : "Btn_Next(false)");
        seen.push_back(ShownDrink(m));
        m.game.Frames(3);
    }
    return seen;
}

std::vector<std::string> StartEvents(GameHarness& game) {
    std::vector<std::string> starts;
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    for (const std::string& name : EventNames(game))
        if (name.rfind("start_play", 0) == 0) starts.push_back(name);
    return starts;
}

} // namespace

TEST(DrinkPicker, ArrowsPageThroughTheCuratedOrderAndWrapBothWays) {
    // A lap has 13 stops and ends back on drink 0. Drink 12 is not among them, although
    // ShownDrink() checks a badge for it too. The left lap is the right one reversed.
    const std::vector<int> right = {13, 7, 6, 1, 2, 3, 4, 5, 8, 9, 10, 11, 0};
    const std::vector<int> left = {11, 10, 9, 8, 5, 4, 3, 2, 1, 6, 7, 13, 0};
    for (int direction : {1, -1}) {
        MenuGame m; // one game at a time: each direction starts from a fresh menu
        m.game.Tap("Btn_OpenPlayMode");
        EXPECT_EQ(ShownDrink(m), 0);
        const std::vector<int>& lap = direction > 0 ? right : left;
        EXPECT_EQ(Page(m, 13 * direction), lap);
        EXPECT_EQ(Page(m, 13 * direction), lap) << "a second lap goes the same way";
        // Both laps end on drink 0, so one step back lands on 11 after going right and on 13 after
        // going left.
        EXPECT_EQ(Page(m, -direction), std::vector<int>{direction > 0 ? 11 : 13}) << "and back one";
    }
}

TEST(DrinkPicker, PagedPictureShowsAtNativeSizeAtHeight140AndTheArrowsPlayTheirAnimators) {
    MenuGame m;
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Tap("Btn_Next(true)");
    qz::GameObject& picture = *m.game.Find("content_playMode");
    EXPECT_FLOAT_EQ(picture.transform.localPosition.y, 140.0f);
    auto* rect = picture.GetComponent<qz::RectTransform>();
    EXPECT_EQ(rect->Size(), glm::vec2(600, 900));
    // The animators are read after a frame has run, since the tap alone need not have changed
    // their state yet.
    m.game.Frames(1);
    EXPECT_EQ(m.Animator("contentAnim").CurrentStateName(), "right");
    EXPECT_EQ(m.Animator("change").CurrentStateName(), "right");
    EXPECT_EQ(m.Animator("drink").CurrentStateName(), "play");
    EXPECT_EQ(m.Animator("btnleftAndRight").CurrentStateName(), "play");

    m.game.Tap("Btn_Next(false)");
    m.game.Frames(1);
    EXPECT_EQ(m.Animator("contentAnim").CurrentStateName(), "left");
    EXPECT_EQ(m.Animator("change").CurrentStateName(), "left");
    m.game.Wait(1);
    EXPECT_EQ(m.Animator("drink").CurrentStateName(), "idle"); // the pop is over
    EXPECT_NEAR(m.game.Find("contentAnim")->transform.localPosition.x, 0.0f, 0.01f)
        << "the slide ends in place";
}

TEST(DrinkPicker, ReopeningThePickerStartsAgainAtDrinkZero) {
    MenuGame m;
    m.game.Tap("Btn_OpenPlayMode");
    Page(m, 4);
    m.game.Tap("Btn_BackToMenu");
    m.game.Tap("Btn_OpenPlayMode");
    EXPECT_EQ(ShownDrink(m), 0);
    // Four pages right reach drink 1. If the position survived the reopening, the next page would
    // show drink 2 instead of 13.
    EXPECT_EQ(Page(m, 1), std::vector<int>{13}) << "the paging position starts over too";
}

TEST(DrinkPicker, DrinkButtonStartsTheShownDrinkAndLogsItsStartEvent) {
    // The drink is where the pages lead in the curated order: 3 to the right is 6, and 10 to the
    // right is 9. An empty list means that no start_play event may be sent at all.
    struct Case {
        int pages; // right when positive
        int drink;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, 0, {"start_play_popular"}},
        {3, 6, {"start_play_super_best"}},
        {2, 7, {"start_play_super_special"}},
        {10, 9, {}},
        {-1, 11, {}},
        {1, 13, {}},
    };
    for (const Case& c : cases) {
        MenuGame m;
        MarkAnalyticsReady(m.game);
        m.game.Tap("Btn_OpenPlayMode");
        Page(m, c.pages);
        // As after a custom drink was built in this run.
        m.flow().modeGame = ModeGame::diyMode;
        m.flow().isLoadDIY = true;
        m.game.Tap("Btn_Drink");
        m.game.Frames(3);
        EXPECT_EQ(m.game.Scene(), "Game") << "drink " << c.drink;
        EXPECT_EQ(m.flow().indexMilk, c.drink);
        // The button must overwrite both values left from the custom drink, or the picked drink
        // would open in the wrong mode.
        EXPECT_EQ(m.flow().modeGame, ModeGame::defaultMode) << "drink " << c.drink;
        EXPECT_FALSE(m.flow().isLoadDIY) << "drink " << c.drink;
        EXPECT_EQ(StartEvents(m.game), c.events) << "drink " << c.drink;
    }
}

TEST(DrinkPicker, TheDrinkStartsWhileTheAnalyticsServiceIsNotReady) {
    MenuGame m("", R"({"dependencyStatus": "UnavailableUpdateRequired"})");
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Tap("Btn_Drink");
    m.game.Frames(3);
    EXPECT_EQ(m.game.Scene(), "Game");
    // The missing service costs the event but must not hold up the scene change.
    EXPECT_TRUE(StartEvents(m.game).empty());
}
