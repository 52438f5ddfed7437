#pragma once
// The one check of a resource path read from a table, a data file or a server
// message before it is loaded.

// True when the name may be loaded: not empty, relative (no leading slash or
// backslash, no drive or colon form) and without a ".." part ("/" and "\\"
// both separate parts), so it stays under the resource roots.
bool IsSafeAssetName(const char* pszName);
