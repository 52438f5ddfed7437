#pragma once
// The platform audio session, in place of the iOS one. Linux has no session
// categories, activation or interruptions: every call succeeds and changes
// nothing, no other audio is reported and the output route is never empty.

namespace ccaudio {

// Category names the audio modes choose.
constexpr const char kCDAudioSessionCategoryAmbient[] = "ambient";
constexpr const char kCDAudioSessionCategorySoloAmbient[] = "solo ambient";
constexpr const char kCDAudioSessionCategoryPlayback[] = "playback";
constexpr const char kCDAudioSessionCategoryPlayAndRecord[] = "play and record";

class CDAudioSession {
public:
    // True: there is nothing to set.
    static bool setCategory(const char* category);
    // True: there is nothing to activate.
    static bool setActive(bool active);
    // False: other programs' audio is mixed by the sound server and never blocks ours.
    static bool isOtherAudioPlaying();
    // Name of the output route; never empty.
    static const char* currentRoute();
};

}  // namespace ccaudio
