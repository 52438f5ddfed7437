#include "interface/growth/TitlePage.h"

#include <cstdlib>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "vxLanguage/vxLanguage.h"

void CTitlePage::Open()
{
    if (!GameManager::GetInstance()->GetMainPlayer() || !GetTitleTable()) {
        return;
    }
    ReadTitleCsvData();
    vx::ui::Dialog::Open();
}

void CTitlePage::ReadTitleCsvData()
{
    m_mapTitleInfo.clear();
    zConfigTable* pTable = GetTitleTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        const char* r = row.first.c_str();
        const char* pszKey = pTable->cell(r, "origtitle");
        if (!*pszKey) {
            continue;
        }
        tagTitleInfo info;
        info.strKey = pszKey;
        const char* pszName = vx::language::GetStringByID(pTable->cellToInt32(r, "shownameid"));
        info.strName = pszName ? pszName : "";
        const char* pszSet = pTable->cell(r, "imagesetid");
        const char* pszIcon = pTable->cell(r, "iconid");
        info.nImageSetID = *pszSet ? std::atoi(pszSet) : -1;
        info.nIconID = *pszIcon ? std::atoi(pszIcon) : -1;
        m_mapTitleInfo[info.strKey] = info;
    }
}

const CTitlePage::tagTitleInfo* CTitlePage::GetTitleInfoByTitleOriname(const char* pszKey) const
{
    if (!pszKey || !*pszKey) {
        return nullptr;
    }
    const auto it = m_mapTitleInfo.find(pszKey);
    return it == m_mapTitleInfo.end() ? nullptr : &it->second;
}
