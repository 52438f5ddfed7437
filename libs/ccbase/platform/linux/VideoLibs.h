#pragma once
// The FFmpeg functions the video player calls, looked up in the shared
// libraries the first time a video plays (dlopen), so a run that plays no
// video loads none of them. The headers give only the types.

#include "platform/linux/SharedLibs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace cc {

#define CC_VIDEO_LIB_FUNCTIONS(X)          \
    X(avutil, av_frame_alloc)              \
    X(avutil, av_frame_free)               \
    X(avutil, av_frame_unref)              \
    X(swscale, sws_getCachedContext)       \
    X(swscale, sws_scale)                  \
    X(swscale, sws_freeContext)            \
    X(avcodec, avcodec_alloc_context3)     \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)              \
    X(avcodec, avcodec_free_context)       \
    X(avcodec, avcodec_send_packet)        \
    X(avcodec, avcodec_receive_frame)      \
    X(avcodec, av_packet_alloc)            \
    X(avcodec, av_packet_free)             \
    X(avcodec, av_packet_unref)            \
    X(avformat, avformat_open_input)       \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_close_input)      \
    X(avformat, av_find_best_stream)       \
    X(avformat, av_guess_frame_rate)       \
    X(avformat, av_read_frame)

struct VideoLibs {
    CC_VIDEO_LIB_FUNCTIONS(CC_SHARED_LIB_MEMBER)
};

// File names of the four libraries.
struct VideoLibNames {
    const char* avutil;
    const char* swscale;
    const char* avcodec;
    const char* avformat;
};

// The sonames of the FFmpeg versions whose headers the player is built with.
const VideoLibNames& DefaultVideoLibNames();

// Opens the libraries and fills the table; false, with a console line naming
// the missing library or function, when one cannot be had. Libraries opened
// stay loaded.
bool OpenVideoLibs(const VideoLibNames& names, VideoLibs& libs);

// The table for the default names, opened on the first call and kept; null
// when the libraries are missing (tried once).
const VideoLibs* GetVideoLibs();

}  // namespace cc
