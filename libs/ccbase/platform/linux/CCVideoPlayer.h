#pragma once
// Full-screen video over the game view, in place of the iOS movie player. The
// clip is decoded with FFmpeg (libavformat, libavcodec, libswscale; loaded when
// the first clip plays, see VideoLibs.h) into one texture that is drawn over
// the whole view after the scene, at the clip's own pace on the engine clock. While it shows, an overlay takes every touch;
// one finger lifted in the upper right (right 30 %, upper half) skips the clip
// unless skipping is forbidden. No sound track is played. Main thread only.

namespace cc {

class CCVideoPlayerDelegate {
public:
    virtual ~CCVideoPlayerDelegate() {}
    virtual void movieStartsPlaying() {}
    virtual void moviePlaybackFinished() {}
};

class CCVideoPlayer {
public:
    // The writable folder's copy of the file first, else the application's own.
    static void playMovieWithFile(const char* pszName);
    // "name.type" from the application's files; nothing without a ".".
    static void playMovieWithResourceFile(const char* pszName);
    static void playMovieWithName(const char* pszName, const char* pszType);
    // Plays the file when it exists and can be decoded; nothing otherwise.
    static void playMovieWithPath(const char* pszPath);

    static void setNoSkip(bool bNoSkip);
    static void setDelegate(CCVideoPlayerDelegate* pDelegate);
    // Stops the clip unless skipping is forbidden.
    static void userCancelPlaying();
    // Stops the clip and removes the overlay.
    static void cancelPlaying();
    static bool isPlaying();
    // The overlay (touch catcher and drawing) is in place.
    static bool hasOverlay();

    // Draws the current frame over the view; called after the scene.
    static void drawFrame();
};

}  // namespace cc
