/*
 * Plays a voice file by decoding one record into each output buffer. startPlay opens and measures
 * the file, starts the queue and fills its buffers on the calling thread; afterwards the queue's
 * thread calls back with each played buffer and readPCMAndPlay refills it from the next record.
 * m_lock guards the file and read position between the two threads. Once m_ended is set, returned
 * buffers are not enqueued again, so the queue drains and isPlaying turns false.
 */
#include "vxTool/SpeexPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/CCCommon.h"
#include "vxConsole.h"

namespace cc {

SpeexPlayer* SpeexPlayer::shareMySpeexPlayer()
{
    static SpeexPlayer s_player;
    return &s_player;
}

SpeexPlayer::~SpeexPlayer()
{
    stopPlay();
}

void SpeexPlayer::startPlay(const char* path)
{
    if (!path) {
        return;
    }
    // Ends the old queue's thread first, so no late callback can read from the file opened below.
    stopPlay();

    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_file = fopen(path, "rb");
        if (!m_file) {
            CCLog("voice: cannot open %s: %s", path, strerror(errno));
            return;
        }
        long size = -1;
        if (fseek(m_file, 0, SEEK_END) == 0) {
            size = ftell(m_file);
        }
        if (size < 0 || fseek(m_file, 0, SEEK_SET) != 0) {
            CCLog("voice: cannot read %s", path);
            closeFile();
            return;
        }
        m_path = path;
        m_fileSize = static_cast<uint64_t>(size);
        m_readPos = 0;
        m_ended = false;
    }

    m_queue = NewAudioOutputQueue(m_format, &SpeexPlayer::AudioPlayerAQInputCallback, this);
    if (!m_queue) {
        std::lock_guard<std::mutex> lock(m_lock);
        closeFile();
        return;
    }
    for (AudioQueueBuffer*& buffer : m_buffers) {
        buffer = m_queue->allocateBuffer(kPlayBufferBytes);
    }
    if (!m_queue->start()) {
        m_queue.reset();
        std::lock_guard<std::mutex> lock(m_lock);
        closeFile();
        return;
    }
    // Callbacks may already run while this loop fills the rest; m_lock keeps the reads in turn. A
    // file of two records leaves the other buffers unused.
    for (AudioQueueBuffer* buffer : m_buffers) {
        readPCMAndPlay(m_queue.get(), buffer);
    }
}

void SpeexPlayer::stopPlay()
{
    // Not under m_lock: the queue's thread may be waiting for it in a callback.
    if (m_queue) {
        m_queue->stop();
        m_queue.reset();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    closeFile();
}

bool SpeexPlayer::isPlaying() const
{
    // m_queue outlives the last frame until the next stopPlay, so its presence alone does not mean
    // that sound is playing.
    return m_queue && m_queue->isBusy();
}

void SpeexPlayer::closeFile()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    m_ended = true;
}

void SpeexPlayer::AudioPlayerAQInputCallback(void* user, AudioQueue* queue, AudioQueueBuffer* buffer)
{
    vx::console::Output("AudioPlayerAQInputCallback");
    vx::console::Output("AudioPlayerAQInputCallback,bufferindex = %d", buffer->mIndex);
    static_cast<SpeexPlayer*>(user)->readPCMAndPlay(queue, buffer);
}

void SpeexPlayer::readPCMAndPlay(AudioQueue* queue, AudioQueueBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_file || m_ended || !buffer) {
        return;
    }

    unsigned char header[4];
    const size_t got = fread(header, 1, sizeof(header), m_file);
    // Nothing left at a record boundary is the normal end of the file; one to three bytes are a
    // cut-off header.
    if (got == 0) {
        vx::console::Output("read frame data 2 failed");
        m_ended = true;
        return;
    }
    if (got < sizeof(header)) {
        CCLog("voice: %s is damaged: a record header is cut off at byte %llu", m_path.c_str(),
              static_cast<unsigned long long>(m_readPos));
        m_ended = true;
        return;
    }
    // The length is little-endian: bytes 44, 1, 0, 0 give 44 + 256 = 300 on any host.
    const uint32_t length = static_cast<uint32_t>(header[0]) | (static_cast<uint32_t>(header[1]) << 8) |
                            (static_cast<uint32_t>(header[2]) << 16) | (static_cast<uint32_t>(header[3]) << 24);
    // In a 100-byte file with a record at 70, 100 - 74 = 26 bytes are left. The min keeps the
    // unsigned subtraction from wrapping if the file has grown since it was measured.
    const uint64_t left = m_fileSize - std::min(m_fileSize, m_readPos + sizeof(header));
    // Must precede the read: m_packet holds just kMaxVoicePacketBytes.
    if (length == 0 || length > vx::tool::kMaxVoicePacketBytes || length > left) {
        CCLog("voice: %s is damaged: a record of %u bytes at byte %llu (%llu bytes left)", m_path.c_str(),
              length, static_cast<unsigned long long>(m_readPos), static_cast<unsigned long long>(left));
        m_ended = true;
        return;
    }
    if (fread(m_packet, 1, length, m_file) != length) {
        CCLog("read frame data failed");
        m_ended = true;
        return;
    }
    m_readPos += sizeof(header) + length;

    // Zeroed, so samples the decoder does not write play as silence.
    short frame[vx::tool::kVoiceFrameSamples] = {};
    const int frameSize = std::min(vx::tool::GetDecodeFrameSize(), vx::tool::kVoiceFrameSamples);
    vx::tool::DecodeSound(m_packet, static_cast<int>(length), frame);
    const uint32_t bytes = std::min(buffer->mAudioDataBytesCapacity, static_cast<uint32_t>(frameSize * sizeof(short)));
    memcpy(buffer->mAudioData, frame, bytes);
    buffer->mAudioDataByteSize = bytes;
    vx::console::Output("read raw data size = %d", frameSize);
    queue->enqueueBuffer(buffer);
}

}  // namespace cc
