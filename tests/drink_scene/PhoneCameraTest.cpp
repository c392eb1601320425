#include <string>

#include <gtest/gtest.h>

#include "drink_scene/DrinkGame.h"
#include "drink_scene/PhoneCamera.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"

namespace {

// The camera button of the drink scene, on the synthetic cameras a test chooses.
struct RearCamera : ::testing::Test, DrinkGame {
    void SetUp() override { Enter(); }

    PhoneCamera& camera() { return *scene().phoneCamera; }
    qz::RawImage& background() { return *game.Find("BG")->GetComponent<qz::RawImage>(); }
    float Ratio() { return game.Find("BG")->GetComponent<qz::AspectRatioFitter>()->aspectRatio(); }
    glm::vec3 Scale() { return game.Find("BG")->transform.localScale; }
    float Angle() { return game.Find("BG")->transform.LocalAngleZ(); }
    void ExpectPictureBackground(const std::string& picture) {
        EXPECT_EQ(background().texturePath(), picture);
        EXPECT_FLOAT_EQ(Ratio(), 1080.0f / 1920.0f);
        EXPECT_EQ(Scale(), glm::vec3(1));
        EXPECT_NEAR(Angle(), 0.0f, 1e-3);
    }
};

} // namespace

TEST_F(RearCamera, NoRearCameraLogsWhyAndKeepsTheBackground) {
    struct Case {
        const char* cameras;
        const char* error;
    };
    for (const Case& c :
         {Case{"front", "Thiết bị không có camera sau"}, Case{"none", "Thiết bị không có camera"}}) {
        game.Run(std::string(R"([{"cameras": ")") + c.cameras + R"("}])");
        qz::Log::Clear();
        game.Tap("Btn_PlayCamera");
        game.Frames(1);
        EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Error, c.error)) << c.cameras;
        EXPECT_FALSE(camera().backCam) << c.cameras;
        EXPECT_FALSE(camera().cameIsAvailable) << c.cameras;
        ExpectPictureBackground("Bg/1");
    }
}

TEST_F(RearCamera, TheFeedShowsAtItsRatioTurnedAndMirroredUntilAPictureIsChosen) {
    game.Run(R"([{"cameras": "back,front,back"}])");
    game.Tap("Btn_PlayCamera");
    game.Frames(1);
    ASSERT_TRUE(camera().backCam);
    EXPECT_EQ(camera().backCam->deviceName(), "back 2") << "the last rear camera";
    EXPECT_TRUE(camera().backCam->isPlaying());
    EXPECT_TRUE(camera().cameIsAvailable);
    EXPECT_EQ(camera().backCam->requestedSize(), glm::ivec2(1080, 1920));
    EXPECT_TRUE(background().HasTexture());
    EXPECT_EQ(background().TextureSize(), glm::ivec2(1280, 720));
    EXPECT_FLOAT_EQ(Ratio(), 1280.0f / 720.0f);
    EXPECT_EQ(Scale(), glm::vec3(1, -1, 1));
    EXPECT_NEAR(Angle(), -90.0f, 1e-3);
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Info, "width: 1080 :1280"));
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Info, "height: 1920 :720"));
    EXPECT_EQ(game.app().permissions().Asked().size(), 1u);

    // Pressed again: the running feed stops before the new one starts; no second question.
    std::shared_ptr<qz::CameraFeed> first = camera().backCam;
    game.Tap("Btn_PlayCamera");
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(camera().backCam->isPlaying());
    EXPECT_EQ(game.app().permissions().Asked().size(), 1u);

    std::shared_ptr<qz::CameraFeed> running = camera().backCam;
    game.Tap("Btn_ChangeBG(2)");
    game.Frames(1);
    EXPECT_FALSE(running->isPlaying());
    ExpectPictureBackground("Bg/3");
}

TEST_F(RearCamera, ARefusedPermissionLogsAndIsAskedAgainNextTime) {
    game.Run(R"([{"permissions": false}])");
    qz::Log::Clear();
    game.Tap("Btn_PlayCamera");
    game.Frames(1);
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Error, "camera permission was refused"));
    EXPECT_FALSE(camera().backCam);
    ExpectPictureBackground("Bg/1");

    game.Run(R"([{"permissions": true}])");
    game.Tap("Btn_PlayCamera");
    game.Frames(1);
    ASSERT_TRUE(camera().backCam);
    EXPECT_TRUE(camera().backCam->isPlaying());
    EXPECT_EQ(game.app().permissions().Asked().size(), 2u);
}
