/*
 * Checks that the names the sound generator lists are enough to fill the controller's clip fields.
 */
#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "shell/SoundController.h"
#include "soundgen/SoundSynth.h"

namespace {

TEST(SoundNames, EveryClipFieldHasAGeneratedSound) {
    tb::ClipLibrary generated;
    for (const auto& name : tb::soundgen::clipNames())
        generated.add(tb::AudioClip::fromSamples(name, 8000, 1, {0, 1, 0}));
    tb::LogCapture log;
    SoundController fresh;
    fresh.setClipsFrom(generated);
    // The controller reports unfilled fields in the log, so the capture has to exist before
    // setClipsFrom() runs.
    EXPECT_FALSE(log.contains("clips missing"));
    ASSERT_NE(fresh.btnClickSound2, nullptr);
    EXPECT_EQ(fresh.btnClickSound2->name(), "btnClickSound2");
    ASSERT_NE(fresh.PickUp, nullptr);
    EXPECT_EQ(fresh.PickUp->name(), "PickUp");
}

}  // namespace
