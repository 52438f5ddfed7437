/*
 * Passes each call on to the process-wide recorder or player, which keep the state between calls.
 */
#include "vxTool/VoiceMessage.h"

#include "vxTool/Recorder.h"
#include "vxTool/SpeexPlayer.h"

namespace cc {

bool StartRecord()
{
    return Recorder::shareMyRecorder()->startRecording();
}

void StopRecord()
{
    Recorder::shareMyRecorder()->stopRecording();
}

void PlaySpxSound(const char* path)
{
    SpeexPlayer::shareMySpeexPlayer()->startPlay(path);
}

}  // namespace cc
