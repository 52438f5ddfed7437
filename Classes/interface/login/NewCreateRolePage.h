#pragma once
// The role page (page-table slot 178): the account's roles on a two-card
// carousel (occupation 1 on card 0, occupation 2 on card 1), creating and
// deleting a role and entering the game. Also keeps the role-creation table
// for every page that needs an occupation's model, pictures or names.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGoods;

namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

class CNewCreateRolePage : public vx::ui::Dialog {
public:
    struct roleinfo {
        uint32_t dwRoleID = 0;
        char szName[32] = {};
        int nOccupation = 0;
        int nOccLevel = 0;
        int nLevel = 0;
        // Equipment position 0-9 -> goods; owned by the record.
        std::map<int, CGoods*> mapEquip;
        int nSpiritID = 0;
        uint32_t dwLastLogin = 0;
    };

    struct tagNewRoleInfo {
        int nIndex = 0;
        int nOcc = -1;
        std::vector<std::string> vOccNames;
        int nOccLevel = 0;
        int nRace = 0;
        bool bSex = false;
        int nModelID = 0;
        std::string strAction;
        int nCreateHeadImageSet = 0, nCreateHeadIcon = 0, nMinHeadImageSet = 0, nMinHeadIcon = 0;
        std::string strOccDesc;
        bool bOpen = false;
        // CREATESELECTIMAGESET … SELECTNOTSELECTICONID, in the table's order.
        int nIcons[24] = {};
        std::string strChangeAction;
        int nChangeModel = 0;
        float fRoleAngle = 0.0f;
        float fRoleScale = 1.0f;
    };

    // Longest name the name buffer keeps.
    static constexpr size_t kMaxName = 63;

    ~CNewCreateRolePage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Keeps the record (taking its goods) unless a role of its occupation is
    // listed already; 1 when kept, 0 when ignored (the goods stay with it).
    int AddRoleInfo(roleinfo& info);
    // Frees every record and its goods.
    void CleanRoleInfo();
    void EnterGame();
    void SavePlayerName(const char* pszName, int nCreate);
    void CreatePlayer();
    // The server refused the create: a later role list (another login) shows
    // the role page instead of entering the game with its first role.
    void CreateRefused();
    void DeleteRole(int nRoleID);
    int CheckNewRole() { return 0; }
    void DestroyMonsterResource() {}
    void InitData();
    void GetModelInfo(int nOcc, tagNewRoleInfo& info);
    // The table's entry of the occupation (the last one when several name it);
    // null when none does. Copies nothing, for per-frame readers.
    const tagNewRoleInfo* FindModelInfo(int nOcc);
    std::string GetRoleOccName(const tagNewRoleInfo& info, int nOccLevel);
    void GetModelIdAndAction(int nOcc, int& nModelID, std::string& strAction);

    const std::vector<roleinfo>& GetRoleInfo() const { return m_vRoles; }
    int GetSelectedCard() const { return m_nSelected; }
    bool IsDimmed() const { return m_bDim; }
    bool IsSwitching() const { return m_bSwitching; }
    uint32_t GetLastLoginRoleID() const { return m_dwLastLoginRole; }
    const char* GetStoredName() const { return m_szName; }
    // The plate text of card 0 or 1 as last drawn.
    const char* GetPlateText(int nCard) const { return nCard == 1 ? m_szPlate[1] : m_szPlate[0]; }

    // Set when a role is created: the role-list handler then stays on this page.
    bool m_bNewRole = false;

private:
    static void FreeGoods(roleinfo& info);
    const roleinfo* RoleOfCard(int nCard) const;
    void StartSwitch(int nTowards);
    void RenderCards();
    void RenderPlates();

    std::vector<roleinfo> m_vRoles;
    std::map<int, tagNewRoleInfo> m_mapTable;
    int m_nSelected = 0;
    bool m_bSwitching = false;
    int m_nSwitchTo = 0;
    int m_nSwitchCount = 20;
    float m_fFade[2] = {255.0f, 255.0f};
    float m_fSizeStepW[2] = {}, m_fSizeStepH[2] = {};
    float m_fBob = 0.0f;
    float m_fBobDir = 1.0f;
    bool m_bDim = false;
    bool m_bPressed = false;
    char m_szName[64] = {};
    bool m_bAutoEnter = false;
    bool m_bHasRoles = false;
    uint32_t m_dwLastLoginRole = 0;
    unsigned int m_hBack = 0, m_hOver = 0, m_hStart = 0, m_hCard[2] = {0, 0}, m_hDesc[2] = {0, 0};
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint16_t m_wStyle7[9] = {};
    char m_szPlate[2][128] = {};
};
