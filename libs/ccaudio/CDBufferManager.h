#pragma once
// Maps sound files to sound ids of one engine, reusing the ids of released or
// failed files. Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"

namespace ccaudio {

class CDSoundEngine;

class CDBufferManager : public cc::CCObject {
public:
    // engine is not retained: it must outlive the manager.
    explicit CDBufferManager(CDSoundEngine* engine);

    // The id stored for the path; otherwise, with create, a reused or new id that
    // the file is decoded into. -1 for an unknown path without create, or a failed load.
    int bufferForFile(const std::string& filePath, bool create);
    // Unloads the path's buffer (stopping sources that play it) and frees its id.
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    CDSoundEngine* soundEngine;
    int nextBufferId = 0;
};

}  // namespace ccaudio
