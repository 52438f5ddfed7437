#pragma once
// The NPC talk box (page-table slot 23, layout "npctalkboxpage.xml"): the
// NPC's half-body picture, a title, a text, up to five options, a close and a
// continue button. It belongs to a script suspended in `talkboxex`: a chosen
// option is handed to the script's wait, and closing the box resumes the
// script itself with {"ret":-1}, so the script always gets one answer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

struct lua_State;

class NpcTalkBoxPage : public vx::ui::Dialog {
public:
    typedef std::pair<std::string, std::string> tagString_String;  // label, value

    ~NpcTalkBoxPage() override;

    bool Create(const char* pszFile) override;
    // Keeps the script, fills title, text and option buttons (at most five,
    // in the order given; an empty label leaves its button hidden) and opens the box.
    void TalkBoxEx(lua_State* L, int nTitleID, int nTextID, std::vector<tagString_String>& options,
                   std::string strPicture);
    // Shows the tapped NPC's picture, first option selected, glow reset.
    void Open() override;
    void HandleInput() override;
    // Answers a still suspended script with {"ret":-1}, tells the
    // non-blocking callbacks "-1", frees the picture and hides the box.
    void Close() override;
    void CloseReleasePic();
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The monster table's "NPC_HALFBODY_PIC" of the NPC.
    void SetNpcHalfBodyPicName(unsigned int nMonsterID);
    // The rectangle of option button 0-4; empty for any other index.
    RECTF GetSelectControlRectf(int nIndex);

    static constexpr int kOptionCount = 5;

    lua_State* m_pLuaState = nullptr;
    std::string m_strNpcPicPath;
    unsigned int m_hPicture = 0;
    int m_nSelected = 0;
    bool m_bOptionPressed = false;
    bool m_bContinuePressed = false;
    int m_nGlowAlpha = 255;
    bool m_bGlowFalling = true;
    vx::ui::Manager::tagSequecenAnim m_continueAnim;

private:
    void LoadPicture(const char* pszPath);
    void FreePicture();
    // The closing common to Close and the close/continue buttons.
    void EndTalk();
    void ChooseOption(int nIndex);
    vx::ui::Window* Option(int nIndex);

    uint16_t m_wStaticNormal[9] = {};
    uint16_t m_wStaticNormal1[9] = {};
};
