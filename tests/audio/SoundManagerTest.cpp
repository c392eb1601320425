/*
 * Drives the SoundManager calls in a launched game and checks them from two sides: the AudioSystem
 * history tells which clips were started and in what order, and the manager's audio sources tell
 * what is playing, looping, how loud and how far along. SoundGame puts the two settings in the
 * store before the launch, because the record is loaded during start-up. With music on, that
 * start-up already starts a clip, so tests that compare only later clips call Forget first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/DataManager.h"
#include "platform/audio/AudioSystem.h"
#include "support/GameHarness.h"

namespace {

// A game whose record holds these two settings, booted until the record is loaded.
struct SoundGame {
    GameHarness game;
    // The order matters: seed, launch, then three frames, after which the manager and the record
    // exist and the music has had its chance to start.
    SoundGame(bool isMusic, bool isSound) {
        SeedStore(game.dataDir(), "PLAYER_DATA",
                  std::string(R"({"isMusic":)") + (isMusic ? "true" : "false") + R"(,"isSound":)" +
                      (isSound ? "true" : "false") + "}");
        game.Launch();
        game.Frames(3);
    }
    SoundManager& sound() { return *SoundManager::ins; }
    PlayerData& record() { return *DataManager::ins->playerData; }
    // Clips started (played or one-shot) since the last Forget, in order.
    std::vector<std::string> Started() {
        std::vector<std::string> clips;
        // Stops are left out, so a call that only silences something does not show up in the list.
        for (const qz::AudioEvent& e : qz::AudioSystem::Current()->History())
            if (e.kind != qz::AudioEventKind::Stop) clips.push_back(e.clip);
        return clips;
    }
    void Forget() { qz::AudioSystem::Current()->ClearHistory(); }
};

} // namespace

TEST(SoundManager, MusicStartsOnceTheRecordIsLoadedAndOnlyWhenMusicIsOn) {
    {
        // The first game lives in its own block, so it is gone before the second one launches and
        // sets the shared instances again.
        SoundGame on(true, true);
        EXPECT_EQ(on.Started(), std::vector<std::string>{"sound/music"});
        EXPECT_TRUE(on.sound().backgroundSound->isPlaying());
        EXPECT_TRUE(on.sound().backgroundSound->loop);
        EXPECT_FLOAT_EQ(on.sound().backgroundSound->volume, on.sound().bgMusic.Volume);
    }
    SoundGame off(false, true);
    EXPECT_TRUE(off.Started().empty());
    EXPECT_FALSE(off.sound().backgroundSound->isPlaying());
}

TEST(SoundManager, MusicGatesTheMusicTheDrinkingLoopAndTheCallSoundsAndSoundGatesTheEffects) {
    struct Case {
        bool isMusic, isSound;
        std::vector<std::string> heard;
    };
    // The clips are in the order of the calls below. The music before call_end comes from ending
    // the call, not from PlayMusicBg.
    const Case cases[] = {
        {true, true, {"sound/pour", "sound/drinking", "sound/ring", "sound/music", "sound/call_end"}},
        {false, true, {"sound/pour"}},
        {true, false, {"sound/drinking", "sound/ring", "sound/music", "sound/call_end"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SoundGame g(c.isMusic, c.isSound);
        g.Forget();
        SoundManager::PlayEfxSound(g.sound().rotNuoc);
        SoundManager::PlaySoundUong();
        SoundManager::PlaySoundVideoCall();
        SoundManager::StopSoundVideoCall();
        SoundManager::PlaySoundEndCall();
        SoundManager::PlayMusicBg(g.sound().bgMusic);
        std::vector<std::string> expected = c.heard;
        // The last call, PlayMusicBg, starts the music once more, so with music on the full list
        // has sound/music twice.
        if (c.isMusic) expected.push_back("sound/music");
        EXPECT_EQ(g.Started(), expected) << "isMusic " << c.isMusic << " isSound " << c.isSound;
        EXPECT_EQ(g.sound().uongAudio->isPlaying(), c.isMusic);
        EXPECT_EQ(g.sound().backgroundSound->isPlaying(), c.isMusic);
    }
}

TEST(SoundManager, TwoEffectsOverlapWithoutCuttingEachOtherOrTheMusic) {
    SoundGame g(true, true);
    SoundManager::PlayEfxSound(g.sound().roiTopping);
    g.game.Frames(2);
    SoundManager::PlayEfxSound(g.sound().uongXong);
    g.game.Frames(1);
    // A count of two shows that the effect started two frames earlier is still sounding next to
    // the new one.
    EXPECT_EQ(g.sound().efxSound->PlayingOneShots(), 2u);
    EXPECT_TRUE(g.sound().backgroundSound->isPlaying());
    EXPECT_EQ(g.sound().backgroundSound->clip, "sound/music");

    SoundManager::StopAllEfxSound();
    EXPECT_EQ(g.sound().efxSound->PlayingOneShots(), 0u);
    EXPECT_TRUE(g.sound().backgroundSound->isPlaying());
}

TEST(SoundManager, TheDrinkingLoopStartsOnceAndStops) {
    SoundGame g(true, true);
    g.Forget();
    SoundManager::PlaySoundUong();
    // Moves the loop away from its beginning. Without this a restart would leave the position at
    // zero and go unnoticed.
    g.game.Wait(0.5);
    float position = g.sound().uongAudio->time();
    SoundManager::PlaySoundUong();
    EXPECT_EQ(g.Started(), std::vector<std::string>{"sound/drinking"});
    EXPECT_FLOAT_EQ(g.sound().uongAudio->time(), position); // not restarted
    EXPECT_TRUE(g.sound().uongAudio->loop);
    SoundManager::StopSoundUong();
    EXPECT_FALSE(g.sound().uongAudio->isPlaying());
}

TEST(SoundManager, TheCallStopsTheMusicAndItsEndRestartsItFromTheBeginning) {
    SoundGame g(true, true);
    // Lets the music run for a second, so that the position check at the end can tell a restart,
    // near 0, from a resume, near 1.
    g.game.Wait(1.0);
    SoundManager::PlaySoundVideoCall();
    EXPECT_FALSE(g.sound().backgroundSound->isPlaying());
    EXPECT_TRUE(g.sound().videoCallAudio->isPlaying());
    EXPECT_EQ(g.sound().videoCallAudio->clip, "sound/ring");
    EXPECT_TRUE(g.sound().videoCallAudio->loop);

    SoundManager::StopSoundVideoCall();
    SoundManager::PlaySoundEndCall();
    // The ring and the end sound share one source. The loop flag left by the ring has to be
    // cleared, or the end sound would repeat.
    EXPECT_FALSE(g.sound().videoCallAudio->loop);
    EXPECT_EQ(g.sound().videoCallAudio->clip, "sound/call_end");
    EXPECT_TRUE(g.sound().backgroundSound->isPlaying());
    EXPECT_LT(g.sound().backgroundSound->time(), 0.05f);
}

TEST(SoundManager, TheSoundSwitchTurnsBothSettingsAndTheMusic) {
    SoundGame g(true, true);
    g.game.Wait(1.0);
    SoundManager::OnOffSound();
    EXPECT_FALSE(g.record().isMusic);
    EXPECT_FALSE(g.record().isSound);
    EXPECT_FALSE(g.sound().backgroundSound->isPlaying());

    // Drops the start-up music, so the list below shows only what the second switch starts.
    g.Forget();
    SoundManager::OnOffSound();
    EXPECT_TRUE(g.record().isMusic);
    EXPECT_TRUE(g.record().isSound);
    EXPECT_EQ(g.Started(), std::vector<std::string>{"sound/music"});
    EXPECT_LT(g.sound().backgroundSound->time(), 0.05f);
}

TEST(SoundManager, TheVolumeFadeTakesTenFramesAndThenCallsBack) {
    SoundGame g(true, true);
    // Gives the fade a known start. From 1.0 to 0.0 in ten steps, each step takes off 0.1.
    SoundManager::UpdateVolumeBg(1.0f);
    int called = 0;
    g.sound().ChangeVol(0.0f, 5.0f, [&] { ++called; });
    EXPECT_NEAR(g.sound().backgroundSound->volume, 0.9f, 1e-4); // the first step runs inside the call
    // With the step already taken in the call, eight frames make at most nine of the ten steps, so
    // the callback must still be waiting.
    g.game.Frames(8);
    EXPECT_EQ(called, 0);
    // Two more frames leave room for the tenth step and the callback, which has to come exactly
    // once.
    g.game.Frames(2);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(g.sound().backgroundSound->volume, 0.0f, 1e-4);
}

TEST(SoundManager, ASecondSoundManagerRemovesItselfAndTheFirstSurvivesSceneChanges) {
    SoundGame g(true, true);
    SoundManager* first = SoundManager::ins.get();
    // Adding the component makes a rival to the running manager. The frame after it gives the
    // newcomer time to remove its whole object.
    g.game.engine().CreateObject("SecondSound").AddComponent<SoundManager>();
    g.game.Frames(1);
    EXPECT_EQ(SoundManager::ins.get(), first);
    EXPECT_EQ(g.game.Find("SecondSound"), nullptr);

    // Seven seconds take the game from the loading scene to Main, where the same instance must
    // still be there with its music playing.
    g.game.Wait(7);
    ASSERT_EQ(g.game.Scene(), "Main");
    EXPECT_EQ(SoundManager::ins.get(), first);
    EXPECT_TRUE(first->backgroundSound->isPlaying());
}
