#ifndef CC_TEXTURES_ZIPUTILS_H
#define CC_TEXTURES_ZIPUTILS_H

// Inflaters for compressed texture files (".ccz" and ".gz" PVR files).

namespace cc {

class ZipUtils {
public:
    // Inflates a CCZ file (16-byte header "CCZ!", big-endian compression type 0 =
    // zlib, version at most 2, reserved word, uncompressed length; then one zlib
    // stream) into a new buffer the caller frees with delete[]. Returns the
    // inflated length, or -1 (with *out null) for a missing or damaged file.
    static int ccInflateCCZFile(const char* path, unsigned char** out);
    // Inflates a gzip (or zlib) file the same way.
    static int ccInflateGZipFile(const char* path, unsigned char** out);

    // Largest inflated length accepted.
    static const unsigned long kMaxInflatedSize = 64UL * 1024 * 1024;
};

} // namespace cc

#endif
