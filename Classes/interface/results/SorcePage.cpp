#include "interface/results/SorcePage.h"

#include "net/MsgReader.h"
#include "scene/CGoods.h"

void CSorcePage::SetRewardByMsg(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    m_vReward.clear();
    m_byRewardFlag = reader.U8(6);
    for (int i = 0; i < kRewardCount; ++i) {
        const size_t off = 127 + static_cast<size_t>(i) * 133;
        tagReward reward;
        reward.byValue = reader.U8(off);
        reward.strName = reader.Text(off + 5, 128);
        if (!reader.Ok() || reward.strName.empty()) {
            break;
        }
        // A goods won counts once.
        reward.nAmount = 1;
        SetReward(reward);
    }
}

void CSorcePage::SetSorce(char cGrade, const int32_t* pValues, int nCount)
{
    m_cGrade = cGrade;
    m_vValues.assign(pValues, pValues + nCount);
}

void CSorcePage::SetPai(int nIndex, uint8_t byState, int32_t n1, int32_t n2, const char* pszName, int32_t n3,
                        int32_t n4)
{
    if (nIndex < 0 || nIndex >= kCardCount) {
        return;
    }
    tagCard& card = m_cards[nIndex];
    card.byState = byState;
    card.nValue1 = n1;
    card.nValue2 = n2;
    card.strName = pszName ? pszName : "";
    card.nValue3 = n3;
    card.nValue4 = n4;
    m_nCardsSet = nIndex + 1 > m_nCardsSet ? nIndex + 1 : m_nCardsSet;
}

void CSorcePage::Open(bool bFlag)
{
    (void)bFlag;
    ShowWindow(true);
}

void CSorcePage::SetRewardByGoods(const CGoods* pGoods)
{
    if (!pGoods) {
        return;
    }
    tagReward reward;
    reward.strName = pGoods->GetOrigName();
    reward.nAmount = static_cast<int32_t>(pGoods->getEGP(EGP_CURRENTACCOUNT));
    SetReward(reward);
}

void CSorcePage::SetReward(const tagReward& reward)
{
    for (tagReward& entry : m_vReward) {
        if (entry.strName == reward.strName) {
            entry.nAmount += reward.nAmount;
            return;
        }
    }
    if (reward.nAmount >= 1) {
        m_vReward.push_back(reward);
    }
}
