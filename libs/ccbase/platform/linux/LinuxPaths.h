#pragma once
// Folders of the running game on Linux, in place of the iOS document folder and
// application bundle: an XDG data folder for what the game writes and an assets
// folder for what it ships (with the build's generated files beside it). No
// sandbox or iCloud backup flags.

#include <string>

namespace cc {
namespace platform {

// Folder for everything the game writes, ending in "/": the override when set,
// else $XDG_DATA_HOME/veilclient/, else ~/.local/share/veilclient/. Created on
// demand with mode 0700. Empty (with a console line) when it cannot be created.
std::string WritableFolder();
// Replaces the writable folder (tests, portable installs); an empty path removes the override.
void SetWritableFolderOverride(const std::string& path);

// Folder of the shipped game files, ending in "/": the folder given to
// SetResourceFolder, else $VEIL_ASSETS (a relative one made whole against the
// working folder), else the nearest "assets" folder found
// walking up from the executable's folder. Empty (with a console line) when none is found.
std::string ResourceFolder();
// Sets the resource folder (the command line does, at start); a relative path is
// made whole against the working folder of the call; an empty path restores the default.
void SetResourceFolder(const std::string& path);

// Folder of the game files the build writes (font sheets, sample models and
// grids, frame-only layouts, the shipped list), searched after the resource
// folder; ending in "/": the folder given to SetGeneratedFolder, else the nearest
// "generated-assets" folder walking up from the executable's folder. Empty when
// there is none.
std::string GeneratedFolder();
// Sets the generated folder; an empty path restores the default.
void SetGeneratedFolder(const std::string& path);

} // namespace platform
} // namespace cc
