/*
 * Encodes a run of identically coloured frames to MPEG-4 and muxes them into an mp4 file. Setup,
 * frame loop and flush are chained through one ok flag: the first failure skips the remaining
 * steps, yet control still reaches the common cleanup at the end. A failed run can leave a partial
 * file at the path.
 */
#include "VideoClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// Sends one frame (or null to flush) and writes every packet that comes out.
bool Encode(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet)
{
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants another frame, and EOF that a flush has drained it; both
        // end the call successfully.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // Writing the header may change the stream's time base, so timestamps are converted. At 25
        // fps, with a stream base of 1/12800, frame 3 becomes 3 * 12800 / 25 = 1536.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

}  // namespace

bool WriteSolidClip(const std::string& path, int width, int height, int frames, int fps, uint32_t rgb)
{
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0 || !format) return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = width;
        codec->height = height;
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = 10;
        codec->bit_rate = 400000;
        // Formats with this flag keep the codec headers in the container instead of the packets;
        // the encoder must know before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied after opening, so that they include the header data the
        // encoder produces then.
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    if (ok) {
        ok = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    }
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        // The buffer sizes are worked out from the format and dimensions, which must therefore be
        // set first.
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    // BT.601 studio range.
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The casts drop the fraction: pure red, 0xFF0000, gives y 81.5, u 90.3 and v 239.9, stored as
    // 81, 90 and 239.
    const uint8_t y = static_cast<uint8_t>(16 + 0.257 * r + 0.504 * g + 0.098 * b);
    const uint8_t u = static_cast<uint8_t>(128 - 0.148 * r - 0.291 * g + 0.439 * b);
    const uint8_t v = static_cast<uint8_t>(128 + 0.439 * r - 0.368 * g - 0.071 * b);
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the previous frame's buffers, so they must not
        // be overwritten directly.
        ok = av_frame_make_writable(frame) >= 0;
        for (int row = 0; ok && row < height; ++row) {
            // Rows are stepped by linesize, since alignment padding can make a row longer than the
            // width.
            for (int col = 0; col < width; ++col) frame->data[0][row * frame->linesize[0] + col] = y;
        }
        // YUV420P halves the colour planes both ways: a 640 x 480 clip fills 320 x 240 samples in
        // each.
        for (int row = 0; ok && row < height / 2; ++row) {
            for (int col = 0; col < width / 2; ++col) {
                frame->data[1][row * frame->linesize[1] + col] = u;
                frame->data[2][row * frame->linesize[2] + col] = v;
            }
        }
        // One tick of the codec's time base lasts one frame, so the index serves as the timestamp.
        frame->pts = i;
        ok = ok && Encode(codec, format, stream, frame, packet);
    }
    // The null frame drains packets the encoder still holds, which must be written before the
    // trailer closes the file's structure.
    ok = ok && Encode(codec, format, stream, nullptr, packet) && av_write_trailer(format) >= 0;
    // Freeing the format context does not close the file opened by avio_open, so that comes first.
    if (format && format->pb) avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return ok;
}
