// The inlay page's gem values (also used by the description builders).

#include "interface/equipment/XiangQianPage.h"

#include "data/zConfigDB.h"

void CXiangQianPage::CalculateStoneAddValueInfo(const char* pszGem, int& nGongJi, int& nMpHuiFu, int& nFangYu,
                                                int& nShanBi, int& nHpHuiFu, int& nHp, int& nMp, int& nBaoJi,
                                                int& nKangBaoJi, int& nHit, int& nBaoJiAdd, int& nBaoJiDef)
{
    const zConfigTable* pTable = GetInlayEquipTable();
    if (!pszGem || !*pszGem || !pTable) {
        return;
    }
    struct Column {
        const char* name;
        int* value;
    };
    const Column columns[] = {{"gongji", &nGongJi}, {"mphuifu", &nMpHuiFu}, {"fangyu", &nFangYu},
                              {"shanbi", &nShanBi}, {"hphuifu", &nHpHuiFu}, {"hp", &nHp},
                              {"mp", &nMp},         {"baoji", &nBaoJi},     {"kangbaoji", &nKangBaoJi},
                              {"hit", &nHit},       {"baojiadd", &nBaoJiAdd}, {"baojidef", &nBaoJiDef}};
    for (const Column& c : columns) {
        *c.value += pTable->cellToInt32(pszGem, c.name);
    }
}
