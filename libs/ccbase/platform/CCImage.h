#pragma once

#include "cocoa/CCObject.h"

namespace cc {

// An image file decoded into one pixel array for the texture layer. Rows run top
// to bottom without padding; a pixel is R, G, B (3 bytes) or R, G, B, A (4 bytes,
// m_hasAlpha). Every reader takes (data, length), never reads past the length and
// refuses sizes above kMaxSide per side or kMaxPixels in all.
class CCImage : public CCObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtTiff = 2,
        kFmtWebp = 3,
        kFmtTGA = 4,
        kFmtRawData = 5,
        kFmtUnKnown = 6,
    };

    static const unsigned kMaxSide = 0xFFFF;
    static const unsigned long kMaxPixels = 8192UL * 8192UL;

    // True when width x height is a size every reader accepts.
    static bool isSizeAllowed(unsigned long width, unsigned long height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               width * height <= kMaxPixels;
    }

    CCImage();
    virtual ~CCImage();

    // Decodes data of dataLen bytes as format fmt (an EImageFormat value; any other
    // value goes to the platform decoder). width, height and bitsPerComponent are
    // used only by kFmtRawData. False for null data, an empty or damaged input.
    bool initWithImageData(const void* data, long dataLen, int fmt = kFmtUnKnown,
                           int width = 0, int height = 0, int bitsPerComponent = 8);

    // Writes a PNG when the path contains ".png", else a JPEG at full quality; the
    // file appears whole or not at all. isToRGB drops the alpha channel. False when
    // there is nothing to write or the file could not be written.
    bool saveToFile(const char* filePath, bool isToRGB);

    virtual unsigned short getWidth() const { return m_width; }
    virtual unsigned short getHeight() const { return m_height; }
    virtual int getBitsPerComponent() const { return m_bitsPerComponent; }

    unsigned char* getData() const { return m_pixelData; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultipliedAlpha() const { return m_premultiplied; }
    // Bytes in the pixel array: width x height x (4 with alpha, else 3).
    unsigned long getDataLen() const;

private:
    CCImage(const CCImage&) = delete;
    CCImage& operator=(const CCImage&) = delete;

    void clear();
    bool initWithPngData(const unsigned char* data, unsigned long len);
    bool initWithWebpData(const unsigned char* data, unsigned long len);
    bool initWithTgaData(const unsigned char* data, unsigned long len);
    bool initWithRawData(const unsigned char* data, unsigned long len, int width, int height,
                         int bitsPerComponent);

    // Platform decoder and encoder (platform/linux/CCImageLinux.cpp). The decoder
    // always yields 4-byte pixels, premultiplied exactly when the source had alpha.
    bool initWithPlatformData(const unsigned char* data, unsigned long len);
    static bool saveWithPlatformEncoder(const char* path, const unsigned char* pixels,
                                        unsigned width, unsigned height, int channels, bool png);

protected:
    unsigned short m_width;
    unsigned short m_height;
    int m_bitsPerComponent;
    unsigned char* m_pixelData;
    bool m_hasAlpha;
    bool m_premultiplied;
};

} // namespace cc
