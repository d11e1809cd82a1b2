/*
 * Runs the Audio singleton through one session of music and effects, then checks both the state it
 * reports and the record of calls it keeps, so the indices used at the end depend on the exact
 * order of the calls.
 */
#include "engine/audio/Audio.h"
#include "engine/testing/EngineFixture.h"

namespace {
using namespace eng;

class AudioTest : public EngineFixture {};

TEST_F(AudioTest, RecordsEveryCallInOrder) {
    auto& a = Audio::getInstance();
    a.preloadBackgroundMusic("sound/bg.mp3");
    a.playBackgroundMusic("sound/bg.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 1.f);
    a.setEffectsVolume(0.8f);
    unsigned id = a.playEffect("sound/click.mp3", false, 1.f, 0.f, 0.5f);
    EXPECT_NE(id, 0u);
    a.playEffect("sound/hit.mp3");
    a.stopEffect(id);
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    EXPECT_EQ(a.effectsPlayed(), (std::vector<std::string>{"sound/click.mp3", "sound/hit.mp3"}));
    EXPECT_EQ(a.musicPlayed(), (std::vector<std::string>{"sound/bg.mp3"}));
    EXPECT_TRUE(a.isPreloaded("sound/bg.mp3"));
    // Queries leave no entry: preload is 0, the music play 1, the volume changes 4 and 5, the
    // effects 6 and 7, stopEffect 8 and the music stop 9.
    const auto& calls = a.calls();
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_TRUE(calls[1].loop);
    const AudioCall& click = calls[6];
    EXPECT_EQ(click.op, AudioCall::Op::PlayEffect);
    EXPECT_FLOAT_EQ(click.gain, 0.5f);
    EXPECT_FLOAT_EQ(click.volume, 0.8f);
    EXPECT_EQ(calls[8].effectId, id);
}

} // namespace
