/*
 * Declares a dialog built round one edit box, three lists of name parts and a single name proposal
 * that awaits the server's answer. The const getters let outside code look at the lists, the
 * proposal and the waiting flag without changing them.
 */
#pragma once
// The new role's name (page-table slot 179): typed, or drawn at random from
// data/srandName.xml and approved by the game server.

#include <string>
#include <vector>

#include "interface/login/LoginBoxes.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class EditBox;
}
}  // namespace vx

class CLoginEditBoxPage : public vx::ui::Dialog {
public:
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void keyBackClicked() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    // This overload would hide the Open methods of the base class by name, so the
    // using-declaration below it keeps a call such as Open() with no argument compiling on this
    // type.
    void Open(int nCard);
    using vx::ui::Dialog::Open;

    void LoadSrandName(const char* pszFile);
    void SrandName();
    // The server's answer to a proposal: non-zero result proposes again.
    void SetRandNameFromSer(uint32_t dwResult, const char* pszName, size_t nLength);
    void ShowRandNameing();

    bool IsWaiting() const { return m_bWaiting; }
    // The list getters return references into the page, so a caller that keeps one must not use it
    // after the page is gone.
    const std::vector<std::string>& Surnames() const { return m_vSurnames; }
    const std::vector<std::string>& MenNames() const { return m_vMen; }
    const std::vector<std::string>& WomenNames() const { return m_vWomen; }
    const std::string& GetProposed() const { return m_strProposed; }

private:
    vx::ui::EditBox* m_pBox = nullptr;
    std::vector<std::string> m_vSurnames, m_vMen, m_vWomen;
    bool m_bMale = true;
    loginui::SavedPos m_posBox;
    int m_nTouchID = -1;
    bool m_bWaiting = false;
    bool m_bAnswer = false;
    uint32_t m_dwProposalTime = 0;
    std::string m_strAnswer;
    std::string m_strProposed;
    vx::ui::Manager::tagSequecenAnim m_anim;
};
