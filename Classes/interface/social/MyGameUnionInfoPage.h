#pragma once
// Page of page-table slot 93 (layout "mygameunioninfopage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CMyGameUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: the role counts the listed members.
    struct tagUnionMemberInfo {
        uint32_t dwRoleID = 0;
        std::string strName;
        std::string strPosition;
        int32_t nPower = 0;
        int32_t nLevel = 0;
        int32_t nPositionType = 0;
        int32_t nSceneID = 0;
        int32_t nValue56 = 0;
        bool bOnline = true;
        int32_t nOccupation = 0;
        int32_t nLogoutTime = 0;
        int32_t nValue68 = 0;
        // Display texts of the numbers and the scene ("%d", the map name or the
        // hours offline).
        std::string strRoleIDText;
        std::string strPowerText;
        std::string strLevelText;
        std::string strSceneText;
        std::string strValue56Text;
    };
    std::vector<tagUnionMemberInfo> m_vMemberList;

    // ---- Members and event records (the training union page shares them) ----
    static constexpr int kMembersPerPage = 8;
    // One dated event line.
    struct tagUnionRecord {
        uint32_t dwTime = 0;
        std::string strDate;
        std::string strText;
    };
    // Language text of a member's position name (0 for an unknown position).
    static int PositionTextID(int nPositionType);
    // The member with its position name.
    void SetUnionMemberInfo(const tagUnionMemberInfo& member) { AddMember(m_vMemberList, member); }
    // Online members first, then higher position, level and second value, then
    // the greater name; pages of eight.
    void SortMemberList() { m_nMemberPages = SortMembers(m_vMemberList); }
    void ClearUnionMemberInfo() { m_vMemberList.clear(); }
    // The line dated "%d-%d-%d" (local calendar) from the Unix time.
    void SetUnionRecord(uint32_t dwTime, const char* pszText) { AddRecord(m_vRecord, dwTime, pszText); }
    void ClearUnionRecord() { m_vRecord.clear(); }
    std::vector<tagUnionRecord> m_vRecord;
    int m_nMemberPages = 0;

    static void AddMember(std::vector<tagUnionMemberInfo>& list, const tagUnionMemberInfo& member);
    static int SortMembers(std::vector<tagUnionMemberInfo>& list);
    static void AddRecord(std::vector<tagUnionRecord>& list, uint32_t dwTime, const char* pszText);

    // The player's union, as the union information reply gives it; a new
    // record has empty texts, zeros and no ranking place (-1).
    struct tagMyGameUnionInfo {
        std::string strFirstText;
        uint32_t dwBadge = 0;
        std::string strName;
        uint32_t dwLevel = 0;
        uint32_t dwExp = 0;
        uint32_t dwMoney = 0;
        uint32_t dwMemberNum = 0;
        int32_t nRank = -1;
        uint32_t dwValue[3] = {0, 0, 0};
        std::string strDeclaration;
        // The player's own member entry in its wire form.
        uint8_t byMemberInfo[78] = {};
    };
    tagMyGameUnionInfo m_stUnionInfo;
    // Position of the listed member; -1 when the id is not listed.
    int GetMemZhiWeiById(uint32_t dwMemberID) const;
    // Members listed with the position.
    int GetZhiWeiNumByZhiWei(int nPosition) const;
    // Most members the position may have at the hall's level: 5 one, 1 no
    // limit (-1), 2-4 from the building table; 0 otherwise or without the table.
    int GetZhiWeiMaxNumByZhiWei(int nPosition) const;
    void SetMyUnionInfo(const tagMyGameUnionInfo& info) { m_stUnionInfo = info; }
    // Set once union information has arrived.
    bool m_bReady = false;
};
