/*
 * Exercises the audio source component on game objects, built from a template or added in code.
 * Template fields are read back from the component, a bad clip name must fail while the template
 * is built, and a destroyed object must leave the shared main mixer silent. SetUp registers the
 * audio components first, since the templates name the type by string.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        AudioComponents::Register();
    }
};

} // namespace

TEST_F(AudioSourceTest, TemplateFieldsReachTheSourceBeforeItWakes)
{
    auto* object = GameObject::Attach(Templates::BuildFromText(R"({
        "name": "Sound",
        "components": [{"type": "AudioSource", "clip": "Audios/BgmSwitch", "volume": 0.5, "pitch": 1.5,
                        "playOnAwake": true}]
    })",
        "inline"));
    // No frame has been run since Attach, so playOnAwake must have started the clip during the
    // attach itself.
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsATemplateErrorNamingTheField)
{
    try {
        // The object is never attached: the error has to come from building the template.
        Templates::BuildFromText(
            R"({"name": "S", "components": [{"type": "AudioSource", "clip": "NoSuchClip"}]})", "inline.json");
        FAIL() << "expected a template error";
    } catch (const std::exception& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("inline.json"), std::string::npos) << what;
        EXPECT_NE(what.find("clip"), std::string::npos) << what;
    }
}

TEST_F(AudioSourceTest, ADestroyedObjectFallsSilent)
{
    auto* object = GameObject::Create("Sound");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioClips::Find("Result_Win"));
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // The voice of a destroyed source must not keep mixing into the output.
    std::vector<float> before(2 * 256);
    AudioMixer::Main().Render(before.data(), 256);
    GameObject::Destroy(object);
    // Destruction is given a frame to take effect before the output is looked at.
    FrameLoop::RunFrame();
    // Filled with ones so that the zeros expected below can only come from Render writing them.
    std::vector<float> after(2 * 256, 1.0f);
    AudioMixer::Main().Render(after.data(), 256);
    for (float v : after) {
        ASSERT_EQ(v, 0.0f);
    }
}
