#pragma once
// The generals page (page-table slot 191). Only dropping the shown general,
// which the return to the login page does, is here.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CMilitaryOfficerMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void DeletGeneral() { m_nShownGeneral = -1; }

    int m_nShownGeneral = -1;

    // Role data: rebuilds the roster (general indexes) from the main player's generals.
    void GetGeneralList();
    std::vector<int> m_vecGeneral;
    // Marks the generals standing in the main player's formation.
    void DetectionGeneralLaw();
    std::set<int> m_setInFormation;

    // Feature prompts: the owned-general records and the catalogue of all
    // generals, by general id, as far as the prompts read them.
    struct GENERALHAVELIST {
        int level = 0;
        int star = 0;
        int starceiling = 0;
        int nextstarlevel = 0;  // level needed for the next star
        std::string costkind;   // "money" or "gold"
        int cost = 0;
        std::string materialname1;
        int materialnum1 = 0;
        std::string materialname2;
        int materialnum2 = 0;
    };
    struct GENERALIFICATION {
        int camp = 0;
        std::string goodsname;
        int goodsnum = 0;
    };
    std::map<int, GENERALHAVELIST> m_mapHaveGeneral;
    std::map<int, GENERALIFICATION> m_mapGeneralCatalogue;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nGeneral, int nTab)
    {
        m_nOpenGeneral = nGeneral;
        m_nOpenTab = nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenGeneral = 0;
    int m_nOpenTab = 0;
};
