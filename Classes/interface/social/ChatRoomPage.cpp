/*
 * Turns received chat lines, team notices, invitations and voice messages into measured entries,
 * keeps them in capped lists and draws the current tab's list as a scrolling view. Text and
 * notices are wrapped to the width of control 1020 before they are stored, so drawing only places
 * finished lines. The touch handlers record points and move the offset; RenderView decides what a
 * tap hit, in the same walk that works out positions. SendVoiceMsg parks a recording's details
 * until m_sendWait is ready, and Render completes the send even while the page is hidden.
 * Scrolling and animation run on the game clock, recording and playback on wall-clock seconds.
 */
#include "interface/social/ChatRoomPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/VoiceRecord.h"
#include "game/GameManager.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/BiaoqingPage.h"
#include "interface/social/ChatPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/PopUpPage.h"
#include "net/Command.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxTool/VoiceMessage.h"
#include "vxTool/vxTool.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// VIP levels 1-15: icons of image set 25.
const unsigned int kChatVipIcons[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 36, 37, 38};
// RenderView takes a link run at or left of this x as the start of a new line. BreakLinkRuns puts
// continuation lines at exactly 20, while a message's first run starts at 25 or more, after the
// tag.
constexpr float kChatNewLineX = 20.9f;
// Upper bound on the characters handed to the wrapping loops; text beyond it is not laid out in
// the room.
constexpr size_t kChatMaxChars = 1024;
constexpr size_t kChatNameBytes = 32;
// Offsets of the chat line (1/30) and the voice message (1/123).
constexpr size_t kChatLineHead = 86;
// The header's last field, the byte count at 211, ends here and the recorded bytes follow.
constexpr size_t kVoiceHead = 215;
constexpr uint32_t kChatToastColor = 0x0000ccffu;
// A finger that moves this far vertically, or kTapSlopX sideways, is dragging the list and no
// longer tapping.
constexpr float kTapSlopY = 44.0f;
constexpr float kTapSlopX = 50.0f;

float Trunc(float f)
{
    return std::trunc(f);
}

// A missing font and null or empty text count as zero width, so callers can add widths without
// checking first.
float ChatWidth(vx::ui::TypeFont* pFont, const char* pszText)
{
    return pFont && pszText && *pszText ? pFont->GetWidthFromString(pszText) : 0.0f;
}

// Measures through a one-character string with its own terminator, since the font takes
// zero-terminated text.
float ChatCharWidth(vx::ui::TypeFont* pFont, char16_t c)
{
    const wchar_t w[2] = {static_cast<wchar_t>(c), 0};
    return pFont ? pFont->GetWidthFromString(w) : 0.0f;
}

// Returns 0 for a level without an icon, which callers treat as "draw nothing". Level 13 reads
// entry 12 of the table, icon 36.
unsigned int ChatVipIcon(int nVip)
{
    return nVip >= 1 && nVip <= 15 ? kChatVipIcons[nVip - 1] : 0;
}

// Zero without an icon, so the name then follows the tag directly.
float ChatVipWidth(int nVip)
{
    float w = 0.0f, h = 0.0f;
    const unsigned int nIcon = ChatVipIcon(nVip);
    return nIcon && hud::IconSize(25, nIcon, &w, &h) ? w : 0.0f;
}

// Emoticon codes "[/A%d]" name the picker's animations 2-10.
constexpr int kChatFirstFace = 2;
constexpr int kChatLastFace = 10;

// The face number of the code starting at p and the code's length; 0 when p
// starts no code of a face.
int ChatFaceCode(const char* p, size_t* pLength)
{
    // The tests run left to right and stop at the first mismatch, so a string ending after "[" or
    // "[/" is never read past its zero.
    if (p[0] != '[' || p[1] != '/' || p[2] != 'A') {
        return 0;
    }
    int nFace = 0;
    size_t i = 3;
    // At most two digits are taken: "[/A10]" gives face 10 and length 6, while "[/A100]" stops at
    // the third digit, finds no "]" and stays plain text. A code is therefore never longer than
    // six bytes, which RenderLineText's small buffer relies on.
    for (; i < 5 && p[i] >= '0' && p[i] <= '9'; ++i) {
        nFace = nFace * 10 + (p[i] - '0');
    }
    // i still at 3 means that no digit followed the "A".
    if (i == 3 || p[i] != ']' || nFace < kChatFirstFace || nFace > kChatLastFace) {
        return 0;
    }
    *pLength = i + 1;
    return nFace;
}

// The colour the pen keeps after a text with colour codes: that of its last
// whole code ("#" and six characters, each its hexadecimal value or 0), else dwColor.
uint32_t ChatEndColour(const char* p, size_t n, uint32_t dwColor)
{
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != '#') {
            continue;
        }
        // A code needs seven bytes including the "#"; a later "#" would have even fewer left, so
        // the search can end here.
        if (n - i < 7) {
            break;
        }
        uint32_t rgb = 0;
        for (size_t k = 1; k <= 6; ++k) {
            const char c = p[i + k];
            const uint32_t v = c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
                               : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                               : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                                      : 0u;
            // Six steps of four bits fill the low 24 bits. "#12#456" reads 1, 2, 0, 4, 5, 6 and
            // gives 0x120456, because a character that is no hexadecimal digit counts as 0.
            rgb = rgb << 4 | v;
        }
        dwColor = 0xff000000u | rgb;
        // Together with the loop's own step this skips the whole code, so a "#" among its six
        // characters does not begin another one.
        i += 6;
    }
    return dwColor;
}

// A name field: at most 32 bytes up to its zero.
std::string ChatName(const char* pszName)
{
    // strnlen bounds the read, since a field filled to its last byte may carry no terminating
    // zero.
    return pszName ? std::string(pszName, strnlen(pszName, kChatNameBytes)) : std::string();
}

// Channels 0 and 1 share a label; notices (3), team messages (7) and unknown channels take the
// default one.
int ChatLabelID(int nChannel)
{
    switch (nChannel) {
    case 0:
    case 1:
        return 30062;
    case 2:
        return 30063;
    case 4:
        return 30406;
    default:
        return 30408;
    }
}

// Ownership is decided by comparing names and is false while there is no main player. The answer
// for a stored message can therefore change later, which MeasureLine allows for.
bool ChatIsMine(const std::string& strName)
{
    CPlayer* pMain = gm::GetMainPlayer();
    return pMain && strName == pMain->GetName();
}

// "[label]" of the channel into a fixed buffer.
const char* ChatTag(int nChannel, char (&szOut)[128])
{
    CopyTextCut(szOut, sizeof(szOut), "[", hud::Text(ChatLabelID(nChannel)));
    const size_t n = std::strlen(szOut);
    // When the label fills the buffer the closing bracket is left out, so the terminating zero
    // stays inside it.
    if (n + 1 < sizeof(szOut)) {
        szOut[n] = ']';
        szOut[n + 1] = '\0';
    }
    return szOut;
}

// The name part after the tag and VIP icon, into a fixed buffer.
const char* ChatNamePart(const CChatRoomPage::tagMSGInfo& msg, char (&szOut)[192])
{
    // Channels 3 and 7 match no branch below and keep this empty text: their lines show no sender
    // here.
    szOut[0] = '\0';
    // An own private message names its receiver and an own union message uses the fixed word, but
    // an own message in channel 0 or 1 shows the player's name as anyone else's does. MeasureLine
    // and RenderView both use this text, so width and drawing agree.
    const bool bMine = ChatIsMine(msg.strName);
    if (msg.nChannel == 2 && bMine) {
        FormatCut(szOut, sizeof(szOut), "%s->%s:", hud::Text(30066), msg.strToName.c_str());
    } else if (msg.nChannel == 4 && bMine) {
        FormatCut(szOut, sizeof(szOut), "%s:", hud::Text(30066));
    } else if (msg.nChannel == 0 || msg.nChannel == 1 || msg.nChannel == 2 || msg.nChannel == 4) {
        FormatCut(szOut, sizeof(szOut), "%s:", msg.strName.c_str());
    }
    return szOut;
}

// Lines a message takes in the view (at least one, so its prefix never
// shares a line with the next message).
int ChatLineCount(const CChatRoomPage::tagMSGInfo& msg)
{
    int n = 0;
    if (msg.nChannel == 7) {
        float fPrev = 0.0f;
        for (size_t i = 0; i < msg.vContent.size(); ++i) {
            const float x = Trunc(msg.vContent[i].fX);
            if (i == 0 || x < fPrev) {
                ++n;
            }
            fPrev = x;
        }
    } else {
        // Outside channel 7 the decoders store one entry per wrapped line, and a voice message is
        // a single entry, so the entry count is the line count.
        n = static_cast<int>(msg.vContent.size());
    }
    return std::max(n, 1);
}

// Type 4 marks a voice entry; the other types carry text.
bool ChatHasVoice(const CChatRoomPage::tagMSGInfo& msg, const std::string& strVoiceID)
{
    for (const CChatRoomPage::tagMsgContent& run : msg.vContent) {
        if (run.nType == 4 && run.strVoiceID == strVoiceID) {
            return true;
        }
    }
    return false;
}

// Real time in whole seconds, for recording and playback, which go on at their own pace whatever
// the game clock does.
int32_t WallSeconds()
{
    cc::cc_timeval now;
    cc::CCTime::gettimeofdayCC(&now, nullptr);
    return now.tv_sec;
}

// The second nSeconds after nStart, held within int32_t: a voice length from
// the server can be any int.
int32_t SecondsAfter(int32_t nStart, int64_t nSeconds)
{
    const int64_t nEnd = static_cast<int64_t>(nStart) + nSeconds;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(nEnd, INT32_MIN), INT32_MAX));
}

// Copies bytes instead of writing through a pointer because offsets such as 6 and 42 are not
// aligned for a 32-bit value. The caller must have sized the buffer past nOffset + 4.
void ChatPutU32(std::vector<char>& msg, size_t nOffset, uint32_t v)
{
    std::memcpy(msg.data() + nOffset, &v, sizeof(v));
}

// Copies at most nWidth - 1 bytes and writes no zero itself: the terminator is the zero the buffer
// was filled with, so the field must not have been written before.
void ChatPutText(std::vector<char>& msg, size_t nOffset, size_t nWidth, const std::string& strText)
{
    std::memcpy(msg.data() + nOffset, strText.data(), std::min(strText.size(), nWidth - 1));
}

CChatPage* ChatStrip() { return pages::Get(&CInterface::GetChatPage); }

// AddChatContent takes the message by value, so the callers are free to clear and refill its
// contents afterwards.
void ChatToStrip(const CChatRoomPage::tagMSGInfo& msg, bool bPlainSplit)
{
    if (CChatPage* pStrip = ChatStrip()) {
        pStrip->AddChatContent(msg, bPlainSplit);
    }
}

// Null when control 2000 is absent or is not an edit box; callers check for it.
vx::ui::EditBox* ChatEdit(vx::ui::Dialog* pPage)
{
    return dynamic_cast<vx::ui::EditBox*>(pPage->GetControl(2000));
}

using pages::Clicked;

}  // namespace

// ---- Messages and layout ----

CChatRoomPage::CChatRoomPage()
{
    // A list never grows past its cap, so this room taken in advance keeps a full list from being
    // moved to a larger block.
    m_vAllMsg.reserve(kAllCap + 1);
    for (MsgList* pList : {&m_vPrivateMsg, &m_vUnionMsg, &m_vTeamMsg, &m_vWorldMsg, &m_vAnnounceMsg}) {
        pList->reserve(kTabCap + 1);
    }
}

CChatRoomPage::~CChatRoomPage()
{
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
}

// A voice message sits in the list of all messages and usually in a tab's list too, so its record
// may go only when none of the six lists holds it any more.
bool CChatRoomPage::VoiceHeld(const std::string& strVoiceID) const
{
    for (const MsgList* pList : {&m_vAllMsg, &m_vPrivateMsg, &m_vUnionMsg, &m_vTeamMsg, &m_vWorldMsg, &m_vAnnounceMsg}) {
        for (const tagMSGInfo& msg : *pList) {
            if (ChatHasVoice(msg, strVoiceID)) {
                return true;
            }
        }
    }
    return false;
}

// Drops the oldest messages until there is room for one more: with a cap of 50, a list of 50
// shrinks to 49. Callers must add at most one message after each call.
void CChatRoomPage::TrimBelow(MsgList& list, size_t nCap)
{
    while (!list.empty() && list.size() >= nCap) {
        // Taken out of the list before VoiceHeld runs; otherwise the search would find the message
        // being dropped and its voice record would never be deleted.
        tagMSGInfo oldest = std::move(list.front());
        list.erase(list.begin());
        for (const tagMsgContent& run : oldest.vContent) {
            if (run.nType == 4 && !run.strVoiceID.empty() && !VoiceHeld(run.strVoiceID)) {
                GameManager::GetInstance()->DeleteVoiceRecordByUuid(run.strVoiceID.c_str());
            }
        }
    }
}

// Measures before copying, so the stored copy and the caller's message both carry the widths. The
// caller's message stays whole and can go into further lists.
void CChatRoomPage::PushCapped(MsgList& list, size_t nCap, tagMSGInfo& msg)
{
    MeasureLine(msg);
    TrimBelow(list, nCap);
    list.push_back(msg);
}

vx::ui::TypeFont* CChatRoomPage::Font()
{
    // Fetched on first use and then kept; while the manager has none to give, the next call asks
    // again.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    return m_pFont;
}

// Caches the tag and prefix widths together with the ownership they were measured for. They are
// worked out again only when ownership changes, since that can change the name part. Without a
// font the message stays unmeasured and a later call tries again.
void CChatRoomPage::MeasureLine(tagMSGInfo& msg)
{
    const int8_t nMine = ChatIsMine(msg.strName) ? 1 : 0;
    if (msg.nMeasuredMine == nMine || !Font()) {
        return;
    }
    char szTag[128];
    msg.fTagWidth = ChatWidth(Font(), ChatTag(msg.nChannel, szTag));
    msg.fPrefix = PrefixWidth(msg);
    msg.nMeasuredMine = nMine;
}

// The x where the message text starts. With a tag 46.4 wide, the tag part is 66 and a notice
// starts at 71; with an icon of 30 and a name of 80.5 a player's text starts at 96 + 80.5, cut to
// 176, plus 5, which is 181. RenderView cuts its positions at the same steps, so keep the two
// alike.
float CChatRoomPage::PrefixWidth(const tagMSGInfo& msg)
{
    vx::ui::TypeFont* pFont = Font();
    char szTag[128];
    const float fTag = Trunc(ChatWidth(pFont, ChatTag(msg.nChannel, szTag)) + 20.0f);
    if (msg.nChannel == 3 || msg.nChannel == 7) {
        return fTag + 5.0f;
    }
    char szName[192];
    const float fName = ChatWidth(pFont, ChatNamePart(msg, szName));
    return Trunc(Trunc(fTag + ChatVipWidth(msg.nVipLevel)) + fName) + 5.0f;
}

// The x that text may reach, counted from the area's left edge and leaving 20 at the right: an
// area 600.7 wide gives 580.
float CChatRoomPage::AvailableWidth()
{
    return Trunc(hud::Width(hud::Rect(this, 1020))) - 20.0f;
}

// Handles channels 0 to 4; channel 7 entries are built by decodesysteaminfo and
// CreateBaInvitationMsg. The strip gets the message first with its text in one piece, then the
// text is wrapped for the room.
void CChatRoomPage::decodechatcontent(char* pszName, char* pszToName, int nChannel, char* pszText, int nLength,
                                      int nVipLevel, bool bPlainSplit)
{
    if (nChannel < 0 || nChannel > 4) {
        return;
    }
    // The text ends at the given length or at a zero before it: never past what was received.
    const size_t nBytes = pszText && nLength > 0 ? strnlen(pszText, static_cast<size_t>(nLength)) : 0;
    const std::string strText(pszText ? pszText : "", nBytes);
    tagMSGInfo msg;
    msg.nChannel = nChannel;
    // A notice has no sender: the fixed label stands in for the name and the VIP level passed in
    // is ignored.
    msg.strName = nChannel == 3 ? std::string(hud::Text(30408)) : ChatName(pszName);
    if (nChannel != 3) {
        msg.nVipLevel = nVipLevel;
    }
    if (nChannel == 2) {
        msg.strToName = ChatName(pszToName);
    }
    if (!strText.empty()) {
        tagMsgContent run;
        run.strText = strText;
        msg.vContent.push_back(run);
    }
    // Must come before the wrapping below, because the strip cuts the text to a line of its own
    // and needs it whole.
    ChatToStrip(msg, bPlainSplit);

    const float fPrefix = PrefixWidth(msg);
    const float fAvail = AvailableWidth();
    vx::ui::TypeFont* pFont = Font();
    msg.vContent.clear();
    tagMsgContent line;
    if (bPlainSplit) {
        std::vector<std::string> lines;
        if (pFont) {
            pFont->SplitText(strText.c_str(), fAvail - fPrefix, lines, 1.0f);
        }
        // Without a font, or when the split returns nothing, the whole text is kept as one line so
        // that the notice still appears.
        if (lines.empty()) {
            lines.push_back(strText);
        }
        for (std::string& text : lines) {
            line.strText.swap(text);
            msg.vContent.push_back(line);
        }
    } else {
        // Characters join the pending line while its summed advances fit.
        const std::u16string chars = Utf8ToUcs2(strText, kChatMaxChars);
        std::u16string pending;
        float fPending = 0.0f;
        for (char16_t c : chars) {
            const float fChar = ChatCharWidth(pFont, c);
            // A line is closed before the character that would overflow it. With a prefix of 181
            // and a limit of 580, eighteen characters of 22 reach 577 and the nineteenth starts a
            // new line. The check for an empty line lets a character wider than the room still
            // take a line, without storing an empty one first.
            if (!pending.empty() && fPrefix + fPending + fChar > fAvail) {
                // One 16-bit character takes at most three bytes in UTF-8, so this limit cuts
                // nothing off.
                line.strText = Ucs2ToUtf8(pending, chars.size() * 3);
                msg.vContent.push_back(line);
                pending.clear();
                fPending = 0.0f;
            }
            pending.push_back(c);
            fPending += fChar;
        }
        if (!pending.empty()) {
            line.strText = Ucs2ToUtf8(pending, chars.size() * 3);
            msg.vContent.push_back(line);
        }
    }

    MeasureLine(msg);
    // Room is made here but the message is added after the switch, because the last push moves it
    // away and PushCapped still has to copy it.
    TrimBelow(m_vAllMsg, kAllCap);
    switch (nChannel) {
    case 1:
        PushCapped(m_vWorldMsg, kTabCap, msg);
        break;
    case 2:
        PushCapped(m_vPrivateMsg, kTabCap, msg);
        break;
    case 3:
        PushCapped(m_vAnnounceMsg, kTabCap, msg);
        break;
    case 4:
        PushCapped(m_vUnionMsg, kTabCap, msg);
        break;
    // Channel 0 has no list of its own and appears only under the tab showing everything.
    default:
        break;
    }
    m_vAllMsg.push_back(std::move(msg));
    ScrollUpdate();
}

// Lays out coloured pieces one after another and stores a run with its own x whenever a line fills
// or a piece ends. Unlike plain text, continuation lines go back to x 20 and not under the prefix.
void CChatRoomPage::BreakLinkRuns(tagMSGInfo& msg, const std::vector<tagMsgContent>& pieces, float fStart)
{
    vx::ui::TypeFont* pFont = Font();
    const float fAvail = AvailableWidth();
    float fLineStart = fStart;
    float fRunning = fStart;
    for (const tagMsgContent& piece : pieces) {
        const std::u16string chars = Utf8ToUcs2(piece.strText, kChatMaxChars);
        std::u16string pending;
        float fPending = 0.0f;
        // Copies the piece's type, colour and link values, so that every part of a link broken
        // over two lines stays a link.
        tagMsgContent run = piece;
        for (char16_t c : chars) {
            const float fChar = ChatCharWidth(pFont, c);
            pending.push_back(c);
            fPending += fChar;
            // The character that passes the limit still joins its line. From x 500 with a limit of
            // 580, three characters of 22 reach 566; the fourth reaches 588, closes a run of four,
            // and the next run starts at 20.
            if (fLineStart + fPending <= fAvail) {
                fRunning = Trunc(fRunning + fChar);
                continue;
            }
            run.strText = Ucs2ToUtf8(pending, chars.size() * 3);
            run.fX = fLineStart;
            msg.vContent.push_back(run);
            pending.clear();
            fPending = 0.0f;
            fLineStart = 20.0f;
            fRunning = 20.0f;
        }
        if (!pending.empty()) {
            run.strText = Ucs2ToUtf8(pending, chars.size() * 3);
            run.fX = fLineStart;
            msg.vContent.push_back(run);
        }
        // The next piece goes on where this one stopped. If this one ended exactly on a break,
        // that is x 20, which RenderView reads as a new line.
        fLineStart = fRunning;
    }
}

void CChatRoomPage::decodesysteaminfo(const char* pszLeader, int nTeamID, int nSceneID, int nLevel)
{
    // Checked before the casts below, which would turn a negative scene number into a huge one.
    if (nSceneID < 0 || nLevel < ESCENELEVEL_EASY || nLevel > ESCENELEVEL_DREAM) {
        return;
    }
    SceneConfig* pScene =
        SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID), static_cast<ESCENELEVEL>(nLevel));
    // A scene missing from the configuration has no names to show, so the notice is dropped.
    if (!pScene) {
        return;
    }
    const std::string strLeader = ChatName(pszLeader);
    char szScene[256];
    // The format itself comes from the language table and must take two strings, the map name and
    // the scene name.
    FormatCut(szScene, sizeof(szScene), hud::Text(33099), hud::Text(pScene->mapnameid), hud::Text(pScene->scenenameid));
    std::vector<tagMsgContent> pieces(5);
    const char* pszTexts[5] = {strLeader.c_str(), hud::Text(33096), szScene, hud::Text(33097), hud::Text(33098)};
    const uint32_t dwColors[5] = {0xff4c8cceu, 0xffd8cab4u, 0xff4c8cceu, 0xffd8cab4u, 0xffff0000u};
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].nType = 5;
        pieces[i].strText = pszTexts[i];
        pieces[i].dwColor = dwColors[i];
    }
    // Only the last piece gets the team number. RenderView makes a type 5 run a link when its
    // number is above zero, so this piece is the one to tap for joining.
    pieces[4].nTeamID = nTeamID;

    tagMSGInfo msg;
    msg.nChannel = 7;
    msg.strName = hud::Text(30408);
    tagMsgContent plain;
    char szPlain[512];
    FormatCut(szPlain, sizeof(szPlain), hud::Text(33100), strLeader.c_str(), szScene);
    plain.strText = szPlain;
    msg.vContent.push_back(plain);
    // The strip receives the notice as one plain sentence; the coloured pieces replace it for the
    // room.
    ChatToStrip(msg, false);
    msg.vContent.clear();

    char szTag[128];
    // The start equals PrefixWidth for channel 7, so the first piece follows the tag.
    BreakLinkRuns(msg, pieces, Trunc(ChatWidth(Font(), ChatTag(7, szTag)) + 20.0f) + 5.0f);
    MeasureLine(msg);
    TrimBelow(m_vAllMsg, kAllCap);
    PushCapped(m_vTeamMsg, kTabCap, msg);
    m_vAllMsg.push_back(std::move(msg));
    ScrollUpdate();
}

// Kept only in the list of all messages, not in the team list, although it uses channel 7 for its
// tag and layout.
void CChatRoomPage::CreateBaInvitationMsg(int nValue1, const char* pszInviter, int nValue2)
{
    const std::string strInviter = ChatName(pszInviter);
    std::vector<tagMsgContent> pieces(1);
    pieces[0].nType = 6;
    pieces[0].strText = hud::Text(40099);
    pieces[0].dwColor = 0xffd8cab4u;
    // The two values are stored crosswise and EnterBaWang crosses them back. Given 7 and 9, the
    // run holds 9 and 7, and the command carries 7 at offset 46 and 9 at 50. Changing one side
    // alone would swap them on the wire.
    pieces[0].nBaWangValue1 = nValue2;
    pieces[0].nBaWangValue2 = nValue1;

    tagMSGInfo msg;
    msg.nChannel = 7;
    msg.strName = strInviter;
    tagMsgContent plain;
    plain.strText = strInviter + hud::Text(40099);
    msg.vContent.push_back(plain);
    ChatToStrip(msg, false);
    msg.vContent.clear();

    char szTag[128];
    vx::ui::TypeFont* pFont = Font();
    // The inviter's name is drawn by RenderView between the tag and the link, so its width is
    // added here to keep the link clear of it.
    const float fStart = Trunc(ChatWidth(pFont, ChatTag(7, szTag)) + 20.0f) + 5.0f + ChatWidth(pFont, strInviter.c_str());
    BreakLinkRuns(msg, pieces, fStart);
    PushCapped(m_vAllMsg, kAllCap, msg);
    ScrollUpdate();
}

void CChatRoomPage::OnRecieveVoice(const char* pszName, const char* pszVoiceID, unsigned char byChannel,
                                   const char* pszToName, int nSeconds, int nVipLevel)
{
    // The id names a file: anything but a plain id is dropped.
    if (!pszVoiceID || !IsVoiceRecordID(pszVoiceID)) {
        vx::console::OutputEx(12, "chat voice: id refused\n");
        return;
    }
    tagMSGInfo msg;
    msg.nChannel = byChannel;
    msg.strName = ChatName(pszName);
    msg.nVipLevel = nVipLevel;
    msg.strToName = ChatName(pszToName);
    tagMsgContent run;
    run.nType = 4;
    run.strVoiceID = pszVoiceID;
    run.nVoiceSeconds = nSeconds;
    msg.vContent.push_back(run);

    // Goes into the list of all messages whatever the channel; just channels 1, 2 and 4 have a tab
    // list that takes voice.
    PushCapped(m_vAllMsg, kAllCap, msg);
    if (byChannel == 1) {
        PushCapped(m_vWorldMsg, kTabCap, msg);
    } else if (byChannel == 2) {
        PushCapped(m_vPrivateMsg, kTabCap, msg);
    } else if (byChannel == 4) {
        PushCapped(m_vUnionMsg, kTabCap, msg);
    }
    ScrollUpdate();
    ChatToStrip(msg, false);
}

void CChatRoomPage::ClearMsg()
{
    for (MsgList* pList : {&m_vAllMsg, &m_vPrivateMsg, &m_vUnionMsg, &m_vTeamMsg, &m_vWorldMsg, &m_vAnnounceMsg}) {
        pList->clear();
    }
    m_bRecording = false;
    m_bCancelSign = false;
    if (CChatPage* pStrip = ChatStrip()) {
        pStrip->unreadPrivate = 0;
    }
}

// Tab numbers are the channel numbers, with 0 and any unknown value showing every channel.
// RenderView compares the two directly, so they have to stay the same numbers.
CChatRoomPage::MsgList& CChatRoomPage::TabList()
{
    switch (m_nTab) {
    case 1:
        return m_vWorldMsg;
    case 2:
        return m_vPrivateMsg;
    case 3:
        return m_vAnnounceMsg;
    case 4:
        return m_vUnionMsg;
    case 7:
        return m_vTeamMsg;
    default:
        return m_vAllMsg;
    }
}

// Font size plus a gap of 20. RenderView computes the same sum for its line step; if they
// differed, the scroll range would no longer fit the drawn list.
float CChatRoomPage::LinePitch()
{
    vx::ui::TypeFont* pFont = Font();
    return static_cast<float>(pFont ? pFont->GetFontSize() : 0) + 20.0f;
}

// The offset at which the newest line is in view. Thirty lines with a pitch of 44 in an area 400
// high give 1320 - 380 = 940. A list shorter than the area gives 0 and cannot scroll.
float CChatRoomPage::GetMaxPos()
{
    int nLines = 0;
    for (const tagMSGInfo& msg : TabList()) {
        nLines += ChatLineCount(msg);
    }
    const float fMax = static_cast<float>(nLines) * LinePitch() - (hud::Height(hud::Rect(this, 1020)) - 20.0f);
    return fMax >= 0.0f ? fMax : 0.0f;
}

void CChatRoomPage::SetScrollMax()
{
    if (vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1030))) {
        // The bar counts in steps of 44, as Render does when it sets the position: a range of 940
        // gives 21 steps.
        pBar->SetMaxPos(static_cast<int>(GetMaxPos()) / 44);
    }
}

// Runs after a message is added. The view follows the newest line until a drag clears
// m_bAutoScroll; from then on the reader's offset is left alone and only the bar's range changes.
void CChatRoomPage::ScrollUpdate()
{
    if (m_bAutoScroll) {
        m_fOffset = GetMaxPos();
    }
    SetScrollMax();
}

// ---- Page and input ----

bool CChatRoomPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Touches on the message area are read by the page itself through InControl, so the area and
    // the tab captions need not become active.
    for (unsigned int nID : {1010u, 1020u, 3100u, 3101u, 3102u, 3103u, 3104u, 3105u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->SetCanBeActive(false);
        }
    }
    if (vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1030))) {
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    // The two channel choices stay hidden until button 4000 is pressed.
    for (unsigned int nID : {4001u, 4004u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->ShowWindow(false);
        }
    }
    return true;
}

void CChatRoomPage::Open()
{
    PlayUiSoundEffect(1);
    // Without a main player the page does not open; the drawing and sending code work with the
    // player's data.
    if (!gm::GetMainPlayer()) {
        return;
    }
    if (vx::ui::EditBox* pEdit = ChatEdit(this)) {
        pEdit->Clear();
    }
    // Negative coordinates mean that no point is recorded; RenderView needs both points set before
    // it tests a tap.
    m_ptTouchDown = {-1.0f, -1.0f};
    m_ptTouchUp = {-1.0f, -1.0f};
    m_nFlingSpeed = 0;
    m_bRecording = false;
    m_bCancelSign = false;
    m_nRecordStart = 0;
    SetMicControlShow(false);
    m_nSpeakerFrame = 0;
    m_nSendChannel = 1;
    m_nTab = 1;
    m_strPrivatePrefix.clear();
    if (CChatPage* pStrip = ChatStrip()) {
        pStrip->unreadPrivate = 0;
    }
    m_bAutoScroll = true;
    SetScrollMax();
    // Depends on m_nTab set above, since GetMaxPos counts the lines of the current tab.
    m_fOffset = GetMaxPos();
    // Frees what an earlier Open may have left when no Close came between, before the handles are
    // overwritten.
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
    m_hBackLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hBackRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wSignPieces);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal11", m_wBubblePieces);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wFramePieces);
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogDark", m_wPanelPieces);
    vx::ui::Dialog::BeginPopup();
}

void CChatRoomPage::Close()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only when this page is the one shown, so another page's popup is not closed
    // by mistake.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    ShowWindow(false);
    m_fOffset = 0.0f;
    // The emoticon picker serves this page's input line: it goes with the page.
    CInterface* pTable = gm::GetInterface();
    CBiaoqingPage* pFaces = pTable ? pTable->GetBiaoqingPage() : nullptr;
    if (pFaces && pFaces->IsVisible()) {
        pFaces->Close();
    }
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
}

// Goes to the newest line and empties the input. Callers set m_nTab first, because the offset and
// the bar's range come from that tab's list.
void CChatRoomPage::ResetView()
{
    m_fOffset = GetMaxPos();
    m_nFlingSpeed = 0;
    m_bAutoScroll = true;
    SetScrollMax();
    if (vx::ui::EditBox* pEdit = ChatEdit(this)) {
        pEdit->Clear();
    }
}

// A player of level 9 or below is told about the limit, yet the tab still turns: reading is
// allowed and IsCanSendMsg refuses the sending.
void CChatRoomPage::TurnToWorldChatPage()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain && pMain->GetRoleLevel() <= 9 && m_nTab != 1) {
        gm::TNoastL(160161, kChatToastColor);
    }
    m_nSendChannel = 1;
    m_nTab = 1;
    ResetView();
}

void CChatRoomPage::TurnToPriChatPage()
{
    m_nSendChannel = 2;
    m_nTab = 2;
    ResetView();
}

void CChatRoomPage::TurnToUnionChatPage()
{
    // Without a union the player gets a notice and still sees the tab; SendChatLine refuses the
    // message later.
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain && pMain->GetUnionID() <= 0) {
        gm::TNoastL(11509, kChatToastColor);
    }
    m_nSendChannel = 4;
    m_nTab = 4;
    ResetView();
}

// Leaves the send channel alone, as the notice tab does: these two tabs are for reading, and a
// typed line goes to the channel chosen before.
void CChatRoomPage::TurnToTeamChatPage()
{
    m_nTab = 7;
    ResetView();
}

void CChatRoomPage::TurnToGongGaoChatPage()
{
    m_nTab = 3;
    ResetView();
}

void CChatRoomPage::TurnToALLChatPage()
{
    // The tab showing everything has no channel to send to, so typed lines go to the world
    // channel.
    m_nSendChannel = 1;
    m_nTab = 0;
    ResetView();
}

bool CChatRoomPage::IsCanSendMsg()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return false;
    }
    // Only the world channel is limited: level 10 or higher, and ten seconds since the last world
    // message. Text and voice set the same time, so either one holds back the other; 0 means none
    // was sent yet.
    if (m_nSendChannel == 1) {
        if (pMain->GetRoleLevel() <= 9) {
            gm::TNotify3(hud::Text(30660), "#00ccff");
            return false;
        }
        // Counted on the game clock, so a paused or slowed game waits longer.
        if (pMain->m_dwLastWorldMsgTime != 0 && vx::time::GetCurTime() - pMain->m_dwLastWorldMsgTime < 10000) {
            gm::TNotify3(hud::Text(30661), "#00ccff");
            return false;
        }
    }
    return true;
}

// Prepares a private message as "/name/", the form SendChatLine takes apart. The tab is turned
// first because ResetView empties the input line.
void CChatRoomPage::InsertPrivateChatName(std::string strName)
{
    TurnToPriChatPage();
    char szPrefix[128];
    FormatCut(szPrefix, sizeof(szPrefix), "/%s/", strName.c_str());
    vx::ui::EditBox* pEdit = ChatEdit(this);
    if (pEdit) {
        pEdit->Clear();
        pEdit->InsertText(szPrefix);
    }
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
    ActiveControl(2000);
    m_strPrivatePrefix = szPrefix;
    m_nSendChannel = 2;
}

// Writes the emoticon as text, for example "[/A5]"; RenderLineText turns a code with a known face
// back into its animation.
void CChatRoomPage::InsertFaceAnim(unsigned int nFace)
{
    char szFace[16];
    FormatCut(szFace, sizeof(szFace), "[/A%d]", nFace);
    if (vx::ui::EditBox* pEdit = ChatEdit(this)) {
        pEdit->InsertText(szFace);
    }
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
    ActiveControl(2000);
}

void CChatRoomPage::ActivityEditMsgConrol(bool bRaise)
{
    if (bRaise && !cc::CCEGLView::hasKeyboardFrame()) {
        return;  // no on-screen keyboard to make room for
    }
    if (bRaise) {
        MoveTo(static_cast<int>(GetRect()->left), static_cast<int>(vx::graphics::GetDesignHeight() * 0.75f));
    } else {
        Center(true, true);
    }
}

// Sends the input line; false when a refusal ends the frame's input.
bool CChatRoomPage::SendChatLine()
{
    PlayUiSoundEffect(3);
    if (!IsCanSendMsg()) {
        return false;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // The player can be used without a check here, because IsCanSendMsg has already refused when
    // there is none.
    if (m_nSendChannel == 4 && pMain->GetUnionID() < 1) {
        TNotify(30409, "#00ccff", "", "");
        return false;
    }
    vx::ui::EditBox* pEdit = ChatEdit(this);
    const std::string strInput = pEdit ? pEdit->GetEditTextUTF8() : "";
    std::string strBody = strInput;
    std::string strReceiver;
    if (m_nSendChannel == 2) {
        // "/name/text": the last character never closes the name.
        const size_t nSlash = strInput.size() > 1 && strInput[0] == '/' ? strInput.find('/', 1) : std::string::npos;
        // "/Ann/hi" gives the receiver "Ann" and the text "hi". "/Ann/" has no text, "//hi" has no
        // name and a line without a leading slash has no receiver: these clear the input and send
        // nothing.
        if (nSlash == std::string::npos || nSlash + 1 >= strInput.size() || nSlash == 1) {
            if (pEdit) {
                pEdit->Clear();
            }
            return false;
        }
        strReceiver = strInput.substr(1, nSlash - 1);
        if (strReceiver.size() > kMaxNameBytes) {
            // The receiver field holds 31 bytes: a longer name is refused, never cut.
            TNotify(30853, "#00ccff", "", "");
            return false;
        }
        strBody = strInput.substr(nSlash + 1);
        // Remembered so that the input can be refilled below and the next line goes to the same
        // person.
        m_strPrivatePrefix = "/" + strReceiver + "/";
    }
    std::string strText;
    // The filtered copy, not the typed text, is what gets measured and sent.
    GameManager::CheckStrFiltrater(strBody, strText);
    char szGbk[1024];
    unsigned long nRoom = sizeof(szGbk);
    // The limit of 200 is counted in GBK bytes, where a Chinese character takes two: a hundred of
    // them fit, although they take 300 bytes in UTF-8.
    const bool bFits = vx::language::utf8_to_gbk(strText.c_str(), szGbk, &nRoom) && std::strlen(szGbk) <= 200;
    if (!bFits) {
        TNotify(30459, "#00ccff", "", "");
    } else {
        // Header, text and a terminating zero: "hello" makes 86 + 5 + 1 = 92 bytes, and the length
        // field at 82 holds 6, counting the zero.
        std::vector<char> cmd(kChatLineHead + strText.size() + 1, '\0');
        cmd[0] = 1;
        cmd[1] = 30;
        ChatPutU32(cmd, 6, static_cast<uint32_t>(m_nSendChannel));
        if (m_nSendChannel == 2) {
            ChatPutText(cmd, 10, 32, strReceiver);
        }
        ChatPutText(cmd, 42, 32, pMain->GetName());
        ChatPutU32(cmd, 82, static_cast<uint32_t>(strText.size() + 1));
        std::memcpy(cmd.data() + kChatLineHead, strText.data(), strText.size());
        GameManager::GetInstance()->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()),
                                                    static_cast<int>(cmd.size()));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,chattype:%d ,num:%d]\n", 1, 30,
                              m_nSendChannel, static_cast<int>(strText.size() + 1));
        // The ten-second wait starts only when a message really went out, not after a refused
        // text.
        if (m_nSendChannel == 1) {
            pMain->m_dwLastWorldMsgTime = vx::time::GetCurTime();
        }
    }
    // Kept as the game does it: an over-long text is dropped with the input.
    if (pEdit) {
        pEdit->Clear();
        if (m_nSendChannel == 2) {
            pEdit->InsertText(m_strPrivatePrefix.c_str());
        }
    }
    m_nFlingSpeed = 0;
    // The offset itself does not move yet; ScrollUpdate goes to the newest line when the next
    // message arrives.
    m_bAutoScroll = true;
    SetScrollMax();
    return true;
}

void CChatRoomPage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    struct TabButton {
        unsigned int nID;
        int nTab;
        void (CChatRoomPage::*pfnTurn)();
    };
    static const TabButton kTabs[6] = {
        {3000, 1, &CChatRoomPage::TurnToWorldChatPage},   {3001, 2, &CChatRoomPage::TurnToPriChatPage},
        {3002, 4, &CChatRoomPage::TurnToUnionChatPage},   {3004, 7, &CChatRoomPage::TurnToTeamChatPage},
        {3005, 3, &CChatRoomPage::TurnToGongGaoChatPage}, {3003, 0, &CChatRoomPage::TurnToALLChatPage},
    };
    for (const TabButton& tab : kTabs) {
        // A press on the tab already shown is ignored, so it neither resets the scroll position
        // nor clears a half-typed line.
        if (Clicked(this, tab.nID) && tab.nTab != m_nTab) {
            PlayUiSoundEffect(3);
            (this->*tab.pfnTurn)();
        }
    }
    vx::ui::Window* pOption1 = GetControl(4001);
    vx::ui::Window* pOption2 = GetControl(4004);
    auto showOptions = [&](bool bShow) {
        for (vx::ui::Window* p : {pOption1, pOption2}) {
            if (p) {
                p->ShowWindow(bShow);
            }
        }
    };
    if (Clicked(this, 4000)) {
        PlayUiSoundEffect(3);
        showOptions(pOption1 && !pOption1->IsVisible());
    }
    if (Clicked(this, 4001)) {
        PlayUiSoundEffect(3);
        showOptions(false);
        // What the two choices mean depends on the current channel: the first is private from
        // world and otherwise world; the second is private from union and otherwise union. Render
        // gives them their captions by the same rule, so change both together.
        if (m_nSendChannel == 1) {
            TurnToPriChatPage();
        } else {
            TurnToWorldChatPage();
        }
    }
    if (Clicked(this, 4004)) {
        PlayUiSoundEffect(3);
        showOptions(false);
        if (m_nSendChannel == 4) {
            TurnToPriChatPage();
        } else {
            TurnToUnionChatPage();
        }
    }
    if (Clicked(this, 4003)) {
        vx::ui::Window* pSend = GetControl(4003);
        vx::ui::EditBox* pEdit = ChatEdit(this);
        const char* pszInput = pEdit ? pEdit->GetEditTextUTF8() : nullptr;
        // With a disabled button or an empty line the press only makes its sound.
        if (!pSend || !pSend->IsEnable() || !pszInput || !*pszInput) {
            PlayUiSoundEffect(3);
        } else if (!SendChatLine()) {
            return;
        }
    }
    if (Clicked(this, 5000)) {
        PlayUiSoundEffect(2);
        Close();
        // Leaves at once, so that no later button acts on a page just closed.
        return;
    }
    if (Clicked(this, 4002)) {
        PlayUiSoundEffect(3);
        CInterface* pTable = gm::GetInterface();
        if (CBiaoqingPage* pFaces = pTable ? pTable->GetBiaoqingPage() : nullptr) {
            if (pFaces->IsVisible()) {
                pFaces->Close();
            } else {
                pFaces->Open();
            }
        }
    }
}

// ---- View and taps ----

bool CChatRoomPage::InControl(unsigned int nID, float x, float y)
{
    vx::ui::Window* pControl = GetControl(nID);
    // A hidden control is never hit, so the microphone and choice controls take no touches while
    // out of sight.
    return pControl && pControl->IsVisible() && hud::Inside(hud::Rect(pControl), x, y);
}

void CChatRoomPage::Render()
{
    // This and the playback check below stand before the visibility test, so a recording is sent
    // and the music comes back even after the page was closed.
    if (m_sendWait.Ready()) {
        SendRecording();
    }
    const int32_t nNow = WallSeconds();
    if (gm::GetGameState() == E_MAINLOOP) {
        // 0 means that nothing is playing. When the clip's time is up the music is brought back
        // once, as the end is cleared first.
        if (m_nPlayEnd != 0 && nNow >= m_nPlayEnd) {
            m_nPlayEnd = 0;
            m_nRequestSeconds = 0;
            CFightSceneChatPage::ResetMusic();
        }
    } else {
        m_nPlayEnd = 0;
        m_nRequestSeconds = 0;
    }
    if (!IsVisible()) {
        return;
    }
    // A recording is sent by itself after 20 seconds. The later release of the finger then finds
    // m_bRecording false and does nothing more with it.
    if (m_bRecording && nNow - m_nRecordStart >= 20) {
        SendVoiceMsg();
    }
    hud::Halves(m_hBackLeft, m_hBackRight);
    DrawBackGround();

    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wPanelPieces, false, 0xffffffffu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wFramePieces, false, 0xffffffffu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(16, 4, hud::Rect(this, 1004));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0);
    RECTF rc = hud::Rect(this, 1001);
    pUI->DrawIcon(&rc, 0xffffffffu, 189);
    rc = hud::Rect(this, 1002);
    pUI->DrawIcon(&rc, 0xffffffffu, 19);
    // The buttons are not in channel order: the third stands for channel 4 and the fourth for
    // everything. This has to match the table in HandleInput.
    static const int kTabOf[6] = {1, 2, 4, 0, 7, 3};
    for (unsigned int i = 0; i < 6; ++i) {
        rc = hud::Rect(this, 3000 + i);
        pUI->DrawIcon(&rc, 0xffffffffu, kTabOf[i] == m_nTab ? 53 : 108);
    }
    pUI->DrawIconEnd();

    // The chooser shows the send channel; its options the two others.
    int nTexts[3] = {30062, 30063, 30406};
    if (m_nSendChannel == 2) {
        nTexts[0] = 30063;
        nTexts[1] = 30062;
    } else if (m_nSendChannel == 4) {
        nTexts[0] = 30406;
        nTexts[1] = 30062;
        nTexts[2] = 30063;
    }
    hud::SetText(GetControl(4000), hud::Text(nTexts[0]));
    hud::SetText(GetControl(4001), hud::Text(nTexts[1]));
    hud::SetText(GetControl(4004), hud::Text(nTexts[2]));
    CPlayer* pMain = gm::GetMainPlayer();
    // The same limits on which IsCanSendMsg and SendChatLine refuse, applied in advance to the
    // talk and send buttons.
    const bool bBlocked = pMain && ((pMain->GetRoleLevel() < 10 && m_nSendChannel == 1) ||
                                    (pMain->GetUnionID() <= 0 && m_nSendChannel == 4));
    for (unsigned int nID : {4005u, 4003u}) {
        if (vx::ui::Window* pButton = GetControl(nID)) {
            pButton->Enable(!bBlocked);
        }
    }
    if (vx::ui::TypeFont* pFont = Font()) {
        static const int kCaptions[6] = {30062, 30063, 30406, 30844, 30845, 30846};
        pFont->BeginRenderText();
        for (unsigned int i = 0; i < 6; ++i) {
            pFont->RenderText(hud::Rect(this, 3100 + i), hud::Text(kCaptions[i]), 0xff000000u, 1.0f);
        }
        pFont->EndRenderText();
    }

    // Runs before the bar and the messages are drawn so that both use this frame's offset. A
    // running fling also clears a recorded tap here, before RenderView could act on it.
    AutoMove();
    if (vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1030))) {
        pBar->SetPos(m_fOffset < 44.0f ? 0 : static_cast<int>(m_fOffset) / 44);
    }
    DrawControl();
    RenderView();
    if (m_bRecording || m_bCancelSign) {
        RenderRecordSign();
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 7000), "ScrollbarNormal", false, 0xffffffffu);
    vx::ui::Static::DrawImageEnd();
    DrawForeground();
}

// Walks the current list from oldest to newest, drawing what lies in the area and testing a
// recorded tap against the same positions. Later messages and continuation lines lie at smaller y.
void CChatRoomPage::RenderView()
{
    vx::ui::TypeFont* pFont = Font();
    const RECTF area = hud::Rect(this, 1020);
    const float fHeight = hud::Height(area);
    // Written as a negation so that a height that is not a number also ends here.
    if (!pFont || !(fHeight > 0.0f)) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const float fPitch = fSize + 20.0f;
    const uint32_t dwNow = vx::time::GetCurTime();
    // A tap is tested once, at its touch-down point in the area's coordinates.
    const bool bTap = m_ptTouchDown.x >= 0.0f && m_ptTouchUp.x >= 0.0f;
    const float tx = m_ptTouchDown.x - area.left;
    const float ty = m_ptTouchDown.y - area.top;
    bool bHandled = false;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();

    vx::graphics::BeginClipRectRender(&area, 10);
    pFont->BeginRenderText();
    // The oldest message's y. With 30 single lines, a pitch of 44, a height of 400 and the full
    // offset of 940 it is 1300, and the thirtieth line lies at 1300 - 29 * 44 = 24, just inside
    // the area.
    float y = m_fOffset + fHeight - 40.0f;
    for (tagMSGInfo& msg : TabList()) {
        if (m_nTab != 0 && msg.nChannel != m_nTab) {
            continue;
        }
        // Positions only fall from here on, so once a message lies wholly below zero the remaining
        // ones do too.
        if (y + fPitch < 0.0f) {
            break;
        }
        const int nLines = ChatLineCount(msg);
        const bool bMine = ChatIsMine(msg.strName);
        MeasureLine(msg);
        const float fPrefix = msg.fPrefix;
        char szTag[128];
        ChatTag(msg.nChannel, szTag);
        // Tests the first line only; later lines of a message can be in view while its prefix is
        // not, so they are tested separately below.
        if (y < fHeight) {
            if (msg.nChannel == 3 || msg.nChannel == 7) {
                pFont->RenderText(20.0f, y, szTag, 0xffd8cab4u, 1.0f);
                if (!msg.vContent.empty() && msg.vContent[0].nType == 6) {
                    pFont->RenderText(msg.fTagWidth + 20.0f, y, msg.strName.c_str(), 0xff4c8cceu, 1.0f);
                }
            } else {
                const bool bPlain = msg.nChannel == 0 || msg.nChannel == 1;
                const uint32_t dwTag = bPlain ? 0xffd8cab4u : (bMine ? 0xff4c8cceu : 0xffce4c9eu);
                const uint32_t dwName = bPlain ? 0xffde56aeu : dwTag;
                pFont->RenderText(20.0f, y, szTag, dwTag, 1.0f);
                // Cut to whole units in the same steps as PrefixWidth, which keeps the icon and
                // name from running into the text.
                const float fIconX = Trunc(msg.fTagWidth + 20.0f);
                if (const unsigned int nIcon = ChatVipIcon(msg.nVipLevel)) {
                    pUI->DrawIconBegin(25);
                    pUI->DrawIcon(fIconX, y, 0xffffffffu, nIcon);
                    pUI->DrawIconEnd();
                }
                char szName[192];
                pFont->RenderText(Trunc(fIconX + ChatVipWidth(msg.nVipLevel)), y, ChatNamePart(msg, szName), dwName,
                                  1.0f);
            }
        }
        // The prefix is the tap target for the player menu. bHandled lets one tap act on one thing
        // even where targets touch.
        if (bTap && !bHandled && tx >= 0.0f && tx <= fPrefix && ty >= y - 10.0f && ty <= y + fPitch) {
            bHandled = true;
            std::string strTarget;
            if (msg.nChannel == 2) {
                // In a private message of one's own the menu is for the person written to, not for
                // oneself.
                strTarget = bMine ? msg.strToName : msg.strName;
            } else if (msg.nChannel != 3 && !bMine) {
                strTarget = msg.strName;
            }
            CInterface* pTable = gm::GetInterface();
            CPopUpPage* pMenu = pTable ? pTable->GetPopUpPage() : nullptr;
            if (pMenu && !strTarget.empty()) {
                pMenu->playerName = strTarget;
                pMenu->playerId = 0;
                pMenu->Open(CPopUpPage::POP_FROM_CHATROOM, this);
                pMenu->MoveTo(static_cast<int>(m_ptTouchDown.x), static_cast<int>(m_ptTouchDown.y));
            }
        }
        const uint32_t dwText = msg.nChannel == 4 ? 0xff4c8cceu : (msg.nChannel == 2 ? 0xffce4c9eu : 0xffdbcab4u);
        float ry = y;
        for (size_t i = 0; i < msg.vContent.size(); ++i) {
            const tagMsgContent& run = msg.vContent[i];
            if (run.nType == 0) {
                // In plain messages entry i is the i-th wrapped line, so its position follows from
                // the index.
                ry = y - fPitch * static_cast<float>(i);
                if (ry < fHeight && ry + fPitch >= 0.0f) {
                    RenderLineText(pFont, fPrefix, ry, run.strText.c_str(), dwText, msg.nChannel == 3 || msg.nChannel == 7,
                                   dwNow);
                }
            } else if (run.nType == 4) {
                RenderBubble(run, fPrefix, y, dwNow);
                // The same function that RenderBubble draws with, so the part that reacts is the
                // part that is seen.
                const RECTF bubble = BubbleRect(run.nVoiceSeconds, fPrefix, y, fSize);
                if (bTap && !bHandled && tx >= bubble.left && tx <= bubble.right && ty >= bubble.top &&
                    ty <= bubble.bottom) {
                    bHandled = true;
                    // A length from the server can be negative; it becomes 0 before the cast,
                    // which would make it enormous.
                    PlayVoiceData(run.strVoiceID.c_str(), static_cast<unsigned int>(std::max(run.nVoiceSeconds, 0)));
                }
            } else {
                // Link runs carry their x but no line number: one starting at the left margin
                // moves down a line. The first run is excepted because ry already stands on its
                // line.
                if (i > 0 && run.fX <= kChatNewLineX) {
                    ry -= fPitch;
                }
                const float fWidth = ChatWidth(pFont, run.strText.c_str());
                const bool bLink = (run.nType == 5 && run.nTeamID > 0) || (run.nType == 6 && run.nBaWangValue1 > 0);
                if (ry < fHeight && ry + fPitch >= 0.0f) {
                    pFont->RenderText(run.fX, ry, run.strText.c_str(), run.dwColor, 1.0f);
                    if (bLink) {
                        const kmVec2 a{run.fX, ry}, b{run.fX + fWidth, ry};
                        vx::graphics::RenderLine(a, b, run.dwColor);
                    }
                }
                if (bLink && bTap && !bHandled && tx >= run.fX && tx <= run.fX + fWidth && ty >= ry &&
                    ty <= ry + fPitch) {
                    bHandled = true;
                    if (run.nType == 5) {
                        ChatRoomPageQuickInTeam(run.nTeamID);
                    } else {
                        CInterface* pTable = gm::GetInterface();
                        CMyTeamPage* pTeam = pTable ? pTable->GetMyTeamPage() : nullptr;
                        // The tap does nothing when the team page reports that the player is in a
                        // team.
                        if (!pTeam || !pTeam->IsMeInTeam(0)) {
                            EnterBaWang(run.nBaWangValue1, run.nBaWangValue2);
                        }
                    }
                }
            }
        }
        y -= fPitch * static_cast<float>(nLines);
    }
    pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
    // The tap is used up even when it hit nothing; otherwise it would be tested again next frame
    // against a list that may have moved.
    if (bTap) {
        m_ptTouchDown = {-1.0f, -1.0f};
        m_ptTouchUp = {-1.0f, -1.0f};
    }
}

// Draws the text up to each emoticon code, then the animation, then goes on behind it. x and
// dwColor are changed as pieces are drawn, so each piece starts where the last one ended.
void CChatRoomPage::RenderLineText(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColor,
                                   bool bColourCodes, uint32_t dwNow)
{
    auto text = [&](const char* p, size_t n) {
        if (n == 0) {
            return;
        }
        // A piece between faces is drawn from a copy; a line without faces as it is.
        char szPiece[1024];
        const char* pszPiece = p;
        // A character other than zero at the end means a face code follows, so the piece needs a
        // copy with its own terminator.
        if (p[n] != '\0') {
            n = std::min(n, sizeof(szPiece) - 1);
            std::memcpy(szPiece, p, n);
            szPiece[n] = '\0';
            pszPiece = szPiece;
        }
        if (bColourCodes) {
            pFont->RenderTextEx(x, y, pszPiece, dwColor, 1.0f);
            x += pFont->GetRichTextWidth(pszPiece);
            // Each piece is a separate draw call, so a colour set before a face has to be carried
            // over by hand to the text behind it.
            dwColor = ChatEndColour(pszPiece, n, dwColor);
        } else {
            pFont->RenderText(x, y, pszPiece, dwColor, 1.0f);
            x += ChatWidth(pFont, pszPiece);
        }
    };
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const char* pStart = pszText;
    for (const char* p = pszText; *p;) {
        size_t nCode = 0;
        const int nFace = *p == '[' ? ChatFaceCode(p, &nCode) : 0;
        if (nFace == 0) {
            ++p;
            continue;
        }
        text(pStart, static_cast<size_t>(p - pStart));
        // The face takes the room the line kept for its code.
        char szCode[8];
        // A code has at most six bytes, so it fits with its zero.
        std::memcpy(szCode, p, nCode);
        szCode[nCode] = '\0';
        // Every face plays on the game clock, looping over its own length.
        const auto& anims = pUI->GetSequenceAnims();
        const size_t nAnim = static_cast<size_t>(nFace);
        const uint32_t dwLength =
            nAnim < anims.size() && !anims[nAnim].keyframes.empty() ? anims[nAnim].keyframes.back().time : 0;
        vx::ui::Manager::tagSequecenAnim face;
        face.dwAnimID = static_cast<uint32_t>(nFace);
        // An animation of 800 at clock 2500 shows its frame at 100. A missing or empty animation
        // has length 0 and must not reach the division.
        face.dwCurTime = dwLength > 0 ? dwNow % dwLength : 0;
        pUI->DrawSequenceAnim(x, y, face, 0xffffffffu, 1.0f);
        x += ChatWidth(pFont, szCode);
        p += nCode;
        pStart = p;
    }
    text(pStart, std::strlen(pStart));
}

RECTF CChatRoomPage::BubbleRect(int nSeconds, float x0, float y, float fFontSize)
{
    // 160 wide, growing with the length up to 400 at 40 seconds.
    const float w = 240.0f * std::min(static_cast<float>(nSeconds) / 40.0f, 1.0f);
    return RECTF{x0, x0 + 160.0f + w, y - 15.0f, y + fFontSize + 5.0f};
}

void CChatRoomPage::RenderBubble(const tagMsgContent& run, float x0, float y, uint32_t dwNow)
{
    vx::ui::TypeFont* pFont = Font();
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const RECTF bubble = BubbleRect(run.nVoiceSeconds, x0, y, fSize);
    uint32_t dwColor = 0xffffffffu;
    unsigned int nIcon = 9;
    if (!m_strPlayingVoiceID.empty() && run.strVoiceID == m_strPlayingVoiceID) {
        // The clip counts as playing while the wall clock is inside its length. After that the id
        // is cleared and the bubble takes its normal look again.
        if (WallSeconds() < SecondsAfter(m_nPlayStart, run.nVoiceSeconds)) {
            dwColor = 0xff999999u;
            // Open sets the frame to 0, so it is first brought into the range of the speaker
            // icons. They then run 9, 10, 12 and back to 9, a step every half second.
            m_nSpeakerFrame = std::min(std::max(m_nSpeakerFrame, 9), 12);
            if (dwNow - m_dwSpeakerTimer >= 500) {
                m_dwSpeakerTimer = dwNow;
                m_nSpeakerFrame = m_nSpeakerFrame == 9 ? 10 : (m_nSpeakerFrame == 10 ? 12 : 9);
            }
            nIcon = static_cast<unsigned int>(m_nSpeakerFrame);
        } else {
            m_strPlayingVoiceID.clear();
        }
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(bubble, m_wBubblePieces, false, dwColor);
    vx::ui::Static::DrawImageEnd();
    float fIconW = 0.0f, fIconH = 0.0f;
    hud::IconSize(0, nIcon, &fIconW, &fIconH);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0);
    pUI->DrawIcon(x0 + 20.0f, (bubble.top + bubble.bottom - fIconH) / 2.0f, dwColor, nIcon);
    pUI->DrawIconEnd();
    char szSeconds[24];
    FormatCut(szSeconds, sizeof(szSeconds), "%d''", run.nVoiceSeconds);
    // Aligned to the right: the text ends 10 before the bubble's edge, whatever its width.
    pFont->RenderText(bubble.right - ChatWidth(pFont, szSeconds) - 10.0f, y - 5.0f, szSeconds, 0xff000000u, 1.0f);
}

void EnterBaWang(int nValue1, int nValue2)
{
    std::vector<char> cmd(58, '\0');
    cmd[0] = 1;
    cmd[1] = static_cast<char>(Cmd::MSG_CG_MESSAGEEXT);
    ChatPutU32(cmd, 6, 281);
    ChatPutU32(cmd, 42, 1);
    // The second argument goes first, which undoes the crossing made in CreateBaInvitationMsg.
    ChatPutU32(cmd, 46, static_cast<uint32_t>(nValue2));
    ChatPutU32(cmd, 50, static_cast<uint32_t>(nValue1));
    GameManager::GetInstance()->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()),
                                                static_cast<int>(cmd.size()));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, static_cast<int>(Cmd::MSG_CG_MESSAGEEXT));
}

// Asks to join the team through the player's own command path, then closes the room if it is open.
// The closing also happens when there is no main player and nothing was sent.
void ChatRoomPageQuickInTeam(int nTeamID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain) {
        std::vector<char> cmd(18, '\0');
        cmd[0] = 1;
        cmd[1] = 81;
        ChatPutU32(cmd, 6, static_cast<uint32_t>(nTeamID));
        pMain->SendCmdToMe(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    }
    CInterface* pTable = gm::GetInterface();
    CChatRoomPage* pRoom = pTable ? pTable->GetChatRoomPage() : nullptr;
    if (pRoom && pRoom->IsVisible()) {
        pRoom->Close();
    }
}

// ---- Scrolling ----

bool CChatRoomPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bTouchMovedFar = false;
    if (IsActive() && InControl(1010, pt.x, pt.y)) {
        // Starts a possible tap or drag and stops a running fling, so a touch holds the list
        // still.
        m_ptTouchDown = {pt.x, pt.y};
        m_dwTouchDownTime = vx::time::GetCurTime();
        m_fSwipeStartY = pt.y;
        m_fFlingDir = 0.0f;
        m_nFlingSpeed = 0;
        m_ptTouchUp = {-1.0f, -1.0f};
    } else {
        m_ptTouchDown = {-1.0f, -1.0f};
        m_ptTouchUp = {-1.0f, -1.0f};
    }
    vx::ui::Window* pTalk = GetControl(4005);
    // InControl is true only for an existing control, so it must stand before the call through
    // pTalk.
    const bool bTalk = !m_bRecording && IsActive() && InControl(4005, pt.x, pt.y) && pTalk->IsEnable();
    // Raised for the keyboard at once; centred again only when the finger is
    // lifted, so that the control under it still gets its release.
    m_bCentreOnRelease = !InControl(2000, pt.x, pt.y);
    if (!m_bCentreOnRelease) {
        ActivityEditMsgConrol(true);
        // Typing hides the emoticon picker: the room covers it now, and the
        // emoticon button's next tap is to open it, not to close it unseen.
        CInterface* pTable = gm::GetInterface();
        if (CBiaoqingPage* pFaces = pTable ? pTable->GetBiaoqingPage() : nullptr) {
            pFaces->Close();
        }
    }
    if (bTalk) {
        m_bRecording = true;
        m_bCancelSign = false;
        SetMicControlShow(true);
        // The music stops before recording begins; CancelRecording and SendVoiceMsg both bring it
        // back.
        CFightSceneChatPage::StopMusic(false);
        cc::StartRecord();
        m_nRecordStart = WallSeconds();
        m_bSignTimerOn = false;
        // From here on the value measures the upward or downward slide that cancels the recording.
        m_fSwipeStartY = pt.y;
    }
    return bResult;
}

bool CChatRoomPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    // Both the new and the previous point must lie in the area, so a finger sliding in from
    // outside does not make the list jump.
    if (IsActive() && InControl(1010, pt.x, pt.y) && InControl(1010, prev.x, prev.y)) {
        if (!m_bTouchMovedFar && m_ptTouchDown.x >= 0.0f &&
            (std::fabs(pt.y - m_ptTouchDown.y) >= kTapSlopY || std::fabs(pt.x - m_ptTouchDown.x) >= kTapSlopX)) {
            m_bTouchMovedFar = true;
            // Clearing the touch-down point makes this a drag for good: RenderView will not see a
            // tap when the finger is lifted.
            m_ptTouchDown = {-1.0f, -1.0f};
        }
        if (m_bTouchMovedFar) {
            const float fMax = GetMaxPos();
            m_fOffset = std::min(std::max(m_fOffset + (pt.y - prev.y), 0.0f), fMax);
            // New messages no longer pull the view to the end while the reader looks at older
            // ones.
            m_bAutoScroll = false;
        }
    }
    // A slide of 50 in either vertical direction drops the recording while the finger is still
    // down.
    if (m_bRecording && IsActive() && std::fabs(pt.y - m_fSwipeStartY) >= 50.0f) {
        CancelRecording();
    }
    return bResult;
}

bool CChatRoomPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (IsActive() && InControl(1010, pt.x, pt.y)) {
        m_dwTouchUpTime = vx::time::GetCurTime();
        if (!m_bTouchMovedFar) {
            m_nFlingSpeed = 0;
        } else {
            // At least 1, since a touch can begin and end at the same clock value and the span is
            // divided by.
            const uint32_t dwSpan = std::max<uint32_t>(m_dwTouchUpTime - m_dwTouchDownTime, 1);
            // Distance over time with its sign: 300 upward in 150 gives 2.0, and AutoMove goes on
            // in that direction.
            m_fFlingDir = (pt.y - m_fSwipeStartY) / static_cast<float>(dwSpan);
            m_nFlingSpeed = 90;
        }
        m_ptTouchUp = {pt.x, pt.y};
    } else {
        m_ptTouchDown = {-1.0f, -1.0f};
        m_ptTouchUp = {-1.0f, -1.0f};
    }
    if (m_bRecording) {
        // Lifting the finger on the talk button sends the recording; lifting it anywhere else
        // drops it.
        if (IsActive() && InControl(4005, pt.x, pt.y)) {
            SendVoiceMsg();
        } else {
            CancelRecording();
        }
    }
    // CancelRecording leaves the crossed-out sign on screen; it goes away here, when the finger is
    // lifted.
    if (m_bCancelSign) {
        m_bCancelSign = false;
        SetMicControlShow(false);
    }
    m_bTouchMovedFar = false;
    if (m_bCentreOnRelease) {
        m_bCentreOnRelease = false;
        ActivityEditMsgConrol(false);
    }
    return bResult;
}

// Carries the list on after a drag, slowing down each frame, and stops at either end.
void CChatRoomPage::AutoMove()
{
    if (m_nFlingSpeed < 1) {
        return;
    }
    m_ptTouchDown = {-1.0f, -1.0f};
    m_ptTouchUp = {-1.0f, -1.0f};
    const float fMax = GetMaxPos();
    if (fMax == 0.0f) {
        m_nFlingSpeed = 0;
        return;
    }
    // Cutting to a whole number takes off at least one per frame when time has passed: 90 with an
    // elapse of 16 gives 89.84 and so 89. With a direction of 2.0 the list then moves 89 * 2 *
    // 0.25 = 44.5.
    m_nFlingSpeed = static_cast<int32_t>(static_cast<float>(m_nFlingSpeed) -
                                         0.01f * static_cast<float>(vx::time::GetTimeElapse()));
    m_fOffset += static_cast<float>(m_nFlingSpeed) * m_fFlingDir * 0.25f;
    if (m_fOffset <= 0.0f || m_fOffset >= fMax) {
        m_fOffset = std::min(std::max(m_fOffset, 0.0f), fMax);
        m_nFlingSpeed = 0;
    }
}

// ---- Voice ----

void CChatRoomPage::SetMicControlShow(bool bShow)
{
    for (unsigned int nID : {6000u, 6100u, 6101u, 6102u, 6103u, 6104u, 6105u, 6106u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->ShowWindow(bShow);
        }
    }
}

// Ends the recording without sending it. The microphone controls stay visible so that the cancel
// sign can be shown until the release.
void CChatRoomPage::CancelRecording()
{
    m_bRecording = false;
    m_bCancelSign = true;
    cc::StopRecord();
    CFightSceneChatPage::ResetMusic();
}

void CChatRoomPage::SendVoiceMsg()
{
    m_bRecording = false;
    SetMicControlShow(false);
    cc::StopRecord();
    CFightSceneChatPage::ResetMusic();
    const int32_t nSeconds = WallSeconds() - m_nRecordStart;
    // Whole seconds are compared, so a recording counted as 0 or 1 is dropped without a message.
    if (!gm::GetMainPlayer() || nSeconds < 2) {
        return;
    }
    // Tested after the recorder has stopped and the music is back, so a refusal leaves nothing
    // running.
    if (!IsCanSendMsg()) {
        return;
    }
    std::string strReceiver;
    if (m_nSendChannel == 2) {
        vx::ui::EditBox* pEdit = ChatEdit(this);
        const std::string strInput = pEdit ? pEdit->GetEditTextUTF8() : "";
        // Typed text without a leading slash names no receiver, so the private recording is not
        // sent.
        if (!strInput.empty() && strInput[0] != '/') {
            return;
        }
        // Kept as the game does it: without a second "/" the receiver is empty.
        const size_t nSlash = strInput.find('/', 1);
        if (!strInput.empty() && nSlash != std::string::npos) {
            strReceiver = strInput.substr(1, nSlash - 1);
        }
    }
    // Kept aside because the send may happen some frames later, when the player has already
    // changed the channel or the input.
    m_nPendingSeconds = nSeconds;
    m_nPendingChannel = m_nSendChannel;
    m_strPendingReceiver = strReceiver;
    m_sendWait.Start();
    // If no wait is needed the recording goes out now; otherwise Render asks again every frame.
    if (m_sendWait.Ready()) {
        SendRecording();
    }
}

void CChatRoomPage::SendRecording()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    const std::string path = cc::getExternalStoragePath() + "/audiorecordtest.spx";
    std::vector<char> data;
    // A recording that cannot be read within the size limit is not sent, and the player's world
    // message time stays as it was.
    if (!ReadVoiceRecording(path, static_cast<size_t>(kMaxVoiceBytes), data)) {
        vx::console::OutputEx(12, "not open%s\n", path.c_str());
        return;
    }
    // The recording follows the fixed header: 3000 recorded bytes make a command of 3215. Fields
    // not written below stay zero, such as the receiver outside the private channel.
    std::vector<char> cmd(kVoiceHead + data.size(), '\0');
    cmd[0] = 1;
    cmd[1] = static_cast<char>(Cmd::MSG_GC_VCHAGE_SEND);
    ChatPutU32(cmd, 10, pMain->GetVipLevel());
    cmd[14] = static_cast<char>(m_nPendingChannel);
    ChatPutText(cmd, 15, 64, pMain->GetName());
    if (m_nPendingChannel == 2) {
        ChatPutText(cmd, 79, 64, m_strPendingReceiver);
    }
    ChatPutU32(cmd, 207, static_cast<uint32_t>(m_nPendingSeconds));
    ChatPutU32(cmd, 211, static_cast<uint32_t>(data.size()));
    std::memcpy(cmd.data() + kVoiceHead, data.data(), data.size());
    GameManager::GetInstance()->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()),
                                                static_cast<int>(cmd.size()));
    // The recording's bytes stay out of the log: only their count.
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d, chattype:%d ,num:%d ,timelen:%d ,data:(%d bytes) "
                          ",receiver:%s]\n",
                          1, static_cast<int>(Cmd::MSG_GC_VCHAGE_SEND), m_nPendingChannel,
                          static_cast<int>(data.size()), m_nPendingSeconds, static_cast<int>(data.size()),
                          m_strPendingReceiver.c_str());
    if (m_nPendingChannel == 1) {
        pMain->m_dwLastWorldMsgTime = vx::time::GetCurTime();
    }
}

void CChatRoomPage::PlayVoiceData(const char* pszVoiceID, unsigned int nSeconds)
{
    if (!pszVoiceID || !*pszVoiceID) {
        return;
    }
    const int32_t nNow = WallSeconds();
    // A second tap on the clip being played is ignored until its time is over; another clip starts
    // at once.
    if (m_strPlayingVoiceID == pszVoiceID && SecondsAfter(m_nPlayStart, nSeconds) >= nNow) {
        return;
    }
    // Stored because the server's answer reaches OnGetVoiceData without a length.
    m_nRequestSeconds = static_cast<int32_t>(nSeconds);
    GameManager* pManager = GameManager::GetInstance();
    const std::string path = pManager->GetVoiceRecordPathByUuid(pszVoiceID);
    // A record already on disk is played directly. Otherwise its id is requested, and playing
    // starts in OnGetVoiceData when the data arrives.
    if (!path.empty()) {
        CFightSceneChatPage::StopMusic(false);
        cc::PlaySpxSound(path.c_str());
        m_strPlayingVoiceID = pszVoiceID;
        m_nPlayStart = nNow;
        m_nPlayEnd = SecondsAfter(nNow, nSeconds);
        return;
    }
    std::vector<char> cmd(74, '\0');
    cmd[0] = 1;
    cmd[1] = 124;
    ChatPutText(cmd, 6, 64, pszVoiceID);
    pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d, uuid:%s]\n", 1, 124, pszVoiceID);
}

void CChatRoomPage::OnGetVoiceData(const char* pszVoiceID, int nLength, const char* pData)
{
    std::string path;
    // The data must be saved first, since the player takes a file path; if that fails, nothing is
    // played and the playing state is unchanged.
    if (!GameManager::GetInstance()->SaveVoiceRecord(pszVoiceID, pData, nLength, path)) {
        return;
    }
    CFightSceneChatPage::StopMusic(false);
    cc::PlaySpxSound(path.c_str());
    const int32_t nNow = WallSeconds();
    m_strPlayingVoiceID = pszVoiceID;
    m_nPlayStart = nNow;
    m_nPlayEnd = SecondsAfter(nNow, m_nRequestSeconds);
}

// Draws the microphone with a level that fills in steps while recording, or the full level crossed
// out after a cancel.
void CChatRoomPage::RenderRecordSign()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The cycle starts over every 1200 while recording. After a cancel it is not restarted, as the
    // crossed-out sign does not move.
    if (!m_bSignTimerOn || (m_bRecording && !m_bCancelSign && dwNow - m_dwSignTimer >= 1200)) {
        m_bSignTimerOn = true;
        m_dwSignTimer = dwNow;
    }
    const uint32_t dwPhase = dwNow - m_dwSignTimer;
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 6000), m_wSignPieces, false, 0xffffffffu);
    vx::ui::Static::DrawImageEnd();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(1);
    RECTF rc = hud::Rect(this, 6100);
    pUI->DrawIcon(&rc, 0xffffffffu, 36);
    if (m_bCancelSign) {
        for (unsigned int i = 0; i < 5; ++i) {
            rc = hud::Rect(this, 6101 + i);
            pUI->DrawIcon(&rc, 0xffffffffu, 37 + i);
        }
        const RECTF first = hud::Rect(this, 6101);
        // One cross over the whole level, from the left edge of the first part to the right edge
        // of the fifth.
        RECTF cross{first.left, hud::Rect(this, 6105).right, first.top, first.bottom};
        pUI->DrawIcon(&cross, 0xffffffffu, 19);
    } else if (m_bRecording) {
        static const uint32_t kFrom[4] = {200, 400, 800, 1000};
        for (unsigned int i = 0; i < 4; ++i) {
            // At phase 500 the first two parts are lit, and from 1000 to the end of the cycle all
            // four.
            if (dwPhase >= kFrom[i]) {
                rc = hud::Rect(this, 6101 + i);
                pUI->DrawIcon(&rc, 0xffffffffu, 37 + i);
            }
        }
    }
    pUI->DrawIconEnd();
    if (vx::ui::Window* pLast = GetControl(6106)) {
        pLast->Render();
    }
}

// ---- Notices copied in ----

void CopyNoticeToChatRoom(const std::string& strText, size_t nBufferSize)
{
    CInterface* pTable = gm::GetInterface();
    CChatRoomPage* pChat = pTable ? pTable->GetChatRoomPage() : nullptr;
    if (!pChat) {
        return;
    }
    char szLine[2048];
    // Cut to the caller's own buffer size or to this one, whichever is smaller, so the room shows
    // no more of the notice than that size allows.
    CopyTextCut(szLine, nBufferSize < sizeof(szLine) ? nBufferSize : sizeof(szLine), strText.c_str());
    // The decoder takes writable pointers, so two empty buffers serve as names; channel 3 uses
    // neither.
    char szEmpty1[1] = "", szEmpty2[1] = "";
    pChat->decodechatcontent(szEmpty1, szEmpty2, 3, szLine, static_cast<int>(std::strlen(szLine)), 0, true);
}
