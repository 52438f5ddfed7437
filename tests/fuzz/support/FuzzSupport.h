#pragma once
// Shared set-up of the fuzz targets: a private resource folder searched before
// the bundled assets, the headless GL view with the UI manager loaded, and the
// end of a run as a frame ends. Main thread only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fuzz {

// The process's private folder ("/tmp/veilfuzz-XXXXXX/"), removed at exit. It
// is the file layer's first search path, the bundled assets the second.
const std::string& Root();

// Writes the bytes to a file below Root() (parent folders created) and drops
// the file layer's cached answers. Returns the full path; empty on failure.
std::string Put(const std::string& relative, const uint8_t* data, size_t size);

// Opens the headless view (SDL_VIDEODRIVER=offscreen, 960 x 640 window showing
// the 960 x 640 design space), hands it to the director and loads the engine
// configuration's graphics and UI (fonts, image sets); voice messages play
// to a silent output instead of a sound device. Once; false when no view can
// be made.
bool OpenView();

// Takes a texture handle on every picture (.png, .jpg) in the named folders
// of the search paths and of the build's generated assets, and keeps it to
// the end of the process: a page that
// loads its backdrop when it opens and frees it when it closes then finds it
// in the texture cache instead of decoding it on every input. Once.
void HoldPictures(std::initializer_list<const char*> folders);

// What the end of a frame does: pops the autorelease pool and waits for GL.
// A voice message playing is played out first (its whole file read).
void EndFrame();

// The input as text: its bytes followed by a terminating zero.
std::string Text(const uint8_t* data, size_t size);

// A game message picked by the input's byte 0 and followed by the input's
// other bytes: the picks are the plain commands (1/p, a 6-byte header) then
// the extended sub-ids (1/247 and the sub-id, 10 bytes), or the sub-ids
// first when bExtFirst. The order is the corpus's: seeds depend on it.
// Empty when the input is.
std::vector<uint8_t> GameMsg(const uint8_t* data, size_t size, std::initializer_list<uint8_t> plain,
                             std::initializer_list<uint32_t> ext, bool bExtFirst = false);

}  // namespace fuzz
