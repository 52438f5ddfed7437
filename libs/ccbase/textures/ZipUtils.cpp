/*
 * Reads a compressed file whole into memory and inflates it with zlib into a new[] buffer that
 * passes to the caller. The CCZ path learns the inflated length from its header, so it allocates
 * once and makes a single uncompress call. The gzip path doesn't use a stored length, so it runs
 * inflate in a loop over a growing vector and copies the result out at the end. Both clear *out
 * first and set it only after the whole stream has been decoded.
 */
#include "textures/ZipUtils.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace cc {

namespace {

// The file's bytes; the file layer's shared buffer is copied out so it can be reused.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data)
        return false;
    // A non-null result of size 0 leaves bytes empty and still counts as read, so the callers
    // check the size themselves.
    bytes.assign(data, data + size);
    // The cache belongs to the file layer and must not be deleted here; a buffer from elsewhere is
    // this function's to free.
    if (data != GetUnCompressBytesCache())
        delete[] data;
    return true;
}

unsigned long readBE32(const unsigned char* p)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would not
    // fit after << 24. Bytes 00 01 00 00 give 65536.
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

unsigned int readBE16(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 8) | p[1];
}

} // namespace

int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out)
{
    *out = nullptr;
    std::vector<unsigned char> file;
    if (!path || !readWholeFile(path, file)) {
        CCLog("ZipUtils: cannot read %s", path ? path : "(null)");
        return -1;
    }
    const size_t kHeaderSize = 16;
    // The size test goes first: it keeps the memcmp and the header reads below, up to byte 15,
    // inside the vector.
    if (file.size() < kHeaderSize || std::memcmp(file.data(), "CCZ!", 4) != 0) {
        CCLog("ZipUtils: %s is not a CCZ file", path);
        return -1;
    }
    const unsigned int compression = readBE16(&file[4]);
    const unsigned int version = readBE16(&file[6]);
    const unsigned long length = readBE32(&file[12]);
    // Checked before the allocation, so a damaged length field cannot request a huge buffer; the
    // limit also keeps the length within the int that is returned.
    if (compression != 0 || version > 2 || length == 0 || length > kMaxInflatedSize) {
        CCLog("ZipUtils: unsupported CCZ header in %s", path);
        return -1;
    }

    unsigned char* buffer = new unsigned char[length];
    // Goes in as the buffer's capacity and comes back as the number of bytes written. A stream
    // shorter than the header claims still ends with Z_OK, which is why the two lengths are
    // compared below.
    uLongf inflated = length;
    const int result = uncompress(buffer, &inflated, file.data() + kHeaderSize,
                                  static_cast<uLong>(file.size() - kHeaderSize));
    if (result != Z_OK || inflated != length) {
        CCLog("ZipUtils: damaged CCZ stream in %s", path);
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return static_cast<int>(length);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out)
{
    *out = nullptr;
    std::vector<unsigned char> file;
    if (!path || !readWholeFile(path, file) || file.empty()) {
        CCLog("ZipUtils: cannot read %s", path ? path : "(null)");
        return -1;
    }

    z_stream stream;
    // Zeroed allocator fields make zlib use its own default allocation functions.
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, 15 + 32) != Z_OK) // gzip or zlib header
        return -1;

    // First guess is four times the packed size, at least 4096: a 100-byte file starts with 4096
    // bytes, a 10000-byte file with 40000.
    std::vector<unsigned char> inflated(file.size() * 4 < 4096 ? 4096 : file.size() * 4);
    stream.next_in = file.data();
    stream.avail_in = static_cast<uInt>(file.size());
    int result = Z_OK;
    size_t produced = 0;
    while (result == Z_OK) {
        // A full buffer is doubled, clamped to kMaxInflatedSize, so inflate has output room on
        // each pass. With room available, a truncated file ends the loop through Z_BUF_ERROR
        // instead of spinning.
        if (produced == inflated.size()) {
            if (inflated.size() >= kMaxInflatedSize) {
                result = Z_MEM_ERROR;
                break;
            }
            inflated.resize(inflated.size() * 2 > kMaxInflatedSize ? kMaxInflatedSize
                                                                   : inflated.size() * 2);
        }
        // Recomputed on each pass because resize may have moved the storage.
        stream.next_out = inflated.data() + produced;
        stream.avail_out = static_cast<uInt>(inflated.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        produced = inflated.size() - stream.avail_out;
    }
    // Runs before the result is judged, so zlib's state is released on success and failure alike.
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        CCLog("ZipUtils: damaged or oversized gzip stream in %s", path);
        return -1;
    }

    // A stream that inflates to nothing still yields a one-byte buffer, with a return value of 0.
    unsigned char* buffer = new unsigned char[produced ? produced : 1];
    if (produced)
        std::memcpy(buffer, inflated.data(), produced);
    *out = buffer;
    return static_cast<int>(produced);
}

} // namespace cc
