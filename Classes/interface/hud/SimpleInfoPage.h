#pragma once
// The town info bar (page-table slot 20, layout "simpleinfopage.xml"): the
// role's portrait, name and level, fight power, VIP level, stamina, gold,
// money and experience, the line label, the function icons with their
// counters, the improvement hints, the online-reward box and the pending
// notices (team invitations, friend requests, ladder results). Everything is
// drawn from live role data each frame; the page keeps only touch state,
// queued notices, hint flags and animation clocks.

#include <cstdint>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CSimpleInfoPage : public vx::ui::Dialog, public CEquipMarks {
public:
    // One queued notice: the first bytes of the server message and a value.
    struct sparam {
        char data[256];
        int32_t nValue;
    };

    ~CSimpleInfoPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override { ShowWindow(true); }
    void Close() override { ShowWindow(false); }

    // Queue a team invitation / friend request; keep the newest ladder notice.
    void yaoqingtishi(char* pData, int nLength, int nValue);
    void addfriendtishi(char* pData, int nLength, int nValue);
    void addladderfightfailtishi(char* pData, int nLength, int nValue);

    void SetWuJiangWaken(bool bOn) { m_bGeneralWaken = bOn; }

    void PlayFightPowerChangeEffect(bool bPlay);
    void PlayEffectOnControl(int nControlID);
    void SetShowFightPower(bool bShow);
    // Buys stamina, or toasts that it is full.
    void TouchGouMaiTiLi();
    RECTF GetRoleRectf();
    void SetAutPathSeqAnim();
    // A reward box is pressed while the online reward is open.
    bool GetOpenClothingBags();

    // The first box (1-3) not taken yet; 0 when all three are.
    int FirstOpenBox();
    // Seconds the role has been online today.
    int OnlineSeconds();
    // "m:ss" of the seconds left.
    static void RemainText(int nSeconds, char* pOut, size_t nSize);
    // VIP level icon of image set 25; -1 for none.
    static int VipIcon(int nLevel);
    // The hint kinds of this frame (rebuilt by Render).
    const std::vector<int>& HintKinds() const { return m_vHintKind; }

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hLineTexture = 0;
    uint16_t m_wCaptionFrame[9] = {};
    bool m_bShowCaption = false;
    int m_nTouchID = -1;
    int m_nLeftPressed = -1;
    bool m_bLinePressed = false;
    int m_nIconSelected = -1;
    int m_nBoxPressed = -1;
    int m_nLastTaskCount = 0;
    int m_nLastMailCount = 0;
    std::vector<sparam> m_vInvite;
    std::vector<sparam> m_vFriend;
    std::vector<sparam> m_vLadder;
    bool m_bNoticeShown = false;
    bool m_bGeneralWaken = false;
    bool m_bGeneralSkill = false;
    bool m_bRoleSkill = false;
    bool m_bMeridian = false;
    std::vector<int> m_vHintKind;
    std::vector<RECTF> m_vHintRect;
    float m_fEffectX = 0.0f;
    float m_fEffectY = 0.0f;
    vx::ui::Manager::tagSequecenAnim m_noticeAnim;
    vx::ui::Manager::tagSequecenAnim m_rewardAnim;
    vx::ui::Manager::tagSequecenAnim m_badgeAnim;
    vx::ui::Manager::tagSequecenAnim m_powerAnim;
    vx::ui::Manager::tagSequecenAnim m_controlAnim;
    vx::ui::Manager::tagSequecenAnim m_autoWalkAnim;
    vx::ui::Manager::tagSequecenAnim m_hintAnim[4];

private:
    // Copies the record into the list (replacing the list's content, or
    // skipped when an equal record is queued) and restarts the notice mark.
    void QueueNotice(std::vector<sparam>& list, const char* pData, int nLength, int nValue, bool bReplace = false);
    void UpdateNoticeIcon();
    void AnswerNotice();
    void DrawNoticeIcon();
    void DrawStrips();
    void DrawLeftButtons();
    void DrawLine();
    void DrawFunctionIcons();
    void DrawRewardBox();
    void FreshPlayerDate();
    void DrawDigits(const char* pszDigits, unsigned int nControlID);
    void BuildHints();
    void DrawHints();
    void DrawPressed(unsigned int nSet, unsigned int nIcon, unsigned int nControlID, bool bPressed,
                     bool bGray = false);
    void SendStopIdleFight();
    void SendLineRequest();
    bool HasCaption() const { return m_bShowCaption; }
};

// Message-box answers of a team invitation (parameter: the inviter id, 4 bytes).
void AcceptInvitJoinTeam1(void* pParam);
void RefuseInvitJoinTeam1(void* pParam);
// The ladder notice's yes: enters scene 3.
void enjoyto1109toladderfight1(void* pParam);
