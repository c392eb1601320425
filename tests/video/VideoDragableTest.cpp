#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiScene.h"
#include "video/VideoDragable.h"

namespace {

// The self-view window dragged by the real pointer, through the UI's hit testing and drag events.
TEST(VideoDragable, ThePointerDragsTheWindowAndTheCanvasEdgeStopsIt) {
    qz::test::UiScene scene;
    // Centred on the canvas (1080 x 1920, canvas units are pixels here), as the call lays it out.
    qz::GameObject& window =
        scene.Box("selfView", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 450}});
    auto& group = window.AddComponent<qz::CanvasGroup>();
    window.AddComponent<VideoDragable>();
    auto& rect = *window.GetComponent<qz::RectTransform>();
    scene.Frames(2);

    const glm::vec2 centre{540, 960};
    scene.PointerAt(true, centre);
    glm::vec2 at = centre;
    for (int i = 0; i < 10; ++i) {
        at += glm::vec2(-20, 30);
        scene.PointerAt(true, at);
    }
    EXPECT_FALSE(group.blocksRaycasts) << "while dragged, hits pass to what lies under the window";
    EXPECT_NEAR(rect.anchoredPosition().x, -200, 1.0f) << "the window follows the pointer";
    EXPECT_NEAR(rect.anchoredPosition().y, 300, 1.0f);

    // Far past the bottom-right corner: the window rests against both edges.
    for (int i = 0; i < 10; ++i) {
        at += glm::vec2(200, -300);
        scene.PointerAt(true, at);
    }
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, (1080 - 300) / 2.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -(1920 - 450) / 2.0f);
    scene.PointerAt(false, at);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, (1080 - 300) / 2.0f) << "nothing snaps it back";
}

} // namespace
