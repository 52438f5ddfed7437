/*
 * Plays one video clip at a time over the game view through a single shared player object, to
 * which the static CCVideoPlayer calls forward. Starting a clip opens it with FFmpeg, notes the
 * start time and installs an overlay that catches touches and hooks drawing into the director.
 * Each drawn frame then compares the clock with the frame times, decodes as far as needed, uploads
 * the newest picture and draws it as a full-view quad. The end of the clip, a skip and a cancel
 * all go through the same finishing step, which closes the decoder and removes the overlay before
 * the delegate hears of it.
 */
#include "platform/linux/CCVideoPlayer.h"

#include <GLES2/gl2.h>
#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "platform/CCClock.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/SdlPlatform.h"
#include "platform/linux/VideoLibs.h"
#include "shaders/ccGLStateCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

namespace {

// Only regular files count, after following symbolic links; an empty path or a folder gives false.
bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Takes every touch while the clip shows; a single finger lifted in the upper
// right skips. Touches come one at a time, so a gesture that ever had two
// fingers down never skips.
class VideoOverlayView : public CCTouchDelegate {
public:
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    // m_nDown counts the fingers now down. m_bTouched and m_bMulti describe the whole gesture and
    // are cleared only when the last finger leaves.
    int m_nDown = 0;
    bool m_bTouched = false;
    bool m_bMulti = false;
};

// Holds the state of the current clip. The decoder fields live from openClip to closeClip, while
// the texture and the shader program are kept and reused by later clips.
class CCVideoPlayerImplLinux {
public:
    ~CCVideoPlayerImplLinux() { closeClip(); }

    bool play(const std::string& path);
    void cancelPlaying();
    // The route for the player's own wish to skip, which m_bNoSkip can block; cancelPlaying itself
    // ignores that flag.
    void userCancelPlaying()
    {
        if (!m_bNoSkip) cancelPlaying();
    }
    void draw();

    bool m_bPlaying = false;
    bool m_bNoSkip = false;
    bool m_bOverlay = false;
    CCVideoPlayerDelegate* m_pDelegate = nullptr;
    VideoOverlayView m_overlay;

private:
    bool openClip(const std::string& path);
    void closeClip();
    // Decodes the next frame into m_rgba; false at the end of the clip or on error.
    bool decodeNext();
    void upload();
    void addOverlay();
    void removeOverlay();
    void finish();

    // FFmpeg, loaded when the first clip opens.
    const VideoLibs* m_pLibs = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    SwsContext* m_pSws = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    int m_nStream = -1;
    double m_dTimeBase = 0.0;
    // Seconds each frame stays up; also the step to the next frame's time when a frame carries no
    // timestamp.
    double m_dFrameDuration = 0.04;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // The latest frame as packed RGBA, top row first. m_bHaveFrame says it holds a picture of this
    // clip, m_bDirty that the texture does not have it yet.
    std::vector<uint8_t> m_rgba;
    bool m_bHaveFrame = false;
    bool m_bDirty = false;
    double m_dFramePts = 0.0;
    // Set when decoding yields no more frames; the last picture may still be on show.
    bool m_bEnded = false;
    int64_t m_nStartMicros = 0;
    GLuint m_uTexture = 0;
    GLuint m_uProgram = 0;
};

CCVideoPlayerImplLinux& Impl()
{
    static CCVideoPlayerImplLinux s_impl;
    return s_impl;
}

void DrawHook(void*)
{
    Impl().draw();
}

bool VideoOverlayView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    (void)pTouch;
    (void)pEvent;
    ++m_nDown;
    m_bTouched = true;
    m_bMulti = m_bMulti || m_nDown > 1;
    return true;
}

// Example with two fingers: the second touch sets m_bMulti, the first lift leaves m_nDown at 1 and
// returns, and the second lift is still multi and returns too, but clears the flags for the next
// gesture.
void VideoOverlayView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    (void)pEvent;
    if (m_nDown > 0) --m_nDown;
    // Read before the reset below, which would otherwise wipe the answer for the last finger.
    const bool bSingle = m_bTouched && !m_bMulti;
    if (m_nDown == 0) {
        m_bTouched = false;
        m_bMulti = false;
    }
    if (!bSingle) {
        return;
    }
    // GL coordinates: y grows upwards, so the upper half is y > h / 2.
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    const CCPoint at = pTouch->getLocation();
    // In a 1000 x 600 view the lift must be at x above 700 and y above 300. Where the finger first
    // went down does not matter.
    if (at.x > 0.7f * size.width && at.y > 0.5f * size.height) {
        Impl().userCancelPlaying();
    }
}

void VideoOverlayView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    (void)pTouch;
    (void)pEvent;
    // A cancelled touch counts as lifted but cannot skip the clip.
    if (m_nDown > 0) --m_nDown;
    if (m_nDown == 0) {
        m_bTouched = false;
        m_bMulti = false;
    }
}

// Fills the decoder fields step by step and returns false at the first failure without undoing the
// earlier steps; the caller must then call closeClip, as play does.
bool CCVideoPlayerImplLinux::openClip(const std::string& path)
{
    m_pLibs = GetVideoLibs();
    if (!m_pLibs) {
        CCLog("video: %s not played, FFmpeg is missing", path.c_str());
        return false;
    }
    if (m_pLibs->avformat_open_input(&m_pFormat, path.c_str(), nullptr, nullptr) < 0) {
        CCLog("video: %s cannot be opened", path.c_str());
        return false;
    }
    if (m_pLibs->avformat_find_stream_info(m_pFormat, nullptr) < 0) {
        CCLog("video: %s has no stream information", path.c_str());
        return false;
    }
    const AVCodec* pDecoder = nullptr;
    m_nStream = m_pLibs->av_find_best_stream(m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pDecoder, 0);
    if (m_nStream < 0 || !pDecoder) {
        CCLog("video: %s has no video stream", path.c_str());
        return false;
    }
    AVStream* pStream = m_pFormat->streams[m_nStream];
    m_pCodec = m_pLibs->avcodec_alloc_context3(pDecoder);
    if (!m_pCodec || m_pLibs->avcodec_parameters_to_context(m_pCodec, pStream->codecpar) < 0 ||
        m_pLibs->avcodec_open2(m_pCodec, pDecoder, nullptr) < 0) {
        CCLog("video: %s cannot be decoded", path.c_str());
        return false;
    }
    m_nWidth = m_pCodec->width;
    m_nHeight = m_pCodec->height;
    // The limits keep the RGBA buffer at 8192 x 8192 x 4 bytes, 256 MiB, at most, and the row
    // length well within an int.
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > 8192 || m_nHeight > 8192) {
        CCLog("video: %s has a bad frame size", path.c_str());
        return false;
    }
    // Turns timestamps into seconds: with a time base of 1/90000, a timestamp of 180000 is 2.0 s.
    m_dTimeBase = av_q2d(pStream->time_base);
    const AVRational rate = m_pLibs->av_guess_frame_rate(m_pFormat, pStream, nullptr);
    // The frame duration is the inverse of the rate, so 25/1 gives 0.04 s. An unknown rate has a
    // zero numerator and could not be inverted, hence the fallback.
    m_dFrameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
    m_pFrame = m_pLibs->av_frame_alloc();
    m_pPacket = m_pLibs->av_packet_alloc();
    m_rgba.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * 4, 0);
    return m_pFrame && m_pPacket;
}

// Can be called after a partial openClip and more than once: the FFmpeg free functions accept
// null, and the pointers are null afterwards. Without the library table nothing was ever opened,
// so there is nothing to free.
void CCVideoPlayerImplLinux::closeClip()
{
    if (!m_pLibs) {
        return;
    }
    m_pLibs->sws_freeContext(m_pSws);
    m_pSws = nullptr;
    m_pLibs->av_frame_free(&m_pFrame);
    m_pLibs->av_packet_free(&m_pPacket);
    m_pLibs->avcodec_free_context(&m_pCodec);
    m_pLibs->avformat_close_input(&m_pFormat);
    m_nStream = -1;
    m_bHaveFrame = false;
    m_bDirty = false;
    m_bEnded = false;
}

bool CCVideoPlayerImplLinux::decodeNext()
{
    // Asks for a finished frame first and feeds the decoder one packet only when it reports
    // EAGAIN. A decoder may need several packets before its first frame, so the loop runs until a
    // frame or an end comes out.
    for (;;) {
        const int got = m_pLibs->avcodec_receive_frame(m_pCodec, m_pFrame);
        if (got == 0) {
            // Scales to the size fixed in openClip, so a frame whose size changes in mid-clip
            // still fits m_rgba. The context is reused while the input stays the same and replaced
            // when it changes.
            m_pSws = m_pLibs->sws_getCachedContext(m_pSws, m_pFrame->width, m_pFrame->height,
                                                   static_cast<AVPixelFormat>(m_pFrame->format), m_nWidth,
                                                   m_nHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                                   nullptr);
            if (!m_pSws) return false;
            uint8_t* dst[4] = {m_rgba.data(), nullptr, nullptr, nullptr};
            int dstStride[4] = {m_nWidth * 4, 0, 0, 0};
            m_pLibs->sws_scale(m_pSws, m_pFrame->data, m_pFrame->linesize, 0, m_pFrame->height, dst, dstStride);
            const int64_t pts = m_pFrame->best_effort_timestamp;
            m_dFramePts = pts == AV_NOPTS_VALUE ? m_dFramePts + m_dFrameDuration : pts * m_dTimeBase;
            m_pLibs->av_frame_unref(m_pFrame);
            m_bHaveFrame = true;
            m_bDirty = true;
            return true;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) return false;
        // The decoder wants input.
        int read;
        // Packets of other streams, such as sound, are released and passed over.
        while ((read = m_pLibs->av_read_frame(m_pFormat, m_pPacket)) >= 0 && m_pPacket->stream_index != m_nStream) {
            m_pLibs->av_packet_unref(m_pPacket);
        }
        if (read < 0) {
            // A null packet tells the decoder that input is over. It then hands out the frames it
            // was holding back, and after them AVERROR_EOF, which ends the loop.
            m_pLibs->avcodec_send_packet(m_pCodec, nullptr);
        } else {
            m_pLibs->avcodec_send_packet(m_pCodec, m_pPacket);
            m_pLibs->av_packet_unref(m_pPacket);
        }
    }
}

// A clip that is running is stopped first, even if the new path turns out not to exist. True means
// the new clip is open and its overlay installed.
bool CCVideoPlayerImplLinux::play(const std::string& path)
{
    if (m_bPlaying) {
        cancelPlaying();
    }
    if (!FileExists(path)) {
        return false;
    }
    m_bPlaying = true;
    if (m_pDelegate) m_pDelegate->movieStartsPlaying();
    if (!openClip(path)) {
        closeClip();
        m_bPlaying = false;
        return false;
    }
    // Taken after opening, so the time spent probing the file does not make the first frames late.
    m_nStartMicros = clock::NowMicros();
    addOverlay();
    return true;
}

void CCVideoPlayerImplLinux::addOverlay()
{
    if (m_bOverlay) return;
    // Starts from a clean count, since touches of an earlier clip may have been cut off when its
    // overlay was removed.
    m_overlay.m_nDown = 0;
    m_overlay.m_bTouched = false;
    m_overlay.m_bMulti = false;
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (pDirector->getTouchDispatcher()) {
        pDirector->getTouchDispatcher()->addTargetedDelegate(&m_overlay, INT_MIN, true);
    }
    pDirector->setOverlayHook(&DrawHook, nullptr);
    m_bOverlay = true;
}

void CCVideoPlayerImplLinux::removeOverlay()
{
    if (!m_bOverlay) return;
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (pDirector->getTouchDispatcher()) {
        pDirector->getTouchDispatcher()->removeDelegate(&m_overlay);
    }
    // Another hook may have been set in the meantime; only our own is cleared.
    if (pDirector->getOverlayHook() == &DrawHook) {
        pDirector->setOverlayHook(nullptr, nullptr);
    }
    m_bOverlay = false;
}

// The delegate is told last, when the clip is closed, m_bPlaying is false and the overlay is gone,
// so it finds the player idle and can start the next clip from the callback.
void CCVideoPlayerImplLinux::finish()
{
    closeClip();
    m_bPlaying = false;
    removeOverlay();
    if (m_pDelegate) m_pDelegate->moviePlaybackFinished();
}

void CCVideoPlayerImplLinux::cancelPlaying()
{
    // With no open clip and no overlay there is nothing to stop, so a repeated call does not
    // notify the delegate again.
    if (m_pFormat || m_bOverlay) {
        finish();
    }
}

namespace {

const char* const kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_Position = a_position; v_texCoord = a_texCoord; }\n";
// Alpha is fixed at 1.0, so whatever alpha the clip carries cannot reach the framebuffer.
const char* const kFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = vec4(texture2D(u_texture, v_texCoord).rgb, 1.0); }\n";

GLuint CompileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        CCLog("video: shader does not compile");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

void CCVideoPlayerImplLinux::upload()
{
    if (!m_uTexture) {
        glGenTextures(1, &m_uTexture);
        ccGLBindTexture2D(m_uTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    ccGLBindTexture2D(m_uTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Specifies the texture anew with the current size each time, which lets one texture serve
    // clips of different dimensions.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_rgba.data());
    m_bDirty = false;
}

// Does nothing without an open clip. Frame times are compared with the wall time since play, so a
// slow view drops pictures instead of slowing the clip down.
void CCVideoPlayerImplLinux::draw()
{
    if (!m_pFormat) return;
    const double elapsed = static_cast<double>(clock::NowMicros() - m_nStartMicros) / 1e6;
    // Decode up to the frame due now.
    while (!m_bEnded && (!m_bHaveFrame || m_dFramePts + m_dFrameDuration <= elapsed)) {
        if (!decodeNext()) {
            m_bEnded = true;
        }
    }
    // The last frame gets its full duration before the clip finishes; a clip that gave no frame at
    // all finishes at once.
    if (m_bEnded && (!m_bHaveFrame || elapsed >= m_dFramePts + m_dFrameDuration)) {
        finish();
        return;
    }
    // Tested after the time keeping, so the clip runs on and can end without a surface. m_bDirty
    // stays set, and the newest frame is uploaded once there is one again.
    if (!sdl::HasSurface()) return;
    if (m_bDirty) upload();

    if (!m_uProgram) {
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) return;
        m_uProgram = glCreateProgram();
        glAttachShader(m_uProgram, vs);
        glAttachShader(m_uProgram, fs);
        // Attribute locations take effect at link time, so both are bound before glLinkProgram.
        // They match the engine's fixed slots used by ccGLEnableVertexAttribs below.
        glBindAttribLocation(m_uProgram, kCCVertexAttrib_Position, "a_position");
        glBindAttribLocation(m_uProgram, kCCVertexAttrib_TexCoords, "a_texCoord");
        glLinkProgram(m_uProgram);
        // Only marks the shaders for deletion; they live on while attached to the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
    }

    // Viewport, depth test and blending are saved here and put back at the end, because the engine
    // draws its next frame with them. Program and texture go through the ccGL functions, so the
    // engine's state cache stays in step.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = 0;
    int height = 0;
    sdl::GetDrawableSize(&width, &height);
    glViewport(0, 0, width, height);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    static const GLfloat kPositions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // Row 0 of the frame is its top line.
    static const GLfloat kTexCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    ccGLUseProgram(m_uProgram);
    glUniform1i(glGetUniformLocation(m_uProgram, "u_texture"), 0);
    ccGLBindTexture2D(m_uTexture);
    // With a buffer bound, the two array pointers below would be read as offsets into it instead
    // of as client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, kPositions);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
}

}  // namespace

// Accepts relative names only, and none with a \"..\" folder step, so the joined path cannot climb
// out of the writable folder by name: \"a/../b\" is refused, \"a..b\" is allowed.
void CCVideoPlayer::playMovieWithFile(const char* pszName)
{
    if (!pszName || !*pszName) return;
    const std::string name = pszName;
    if (name[0] == '/' || name == ".." || name.compare(0, 3, "../") == 0 || name.find("/../") != std::string::npos ||
        (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0)) {
        CCLog("video: refused name \"%s\"", pszName);
        return;
    }
    const std::string writable = platform::WritableFolder();
    if (!writable.empty() && FileExists(writable + name)) {
        playMovieWithPath((writable + name).c_str());
        return;
    }
    playMovieWithResourceFile(pszName);
}

void CCVideoPlayer::playMovieWithResourceFile(const char* pszName)
{
    if (!pszName) return;
    const std::string name = pszName;
    // Splits at the first dot, and playMovieWithName puts the dot back: \"intro.en.mp4\" becomes
    // \"intro\" and \"en.mp4\", then the same name again.
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return;
    playMovieWithName(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
}

void CCVideoPlayer::playMovieWithName(const char* pszName, const char* pszType)
{
    if (!pszName || !pszType) return;
    const std::string file = std::string(pszName) + "." + pszType;
    const std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str());
    // A lookup that returns the name unchanged is taken as not found, so a file of that name in
    // the current folder is not played by accident.
    if (full != file && FileExists(full)) {
        playMovieWithPath(full.c_str());
    }
}

void CCVideoPlayer::playMovieWithPath(const char* pszPath)
{
    if (pszPath) Impl().play(pszPath);
}

// The setting belongs to the player, not to a clip, and holds until it is changed again.
void CCVideoPlayer::setNoSkip(bool bNoSkip)
{
    Impl().m_bNoSkip = bNoSkip;
}

// The pointer is kept but not owned; set null here before the delegate is destroyed.
void CCVideoPlayer::setDelegate(CCVideoPlayerDelegate* pDelegate)
{
    Impl().m_pDelegate = pDelegate;
}

void CCVideoPlayer::userCancelPlaying()
{
    Impl().userCancelPlaying();
}

void CCVideoPlayer::cancelPlaying()
{
    Impl().cancelPlaying();
}

bool CCVideoPlayer::isPlaying()
{
    return Impl().m_bPlaying;
}

bool CCVideoPlayer::hasOverlay()
{
    return Impl().m_bOverlay;
}

void CCVideoPlayer::drawFrame()
{
    Impl().draw();
}

}  // namespace cc
