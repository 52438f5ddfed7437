/*
 * Turns an XML atlas description into lookup tables and loads the atlas texture once it is asked
 * for. Create numbers the images in file order; m_vImage holds their rectangles by that number,
 * and the other tables map hashed names and icon numbers onto it. Callers go from a name through
 * QueryIndex to an index, then through GetRect to pixels. Indices hold until the next Create or
 * Destroy, which empty the tables. The texture handle has its own life: it can return to 0 and be
 * loaded again without touching the tables.
 */
#include "vxUI/vxImageSet.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

#include "platform/CCClock.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"

namespace vx {
namespace ui {

namespace {

// MathHash of a, sep and b joined; names up to 255 bytes in all are joined on the stack.
uint32_t HashJoined(const char* a, const char* sep, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    const size_t la = std::strlen(a);
    const size_t ls = std::strlen(sep);
    const size_t lb = std::strlen(b);
    char buf[256];
    // The strict comparison keeps one byte for the terminator. Longer names take the heap path
    // below and hash the same joined text, so lookups do not depend on length.
    if (la + ls + lb < sizeof(buf)) {
        std::memcpy(buf, a, la);
        std::memcpy(buf + la, sep, ls);
        std::memcpy(buf + la + ls, b, lb);
        buf[la + ls + lb] = '\0';
        return vx::math::MathHash(buf);
    }
    std::string joined;
    joined.reserve(la + ls + lb);
    joined.append(a, la).append(sep, ls).append(b, lb);
    return vx::math::MathHash(joined.c_str());
}

// Integer attribute, decimal or "0x" hexadecimal; 0 when missing.
int16_t ReadShort(const tinyxml2::XMLElement* pElement, const char* pszName)
{
    return static_cast<int16_t>(vx::math::str2int32(pElement->Attribute(pszName)));
}

}  // namespace

ImageSet::ImageSet()
    : m_wTexWidth(0), m_wTexHeight(0), m_dwLastUseTime(0), m_hTexture(0), m_bLoadFailed(false), m_nLoadFailedAt(0)
{
}

ImageSet::~ImageSet() {}

bool ImageSet::Create(const char* pszFile)
{
    // Emptying first restarts the numbering together with m_vImage. It also means a failed read
    // leaves an empty set, not the previous one.
    Destroy();

    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* pRoot = nullptr;
    if (pszFile && vx::resource::OpenXMLDocument(pszFile, &doc)) {
        pRoot = doc.RootElement();
    }

    if (pRoot) {
        const char* pszImage = pRoot->Attribute("imagefile");
        m_strImageFile = pszImage ? pszImage : "";

        // One running number across all groups.
        unsigned int nCounter = 0;
        for (const tinyxml2::XMLElement* pGroup = pRoot->FirstChildElement(); pGroup;
             pGroup = pGroup->NextSiblingElement()) {
            const char* pszGroup = pGroup->Name();
            m_mapGroup[pszGroup] = true;

            std::map<uint32_t, uint16_t> mapLocal;
            // Index 65530 is the last one stored, so the cast to uint16_t cannot wrap. Groups
            // after that point are still registered, but without images.
            for (const tinyxml2::XMLElement* pImage = pGroup->FirstChildElement("Image");
                 pImage && nCounter <= MAX_IMAGE_INDEX; pImage = pImage->NextSiblingElement()) {
                const char* pszName = pImage->Attribute("name");
                const uint16_t wIndex = static_cast<uint16_t>(nCounter);
                // A repeated name overwrites the earlier index, yet both images stay in m_vImage,
                // so the numbers of later images do not shift.
                m_mapIndex[HashJoined(pszGroup, "/", pszName)] = wIndex;
                mapLocal[vx::math::MathHash(pszName ? pszName : "")] = wIndex;
                tagImage image;
                image.xpos = ReadShort(pImage, "xpos");
                image.ypos = ReadShort(pImage, "ypos");
                image.width = ReadShort(pImage, "width");
                image.height = ReadShort(pImage, "height");
                m_vImage.push_back(image);
                ++nCounter;
            }
            m_mapGroupIndex[HashJoined(pszGroup, "/", "")] = std::move(mapLocal);
        }
    }

    m_vIcon.reserve(ICON_COUNT);
    for (unsigned int c = 0; c < ICON_COUNT; ++c) {
        char szName[8];
        // Pads to four digits: 7 becomes "0007", and the highest number gives "1023".
        std::snprintf(szName, sizeof(szName), "%4.4u", c);
        // Validate is asked first because QueryIndex would print a console line for every icon
        // number the file does not define. Those numbers fall back to image 0.
        m_vIcon.push_back(Validate("Icon", szName) ? QueryIndex("Icon", szName) : 0);
    }
    return pRoot != nullptr;
}

void ImageSet::Destroy()
{
    // Drops this set's use of the texture; other users of the same file keep theirs.
    vx::graphics::DeleteTexture(m_hTexture);
    m_hTexture = 0;
    m_wTexWidth = 0;
    m_wTexHeight = 0;
    m_bLoadFailed = false;
    m_strImageFile.clear();
    m_mapGroup.clear();
    m_mapIndex.clear();
    m_mapGroupIndex.clear();
    m_vImage.clear();
    m_vIcon.clear();
}

unsigned int ImageSet::GetImageTexture()
{
    if (m_hTexture == 0 && !m_strImageFile.empty()) {
        // A missing atlas is looked for again on a later use (an update may
        // bring it), but not on every frame.
        const int64_t now = cc::clock::MonotonicMicros();
        // A failure at 5,000,000 µs makes a call at 5,900,000 return 0 at once, while one at
        // 6,000,000 tries the file again.
        if (m_bLoadFailed && now - m_nLoadFailedAt < LOAD_RETRY_MICROS)
            return 0;
        m_dwLastUseTime = vx::time::GetCurTime();
        const unsigned int hTexture = vx::graphics::CreateTexture(m_strImageFile.c_str(), false);
        cc::CCTexture2D* pTexture = vx::graphics::GetTexture(hTexture);
        // The handle is kept only if it resolves to a texture. Otherwise m_hTexture stays 0, which
        // is what makes a later call try again.
        if (pTexture) {
            m_hTexture = hTexture;
            const unsigned int w = pTexture->getPixelsWide();
            const unsigned int h = pTexture->getPixelsHigh();
            m_wTexWidth = static_cast<uint16_t>(w > 0xFFFF ? 0xFFFF : w);
            m_wTexHeight = static_cast<uint16_t>(h > 0xFFFF ? 0xFFFF : h);
            m_bLoadFailed = false;
        } else {
            m_bLoadFailed = true;
            m_nLoadFailedAt = now;
        }
    }
    return m_hTexture;
}

bool ImageSet::Validate(const char* pszGroup)
{
    return pszGroup && m_mapGroup.find(pszGroup) != m_mapGroup.end();
}

bool ImageSet::Validate(const char* pszGroup, const char* pszName)
{
    return m_mapIndex.find(HashJoined(pszGroup, "/", pszName)) != m_mapIndex.end();
}

unsigned short ImageSet::QueryIndex(const char* pszGroup, const char* pszName)
{
    // The same entry Validate finds: of two names with one hash, the later image.
    const auto it = m_mapIndex.find(HashJoined(pszGroup, "/", pszName));
    if (it != m_mapIndex.end()) {
        return it->second;
    }
    if (pszGroup && pszGroup[0] != '\0') {
        std::printf("ImageSet::QueryIndex(%s/%s) Name doesn't exist.\n", pszGroup, pszName ? pszName : "");
    }
    // This 0 cannot be told apart from the first image, so callers that care must ask Validate.
    return 0;
}

void ImageSet::GetRect(unsigned short nIndex, RECTF* pOut)
{
    if (!pOut || nIndex >= m_vImage.size()) {
        return;
    }
    const tagImage& image = m_vImage[nIndex];
    pOut->left = image.xpos;
    // The sum is computed as int, so 30000 + 5000 gives 35000 although it exceeds the int16_t
    // range of the fields.
    pOut->right = static_cast<float>(image.xpos + image.width);
    pOut->top = image.ypos;
    pOut->bottom = static_cast<float>(image.ypos + image.height);
}

void ImageSet::GetIconRect(unsigned short nIcon, RECTF* pOut)
{
    // In a set without images even the fallback to image 0 is out of range, and pOut stays
    // unchanged.
    GetRect(nIcon < m_vIcon.size() ? m_vIcon[nIcon] : 0, pOut);
}

}  // namespace ui
}  // namespace vx
