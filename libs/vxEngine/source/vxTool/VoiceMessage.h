#pragma once
// The game's entry points for voice messages: record the microphone into
// "<writable folder>/audiorecordtest.spx" and play a received voice file.
// After StopRecord, wait for vx::tool::IsEncodeFinish() and send the file
// only when vx::tool::IsEncodeFailed() is false.

namespace cc {

// Starts recording. False (with a console line) when no recording could start.
bool StartRecord();
// Stops recording; the file is finished in the background.
void StopRecord();
// Plays a voice file, replacing what is playing. Null does nothing.
void PlaySpxSound(const char* path);

}  // namespace cc
