#pragma once
// Page of page-table slot 92 (layout "creategameunionpage.xml"); owns the union badges.

#include <cstdint>
#include <map>

#include "vxUI/vxDialog.h"

class CCreateGameUnionPage : public vx::ui::Dialog {
public:
    struct tagBadgeIconInfo {
        char idText[32] = {0};
        uint32_t createPageImageSetId = 0;
        uint32_t createPageIconId = 0;
        uint32_t headShowImageSetId = 0;
        uint32_t headShowIconId = 0;
    };

    bool Create(const char* pszFile) override;
    // The small badge icon drawn over a player's head; false (values untouched) for an unknown id.
    bool GetGameUnionIconInfoSmall(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const;
    void PushBackUnionBadge(uint32_t nID, uint32_t nBigSet, uint32_t nBigIcon, uint32_t nSmallSet,
                            uint32_t nSmallIcon);
    // Reads "data/creategameunion.xml"; a missing or broken file leaves no badges.
    void LoadCrerateUnionXML_Data();

    std::map<uint32_t, tagBadgeIconInfo> m_mapBadge;
    int m_nNameLenLimit = 8;
};
