/*
 * Shows the latest chat messages as a short strip, beside a button that opens the chat room and
 * carries the count of unread private messages. AddChatContent does the costly work once per
 * message: it measures the prefix, cuts the content to the text area's width and stores the
 * result. Render then draws the stored messages for a limited time after the last arrival, through
 * RenderLine and, for voice pieces, RenderVoice. The prefix is laid out in both AddChatContent and
 * RenderLine, so a change to one needs a look at the other. The voice playing state belongs to the
 * chat room and is read and cleared from here.
 */
#include "interface/social/ChatPage.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/hud/HudDraw.h"
#include "cocoa/CCTime.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxWindow.h"

namespace {

using Msg = CChatRoomPage::tagMSGInfo;
using Piece = CChatRoomPage::tagMsgContent;

// Upper limit on the characters converted from one text piece when it is measured.
constexpr size_t kStripMaxChars = 1024;
// A face needs 30 units of room but moves the line on by 35, since RenderLine draws it 5 units to
// the right of the current position.
constexpr float kStripFaceRoom = 30.0f;
constexpr float kStripFaceStep = 35.0f;
constexpr uint32_t kStripOutline = 0xff000000u;

// Positions are cut to whole units after each addition, so fractions do not build up along a line.
float StripTrunc(float f)
{
    return std::trunc(f);
}

// A missing font and a null or empty text all measure 0, so callers can add the result without
// checks.
float StripWidth(vx::ui::TypeFont* pFont, const char* pszText)
{
    return pFont && pszText && *pszText ? pFont->GetWidthFromString(pszText) : 0.0f;
}

// Badge numbers 1-15 as icons of image set 25; anything else shows none.
int32_t StripBadgeIcon(int32_t nBadge)
{
    if (nBadge >= 1 && nBadge <= 12) {
        return nBadge;
    }
    // 13 becomes icon 36 and 15 becomes 38; 16, 0 and negative numbers give 0, which means no
    // badge.
    return nBadge >= 13 && nBadge <= 15 ? nBadge + 23 : 0;
}

// An icon below 1, or one whose size cannot be found, takes no room.
float StripBadgeWidth(int32_t nIcon)
{
    float w = 0.0f, h = 0.0f;
    return nIcon >= 1 && hud::IconSize(25, static_cast<unsigned int>(nIcon), &w, &h) ? w : 0.0f;
}

// Messages are matched to the main player by name, and without a main player none counts as their
// own.
bool StripIsMine(const std::string& strName)
{
    CPlayer* pMain = gm::GetMainPlayer();
    return pMain && strName == pMain->GetName();
}

// "[label]" of a language text into the buffer.
const char* StripLabel(int nTextID, char (&sz)[128])
{
    FormatCut(sz, sizeof(sz), "[%s]", hud::Text(nTextID));
    return sz;
}

// Wall-clock seconds, the unit in which the room's m_nPlayStart is compared; the animation steps
// use the millisecond game clock instead.
int32_t StripWallSeconds()
{
    cc::cc_timeval now;
    cc::CCTime::gettimeofdayCC(&now, nullptr);
    return static_cast<int32_t>(now.tv_sec);
}

CChatRoomPage* StripRoom() { return pages::Get(&CInterface::GetChatRoomPage); }

// Cuts a text piece at the first character that does not fit in fWidth from
// *pX: its last three kept characters become dots. True when it was cut.
bool StripCutText(vx::ui::TypeFont* pFont, Piece& piece, float fWidth, float* pX)
{
    const std::u16string chars = Utf8ToUcs2(piece.strText, kStripMaxChars);
    float x = *pX;
    for (size_t i = 0; i < chars.size(); ++i) {
        const wchar_t w[2] = {static_cast<wchar_t>(chars[i]), 0};
        const float fChar = pFont ? pFont->GetWidthFromString(w) : 0.0f;
        // With a width of 100, x at 60 and characters 8 wide, five fit exactly (68 to 100) and the
        // sixth would reach 108, so "abcdef" keeps "abcde" and becomes "ab...". With fewer than
        // three kept, each turns into a dot; if not even the first fits, the piece ends up empty.
        if (x + fChar > fWidth) {
            std::u16string kept = chars.substr(0, i);
            for (size_t n = 0; n < 3 && n < kept.size(); ++n) {
                kept[kept.size() - 1 - n] = u'.';
            }
            // A UTF-16 unit takes at most three bytes in UTF-8, so three times the length is
            // enough for the whole text.
            piece.strText = Ucs2ToUtf8(kept, kept.size() * 3);
            *pX = x;
            return true;
        }
        x = StripTrunc(x + fChar);
    }
    *pX = x;
    return false;
}

}  // namespace

CChatPage::CChatPage()
{
    // AddChatContent appends before it trims, so the list briefly holds one more than kKeep;
    // reserving for that avoids a reallocation.
    messages.reserve(kKeep + 1);
}

CChatPage::~CChatPage() = default;

bool CChatPage::Create(const char* pszFile)
{
    // The control pointers are cached only after the layout has loaded; the other methods use them
    // without looking them up again.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    backgroundArea = GetControl(1000);
    chatRoomButton = GetControl(1001);
    textArea = GetControl(1002);
    unreadBadge = GetControl(1003);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal11", voiceBubbleStyle);
    return true;
}

void CChatPage::Open()
{
    ShowWindow(true);
}

void CChatPage::Close()
{
    ShowWindow(false);
}

void CChatPage::HandleInput() {}

// The time of the last message can stay as it is, because Render shows no strip for an empty list.
void CChatPage::ClearChatContent()
{
    messages.clear();
    unreadPrivate = 0;
    buttonPressed = -1;
    m_dwBlinkClock = 0;
}

// Takes the message by value, since it rewrites the badge and shortens the content before moving
// it into the list. Throughout, x is the width already used on the line, counted from the left
// edge of the text area.
void CChatPage::AddChatContent(CChatRoomPage::tagMSGInfo msg, bool bPlainSplit)
{
    if (msg.nVipLevel >= 1) {
        // Replaces the badge number by its icon id, so a message must arrive with the plain
        // number. Converting twice would lose it: 13 becomes 36, and 36 becomes 0.
        msg.nVipLevel = StripBadgeIcon(msg.nVipLevel);
    }
    // Render counts the display time from here, so one new message brings the whole stored strip
    // back into view.
    lastMessageTime = vx::time::GetCurTime();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const float fWidth = StripTrunc(hud::Width(hud::Rect(textArea)));
    const float fBadge = msg.nVipLevel >= 1 ? StripBadgeWidth(msg.nVipLevel) : 0.0f;
    const bool bMine = msg.strName == pMain->GetName();
    char szLabel[128];
    char szName[192];
    float x = 0.0f;
    // Adds up the label, badge and name by channel. A channel not listed has no prefix and starts
    // with the gap alone.
    switch (msg.nChannel) {
    case 0:
    case 1:
    case 7:
        x = StripTrunc(StripWidth(pFont, StripLabel(30062, szLabel)));
        x = StripTrunc(x + fBadge);
        FormatCut(szName, sizeof(szName), "%s:", msg.strName.c_str());
        x = StripTrunc(x + StripWidth(pFont, szName));
        break;
    case 2:
        if (bMine) {
            FormatCut(szName, sizeof(szName), "[%s]%s->%s:", hud::Text(30063), hud::Text(30066),
                      msg.strToName.c_str());
        } else {
            FormatCut(szName, sizeof(szName), "[%s]%s:", hud::Text(30063), msg.strName.c_str());
            CChatRoomPage* pRoom = StripRoom();
            // Only private messages from others are counted. One that arrives while the room is
            // visible resets the count to 0, as the player is already there.
            unreadPrivate = pRoom && pRoom->IsVisible() ? 0 : unreadPrivate + 1;
        }
        x = StripTrunc(StripWidth(pFont, szName));
        x = StripTrunc(x + fBadge);
        break;
    case 3:
        x = StripTrunc(StripWidth(pFont, StripLabel(30408, szLabel)));
        break;
    case 4:
        FormatCut(szName, sizeof(szName), "[%s]%s:", hud::Text(30406), bMine ? hud::Text(30066) : msg.strName.c_str());
        x = StripTrunc(StripWidth(pFont, szName));
        x = StripTrunc(x + fBadge);
        break;
    default:
        break;
    }
    // The same 5-unit gap that RenderLine leaves between prefix and content.
    x += 5.0f;

    if (bPlainSplit) {
        std::vector<std::string> lines;
        for (Piece& piece : msg.vContent) {
            lines.clear();
            if (pFont) {
                // Each piece is split against the same remaining width, because x is not moved on
                // between pieces. Only the first resulting line is kept; if the split yields none,
                // the text stays whole.
                pFont->SplitText(piece.strText.c_str(), fWidth - x, lines, 1.0f);
            }
            if (!lines.empty()) {
                piece.strText = std::move(lines.front());
            }
        }
    } else {
        for (size_t i = 0; i < msg.vContent.size(); ++i) {
            Piece& piece = msg.vContent[i];
            bool bCut = false;
            // A voice piece ends the fitting: its bubble has a fixed width, and whatever follows
            // it is left uncut.
            if (piece.nType == 4) {
                break;
            }
            if (piece.nType == 1) {
                // With a width of 300, a face at x = 275 would need 305 and is replaced by dots;
                // at x = 250 it fits and moves x to 285.
                if (fWidth < x + kStripFaceRoom) {
                    piece.strText = "...";
                    // The id -1 marks a face turned into text; RenderLine tests for it and draws
                    // the dots instead of an animation.
                    piece.faceAnim.dwAnimID = static_cast<uint32_t>(-1);
                    bCut = true;
                } else {
                    x += kStripFaceStep;
                }
            } else if (piece.nType == 0) {
                bCut = StripCutText(pFont, piece, fWidth, &x);
            }
            if (bCut) {
                // Everything after the cut is dropped, so a cut piece is the last one of its
                // message.
                msg.vContent.resize(i + 1);
                break;
            }
        }
    }
    messages.push_back(std::move(msg));
    // The oldest messages leave from the front until kKeep remain.
    while (messages.size() > kKeep) {
        messages.erase(messages.begin());
    }
}

// ---- Drawing ----

void CChatPage::Render()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    hud::Icon(2, 2, hud::Rect(backgroundArea), 0xffffffffu);
    RECTF button = hud::Rect(chatRoomButton);
    // A pressed button is drawn 8 units larger and does not blink. Otherwise unread messages make
    // it pulse: larger while the clock is at 0 to 500 ms, normal up to 999. At 990, a frame of 16
    // ms gives 1006, which restarts at 0.
    if (buttonPressed == 1) {
        button = hud::Grow(button, 8.0f);
    } else if (unreadPrivate != 0) {
        m_dwBlinkClock += dwElapse;
        if (m_dwBlinkClock >= 1000) {
            m_dwBlinkClock = 0;
        }
        if (m_dwBlinkClock <= 500) {
            button = hud::Grow(button, 5.0f);
        }
    }
    hud::Icon(0, 19, button, 0xffffffffu);
    vx::ui::Dialog::Render();

    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // When the time is up the messages are merely no longer drawn; they stay stored for the next
    // arrival.
    if (pFont && textArea && !messages.empty() && vx::time::GetCurTime() - lastMessageTime < kShowMillis) {
        const float fStep = static_cast<float>(pFont->GetFontSize()) + 5.0f;
        // The first stored message is placed 24 units from the area's bottom, and each later one a
        // step further at a smaller y. A font size of 20 gives steps of 25.
        float y = hud::Rect(textArea).bottom - 24.0f;
        pFont->BeginRenderText();
        for (Msg& msg : messages) {
            RenderLine(msg, y, dwElapse);
            y -= fStep;
        }
        pFont->EndRenderText();
    }
    // Outside the time limit above, so the count stays visible after the strip has gone.
    if (unreadPrivate > 0 && unreadBadge) {
        const RECTF badge = hud::Rect(unreadBadge);
        hud::Icon(0, 107, badge, 0xffffffffu);
        if (pFont) {
            char szCount[16];
            FormatCut(szCount, sizeof(szCount), "%d", unreadPrivate);
            pFont->BeginRenderText();
            pFont->RenderText(badge, szCount, 0xfff3ce9fu, 0xfff3ce9fu, 0xffd47c25u, 0xffd47c25u, kStripOutline, 1.0f,
                              unreadBadge->GetTextScale());
            pFont->EndRenderText();
        }
    }
}

// Relies on Render having checked the font and opened the text batch. The message is not const
// because drawing advances the clocks of its faces. x runs from the area's left edge through
// prefix and content, each part starting where the one before it ended.
void CChatPage::RenderLine(CChatRoomPage::tagMSGInfo& msg, float y, uint32_t dwElapse)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const RECTF area = hud::Rect(textArea);
    const bool bMine = StripIsMine(msg.strName);
    float x = area.left;
    char szLabel[128];
    char szName[192];
    // A label, the badge and a name part; nullptr parts are left out.
    auto prefix = [&](const char* pszLabel, uint32_t dwLabel, bool bLabelOutline, bool bBadge, const char* pszName,
                      uint32_t dwName) {
        if (bLabelOutline) {
            pFont->RenderText(x, y, pszLabel, dwLabel, kStripOutline, 1.0f, 1.0f);
        } else {
            pFont->RenderTextEx(x, y, pszLabel, dwLabel, 1.0f);
        }
        x += StripWidth(pFont, pszLabel);
        if (bBadge && msg.nVipLevel >= 1) {
            float w = 0.0f, h = 0.0f;
            // x moves on only if the icon's size is known, so a badge that cannot be drawn leaves
            // no hole before the name.
            if (hud::IconSize(25, static_cast<unsigned int>(msg.nVipLevel), &w, &h)) {
                hud::IconAt(25, static_cast<unsigned int>(msg.nVipLevel), x, y);
                x += w;
            }
        }
        if (pszName) {
            pFont->RenderText(x, y, pszName, dwName, kStripOutline, 1.0f, 1.0f);
            x += StripWidth(pFont, pszName);
        }
    };
    switch (msg.nChannel) {
    case 0:
    case 1:
        FormatCut(szName, sizeof(szName), "%s:", msg.strName.c_str());
        prefix(StripLabel(30062, szLabel), 0xffd8cab4u, false, true, szName, 0xffd47c25u);
        break;
    case 2:
        if (bMine) {
            FormatCut(szName, sizeof(szName), "%s->%s:", hud::Text(30066), msg.strToName.c_str());
            prefix(StripLabel(30063, szLabel), 0xff4c8cceu, true, true, szName, 0xff4c8cceu);
        } else {
            FormatCut(szName, sizeof(szName), "%s:", msg.strName.c_str());
            prefix(StripLabel(30063, szLabel), 0xffce4c9eu, true, true, szName, 0xffce4c9eu);
        }
        break;
    case 3:
    case 7:
        prefix(StripLabel(30408, szLabel), 0xffd8cab4u, true, false, nullptr, 0);
        break;
    case 4:
        if (bMine) {
            FormatCut(szName, sizeof(szName), "%s:", hud::Text(30066));
            prefix(StripLabel(30406, szLabel), 0xff4c8cceu, true, true, szName, 0xff4c8cceu);
        } else {
            FormatCut(szName, sizeof(szName), "%s:", msg.strName.c_str());
            prefix(StripLabel(30406, szLabel), 0xffce4c9eu, false, true, szName, 0xffce4c9eu);
        }
        break;
    default:
        break;
    }
    x += 5.0f;

    const float fFontSize = static_cast<float>(pFont->GetFontSize());
    // The text colour follows the channel alone, while the prefix colour of channels 2 and 4 also
    // depends on who sent the message.
    const uint32_t dwText = msg.nChannel == 2 ? 0xffce4c9eu : (msg.nChannel == 4 ? 0xff4c8cceu : 0xffdbcab4u);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (Piece& piece : msg.vContent) {
        if (piece.nType == 0) {
            // Players' text shows "#" literally; only notices carry colour codes.
            if (msg.nChannel == 3) {
                pFont->RenderTextShadowEx(x, y, piece.strText.c_str(), dwText, kStripOutline, 1.0f, 1.0f);
                x += pFont->GetRichTextWidth(piece.strText.c_str());
            } else {
                pFont->RenderText(x, y, piece.strText.c_str(), dwText, kStripOutline, 1.0f, 1.0f);
                x += StripWidth(pFont, piece.strText.c_str());
            }
        } else if (piece.nType == 1 && piece.faceAnim.dwAnimID == static_cast<uint32_t>(-1)) {
            // The dots that AddChatContent put in place of a face. x is not moved on, since
            // nothing follows a cut.
            pFont->RenderText(x + 5.0f, y, piece.strText.c_str(), msg.nChannel == 2 ? 0xffce4c9eu : 0xffdbcab4u,
                              kStripOutline, 1.0f, 1.0f);
        } else if (piece.nType == 1) {
            piece.faceAnim.dwCurTime += dwElapse;
            // Faces in plainly split messages were not fitted to the width, so one may still
            // overrun here. With the right edge at 300, a face at x = 280 would need 310; it goes
            // to the left edge instead, and with a font size of 20 y changes from 400 to 379. The
            // rest of the message continues on that row.
            if (x + kStripFaceRoom > StripTrunc(area.right)) {
                y = StripTrunc(y - (fFontSize + 1.0f));
                pUI->DrawSequenceAnim(area.left, y, piece.faceAnim, 0xffffffffu, 1.0f);
                x = area.left + kStripFaceRoom;
            } else {
                pUI->DrawSequenceAnim(x + 5.0f, y, piece.faceAnim, 0xffffffffu, 1.0f);
                x += kStripFaceStep;
            }
        } else if (piece.nType == 4) {
            RenderVoice(piece, x, y, fFontSize);
        }
    }
}

// Draws the bubble, its icon and the length in seconds. The bubble covers x to x + 100 and y - 10
// to y + font size, so a font size of 20 makes it 30 high.
void CChatPage::RenderVoice(const CChatRoomPage::tagMsgContent& piece, float x, float y, float fFontSize)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    workRect = {x, x + 100.0f, y - 10.0f, y + fFontSize};
    uint32_t dwColor = 0xffffffffu;
    unsigned int nIcon = 9;
    CChatRoomPage* pRoom = StripRoom();
    // An empty id means nothing is playing, and testing it first keeps a piece without an id from
    // matching.
    if (pRoom && !pRoom->m_strPlayingVoiceID.empty() && pRoom->m_strPlayingVoiceID == piece.strVoiceID) {
        // A 7-second message started at second 1000 is over at 1007. The first draw from then on
        // clears the room's id, and the bubble is drawn in its resting look at once.
        if (StripWallSeconds() >= pRoom->m_nPlayStart + piece.nVoiceSeconds) {
            pRoom->m_strPlayingVoiceID.clear();
        } else {
            const uint32_t dwNow = vx::time::GetCurTime();
            // The step clock starts with the first playing bubble drawn, so the first step is not
            // measured from an unset time.
            if (!m_bVoiceStepSet) {
                m_dwVoiceStep = dwNow;
                m_bVoiceStepSet = true;
            }
            // Kept within 9 to 12 before it is used as an icon. Every 500 ms the frame goes 9, 10,
            // 12 and back to 9; 11 is not part of the cycle and also leads to 9.
            voiceFrame = voiceFrame < 9 ? 9 : (voiceFrame > 12 ? 12 : voiceFrame);
            if (dwNow - m_dwVoiceStep >= 500) {
                m_dwVoiceStep = dwNow;
                voiceFrame = voiceFrame == 9 ? 10 : (voiceFrame == 10 ? 12 : 9);
            }
            dwColor = 0xff999999u;
            nIcon = voiceFrame;
        }
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(workRect, voiceBubbleStyle, false, dwColor);
    vx::ui::Static::DrawImageEnd();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0);
    pUI->DrawIcon(x + 20.0f, (workRect.top + workRect.bottom) / 2.0f - 12.0f, 0.8f, dwColor, nIcon);
    pUI->DrawIconEnd();
    char szSeconds[24];
    FormatCut(szSeconds, sizeof(szSeconds), "%d''", piece.nVoiceSeconds);
    // Aligned to the right with a margin of 10: in a bubble ending at 200, a text 16 wide starts
    // at 174.
    pFont->RenderTextEx(workRect.right - StripWidth(pFont, szSeconds) - 10.0f, y - 5.0f, szSeconds, 0xff000000u, 1.0f);
}

// ---- Touches ----

bool CChatPage::InButton(float x, float y) const
{
    // Tests the control's own rectangle, not the enlarged drawing, so the touch area stays the
    // same while the button is pressed.
    return chatRoomButton && hud::Inside(hud::Rect(chatRoomButton), x, y);
}

bool CChatPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!pTouch) {
        return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    }
    // One finger is followed at a time, with -1 for none. A second finger is refused before it
    // reaches the base dialog or the button.
    if (trackedTouch != -1 && trackedTouch != pTouch->getID()) {
        return false;
    }
    trackedTouch = pTouch->getID();
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    if (buttonPressed != 1 && InButton(pt.x, pt.y)) {
        buttonPressed = 1;
    }
    return bResult;
}

bool CChatPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && buttonPressed == 1) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (!InButton(pt.x, pt.y)) {
            // Sliding off the button cancels the press. Sliding back does not restore it, because
            // only TouchBegan sets it.
            buttonPressed = -1;
        }
    }
    return bResult;
}

bool CChatPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Released whatever the touch did, as otherwise a later touch with another id would be
    // refused.
    trackedTouch = -1;
    if (buttonPressed == 1) {
        PlayUiSoundEffect(1);
        // Opening the room clears the count: the view follows the count before.
        const int32_t nUnread = unreadPrivate;
        if (CChatRoomPage* pRoom = StripRoom()) {
            pRoom->Open();
            // With unread private messages the room opens on the private view, else on the view of
            // all channels.
            if (nUnread < 1) {
                pRoom->TurnToALLChatPage();
            } else {
                pRoom->TurnToPriChatPage();
            }
        }
        // Reset even if there is no room to open; otherwise Render would go on drawing the button
        // enlarged.
        buttonPressed = -1;
    }
    return bResult;
}
