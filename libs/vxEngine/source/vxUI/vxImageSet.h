#pragma once
// vx::ui::ImageSet: a texture atlas. One image file plus named sub-rectangles
// grouped by name, and a flat table of numbered icons. The texture is loaded on
// first use and may be dropped by the UI manager's purge; the next use loads it
// again. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"

namespace vx {
namespace ui {

class ImageSet {
public:
    // A rectangle of the atlas image in pixels, rows counted from the first row.
    struct tagImage {
        int16_t xpos;
        int16_t ypos;
        int16_t width;
        int16_t height;
    };

    // Icon numbers 0..ICON_COUNT-1 are the images of the group "Icon" named "%4.4d".
    static constexpr unsigned int ICON_COUNT = 1024;
    // Images numbered beyond this in one file are not read.
    static constexpr unsigned int MAX_IMAGE_INDEX = 65530;

    ImageSet();
    virtual ~ImageSet();

    // Reads an image-set file. False when it cannot be opened or has no root
    // element (the icon table is then all image 0).
    bool Create(const char* pszFile);
    // Releases the texture and empties the groups, images and icons.
    void Destroy();
    // The atlas texture handle, loading it on first use; 0 when there is no
    // image file or it cannot be loaded. After a failed load the next use
    // that comes LOAD_RETRY_MICROS (monotonic clock) later tries again.
    unsigned int GetImageTexture();
    static constexpr int64_t LOAD_RETRY_MICROS = 1000000;

    // The set has a group of exactly this name (case-sensitive).
    bool Validate(const char* pszGroup);
    // "group/name" names an image (case-insensitive hash).
    bool Validate(const char* pszGroup, const char* pszName);
    // The image index of name in group; 0 when missing, with a line on standard
    // output unless the group text is empty.
    unsigned short QueryIndex(const char* pszGroup, const char* pszName);
    // left = xpos, right = xpos + width, top = ypos, bottom = ypos + height;
    // an index beyond the images leaves pOut unchanged.
    void GetRect(unsigned short nIndex, RECTF* pOut);
    // GetRect of the icon's image; an icon number beyond the table uses image 0.
    void GetIconRect(unsigned short nIcon, RECTF* pOut);

    // The fields are read and stamped by the UI manager and the controls (last
    // use time, texture purge).
    std::string m_strImageFile;
    uint16_t m_wTexWidth;
    uint16_t m_wTexHeight;
    std::map<std::string, bool> m_mapGroup;
    // MathHash("group/name") -> image index.
    std::map<uint32_t, uint16_t> m_mapIndex;
    // MathHash("group/") -> (MathHash(name) -> image index).
    std::map<uint32_t, std::map<uint32_t, uint16_t>> m_mapGroupIndex;
    std::vector<tagImage> m_vImage;
    std::vector<uint16_t> m_vIcon;
    // Game clock (ms) of the last use; stamped by users and when the texture loads.
    uint32_t m_dwLastUseTime;
    unsigned int m_hTexture;

private:
    // The last load failed, at m_nLoadFailedAt (cc::clock monotonic µs).
    bool m_bLoadFailed;
    int64_t m_nLoadFailedAt;
};

}  // namespace ui
}  // namespace vx
