// Voice files from other players: played through the voice player (which
// reads and decodes the first records at once) and stopped, then every record
// decoded in memory as the player's later refills would.

#include <cstdlib>

#include "FuzzSupport.h"
#include "vxTool/SpeexPlayer.h"
#include "vxTool/VoiceMessage.h"
#include "vxTool/vxTool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    vx::tool::LayzInitSpeex();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("voice/input.spx", data, size);
    cc::PlaySpxSound(path.c_str());
    cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();

    short frame[vx::tool::kVoiceFrameSamples];
    size_t pos = 0;
    while (size - pos >= 4) {
        const uint32_t length = data[pos] | (data[pos + 1] << 8) | (data[pos + 2] << 16) |
                                (static_cast<uint32_t>(data[pos + 3]) << 24);
        pos += 4;
        if (length == 0 || length > vx::tool::kMaxVoicePacketBytes || length > size - pos)
            break;
        if (vx::tool::DecodeSound(data + pos, static_cast<int>(length), frame) != 0)
            break;
        pos += length;
    }
    return 0;
}
