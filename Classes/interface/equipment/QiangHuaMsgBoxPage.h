#pragma once
// Page of page-table slot 175 (layout "qianghuamsgbox.xml"): the modal box
// an enhancement page shows when one material is missing. The player picks how
// many to buy for gold (at most what the gold pays for); OK and cancel close
// the box, raise the caller again and run the caller's callback. The box sends
// nothing itself.

#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class Button;
class EditBox;
class TypeFont;
}  // namespace vx::ui

class CQiangHuaMsgBoxPage : public vx::ui::Dialog {
public:
    using Callback = void (*)();

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // Opens the box for the goods (type 1 or 10 shows the panel and the OK
    // caption); nothing while a scene loads.
    void Open(int nType, const char* pszGoods, int nCount, Callback pfnYes, Callback pfnNo, int nFlag);
    using vx::ui::Dialog::Open;
    // Caller parameters; b is kept when null.
    void SetParam(const char* a, const char* b);
    // param1 for 1, param2 for any other n.
    const std::string& GetParam(int n) const { return n == 1 ? m_strParam1 : m_strParam2; }
    int GetNum() const { return m_nBuyCount; }
    // The most the player's gold pays for; 0 for a goods without a price.
    int AffordableMax() const;

    int m_nBuyCount = 0;
    int m_nUnitPrice = 0;
    int m_nGoodsImageSet = 0;
    int m_nGoodsIcon = 0;
    int m_nGoodsNameId = 0;
    Callback m_pfnYes = nullptr;
    Callback m_pfnNo = nullptr;
    bool m_bAltText = false;
    // Raised again by Close; not owned.
    vx::ui::Dialog* m_pReturnPage = nullptr;
    std::string m_strParam1;
    std::string m_strParam2;

private:
    void ShowCount();
    void EditStep();

    vx::ui::Button* m_pOk = nullptr;
    vx::ui::Button* m_pCancel = nullptr;
    vx::ui::Button* m_pMinus = nullptr;
    vx::ui::Button* m_pPlus = nullptr;
    vx::ui::EditBox* m_pEdit = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wPanelStyle[9] = {};
    char m_szQuestion[512] = {};
};
