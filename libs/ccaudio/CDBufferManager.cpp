/*
 * Hands out sound ids per file path: a known path returns its stored id, and a new one takes an id
 * from the freed list or the counter and keeps it only if the engine loads the file.
 */
#include "CDBufferManager.h"

#include "CDSoundEngine.h"

namespace ccaudio {

CDBufferManager::CDBufferManager(CDSoundEngine* engine) : soundEngine(engine)
{
    loadedBuffers.reserve(64);
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto found = loadedBuffers.find(filePath);
    if (found != loadedBuffers.end()) {
        return found->second;
    }
    if (!create || !soundEngine) {
        return -1;
    }
    int soundId = 0;
    if (!freedBuffers.empty()) {
        // The id freed last is reused first, which keeps ids low and the engine's buffer table
        // small.
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    if (soundEngine->loadBuffer(soundId, filePath)) {
        loadedBuffers.emplace(filePath, soundId);
        return soundId;
    }
    // The id goes back to the free list, and since the path is not stored, a later call with
    // create tries the file again.
    freedBuffers.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath)
{
    auto found = loadedBuffers.find(filePath);
    if (found == loadedBuffers.end()) {
        return;
    }
    const int soundId = found->second;
    if (soundEngine) {
        soundEngine->unloadBuffer(soundId);
    }
    loadedBuffers.erase(found);
    freedBuffers.push_back(soundId);
}

}  // namespace ccaudio
