// The social pages, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected): the town chat
// strip with three lines (a world line, a private one pulsing the button with
// the unread badge, a voice bubble), and the mailbox over the town with seven
// mails, the newest selected with three goods in its slots.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MailListPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxTime.h"

namespace {

CChatRoomPage::tagMSGInfo StripLine(int nChannel, const char* pszFrom, const char* pszTo, const std::string& text)
{
    CChatRoomPage::tagMSGInfo msg;
    msg.nChannel = nChannel;
    msg.strName = pszFrom;
    msg.strToName = pszTo;
    msg.nVipLevel = 3;
    CChatRoomPage::tagMsgContent piece;
    piece.strText = text;
    msg.vContent.push_back(piece);
    return msg;
}

void BM_Strip_ThreeLines(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-social/", 30);
    if (!pManager) return;
    CInterface* pTable = pManager->GetInterface();
    CChatPage* pStrip = pTable->GetChatPage();
    pTable->GetChatRoomPage()->Close();
    pStrip->ClearChatContent();
    pStrip->Open();
    pStrip->AddChatContent(StripLine(1, "Bram", "", "square news of the town, long enough to be cut at the end"), false);
    pStrip->AddChatContent(StripLine(2, "Briar", pManager->GetMainPlayer()->GetName(), "a word for you alone"), false);
    CChatRoomPage::tagMSGInfo voice = StripLine(4, "Cira", "", "");
    voice.vContent[0].nType = 4;
    voice.vContent[0].strVoiceID = "bench-voice";
    voice.vContent[0].nVoiceSeconds = 12;
    pStrip->AddChatContent(voice, false);
    if (pStrip->messages.size() != 3 || pStrip->unreadPrivate != 1) {
        state.SkipWithError("the strip did not keep its three lines");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // Lines stay shown: a line "arrives" every frame without a new record.
        pStrip->lastMessageTime = vx::time::GetCurTime();
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["lines"] = static_cast<double>(pStrip->messages.size());
    pStrip->ClearChatContent();
}
BENCHMARK(BM_Strip_ThreeLines)->Unit(benchmark::kMicrosecond);

void BM_Mail_SelectedWithGoods(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-social/", 30);
    if (!pManager) return;
    CMailListPage* pMail = pManager->GetInterface()->GetMailListPage();
    pMail->DeletMailInfo();
    pMail->Open();
    for (int i = 1; i <= 7; ++i) {
        CMailListPage::MAILINFO info;
        info.nMailID = i;
        info.nRead = i % 2;
        info.nGoods = i > 4 ? 1 : 0;
        info.strSendDate = "2023-11-" + std::to_string(13 + i);
        info.strSecondDate = info.strSendDate;
        info.strTitle = "Mail " + std::to_string(i);
        pMail->SetMainInfo(info);
    }
    pMail->RelatedOperate();
    pMail->m_nSelectedMail = 7;
    std::vector<CMailListPage::MailGoodsInfo> goods = {{"potion_hp", 5}, {"gold", 500}, {"sword_01", 1}};
    pMail->GetMailContent(7, 1, 1, "A letter with gifts, long enough to take a few lines of the text box.", goods);
    if (!pMail->IsVisible() || pMail->m_vShownGoods.size() != 3) {
        state.SkipWithError("the mailbox did not open with its mail");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["mails"] = static_cast<double>(pMail->m_mapMail.size());
    pMail->Close();
    pMail->DeletMailInfo();
}
BENCHMARK(BM_Mail_SelectedWithGoods)->Unit(benchmark::kMicrosecond);

}  // namespace
