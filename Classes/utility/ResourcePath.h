#pragma once
// The one check of a resource path read from a table or a server message
// before it is loaded.

// True when the path may be loaded: not empty, relative (no leading slash, no
// drive or colon form) and without a ".." part, so it stays under the resource roots.
bool ResourcePathAllowed(const char* pszPath);
