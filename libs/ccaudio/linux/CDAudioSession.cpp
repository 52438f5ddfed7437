/*
 * Answers each audio-session request with a fixed result, ignoring its argument and keeping no
 * state.
 */
#include "linux/CDAudioSession.h"

namespace ccaudio {

bool CDAudioSession::setCategory(const char*)
{
    return true;
}

bool CDAudioSession::setActive(bool)
{
    return true;
}

bool CDAudioSession::isOtherAudioPlaying()
{
    return false;
}

const char* CDAudioSession::currentRoute()
{
    return "default";
}

}  // namespace ccaudio
