#include "interface/social/CreateGameUnionPage.h"

#include <tinyxml2.h>

#include "vxFormat/vxFormat.h"
#include "vxResource/vxResource.h"

bool CCreateGameUnionPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    LoadCrerateUnionXML_Data();
    return bOk;
}

void CCreateGameUnionPage::LoadCrerateUnionXML_Data()
{
    m_mapBadge.clear();
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument("data/creategameunion.xml", &doc)) {
        return;
    }
    const tinyxml2::XMLElement* pRoot = doc.FirstChildElement();
    if (!pRoot) {
        return;
    }
    if (const tinyxml2::XMLElement* pName = pRoot->FirstChildElement("UNIONNAME")) {
        const int nLen = pName->IntAttribute("namelen", 0);
        if (nLen != 0) {
            m_nNameLenLimit = nLen;
        }
    }
    for (const tinyxml2::XMLElement* p = pRoot->FirstChildElement("UNIONBADGE"); p;
         p = p->NextSiblingElement("UNIONBADGE")) {
        PushBackUnionBadge(p->UnsignedAttribute("id", 0), p->UnsignedAttribute("createpageimagesetid", 0),
                           p->UnsignedAttribute("createpageiconid", 0), p->UnsignedAttribute("headshowimagesetid", 0),
                           p->UnsignedAttribute("headshowiconid", 0));
    }
}

void CCreateGameUnionPage::PushBackUnionBadge(uint32_t nID, uint32_t nBigSet, uint32_t nBigIcon, uint32_t nSmallSet,
                                              uint32_t nSmallIcon)
{
    tagBadgeIconInfo info;
    vx::format::Format(info.idText, sizeof(info.idText), "%d", static_cast<int>(nID));
    info.createPageImageSetId = nBigSet;
    info.createPageIconId = nBigIcon;
    info.headShowImageSetId = nSmallSet;
    info.headShowIconId = nSmallIcon;
    m_mapBadge[nID] = info;
}

bool CCreateGameUnionPage::GetGameUnionIconInfoSmall(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const
{
    const auto it = m_mapBadge.find(nBadgeID);
    if (it == m_mapBadge.end()) {
        return false;
    }
    nImageSetID = it->second.headShowImageSetId;
    nIconID = it->second.headShowIconId;
    return true;
}
