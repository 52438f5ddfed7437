#pragma once
// Page of page-table slot 203 (layout "experiencehelppage.xml"): four ways to
// gain experience, each unlocked at a role level held in the language table;
// two walk to an NPC, two open a dungeon page. Sends nothing.

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CExperienceHelpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    // Nothing while visible or without a main player.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Resets the touch state and queries the styles; false without a main player.
    bool Initialize();
    void BackgroundRender();
    void FunctionRender();
    // The entry's unlock level (atoi of its language text; 0 when not a number).
    static int UnlockLevel(int nEntry);
    // Drawn locked: the role level is below the unlock level of this or any earlier entry.
    static bool EntryLocked(int nEntry, int nRoleLevel);
    // The entry's text as drawn for the role level (11997 with the level while locked).
    static void EntryText(int nEntry, int nRoleLevel, char* pszOut, size_t nSize);
    int GetPressed() const { return m_nPressed; }

private:
    int m_nTouchID = -1;
    int m_nPressed = -1;
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned short m_wStatic13[9] = {}, m_wStatic8[9] = {};
};
