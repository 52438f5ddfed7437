// The mail list (1/45) with 100 mail headers through the real dispatch: the
// role's mail map, the dates and the mail list page's rows. µs and operator
// new calls per message.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/MailListPage.h"
#include "scene/Player.h"

namespace {

// Writes the four bytes of v from lowest to highest, so 1000 becomes E8 03 00 00. The string must
// already reach off + 4.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

void BM_MailList100(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-mail/");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    constexpr uint32_t kMails = 100;
    // Ten bytes of head and 100 records of 120 bytes, 12010 in all, zeroed so that titles end by
    // themselves.
    std::string cmd(10 + kMails * 120, '\0');
    cmd[0] = 1;
    cmd[1] = 45;
    Put32(cmd, 6, kMails);
    for (uint32_t i = 0; i < kMails; ++i) {
        const size_t o = 10 + i * 120;
        // The numbers 1000 to 1099 are all different, so no two headers describe the same mail.
        Put32(cmd, o, 1000 + i);
        const std::string title = "Mail " + std::to_string(i);
        cmd.replace(o + 36, title.size(), title);
        // The two times start equal and drift apart by an hour per mail: mail 2 gets 1700007200
        // and 1700014400. Both stay within 32 bits.
        Put32(cmd, o + 100, 1700000000u + i * 3600u);
        Put32(cmd, o + 104, 1700000000u + i * 7200u);
        // Set for mails 0, 3, 6 and so on up to 99, which is 34 of the 100.
        Put32(cmd, o + 108, i % 3 == 0 ? 1u : 0u);
    }
    CMailListPage* pList = pManager->GetInterface()->GetMailListPage();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pList->m_mapMail.size());
    }
    bench::ReportAllocations(state, before);
    // The same 100 mails arrive on every pass, so both holders must still have exactly 100
    // afterwards, not a growing number.
    if (pList->m_mapMail.size() != kMails || pManager->GetMainPlayer()->GetMails().size() != kMails) {
        state.SkipWithError("the mails did not arrive");
    }
}
BENCHMARK(BM_MailList100)->Unit(benchmark::kMicrosecond);

}  // namespace
