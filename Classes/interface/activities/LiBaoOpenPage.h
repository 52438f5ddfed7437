#pragma once
// The gift-bag opening page (page-table slot 140, layout "libaoopenpage.xml"):
// over a darkened screen the goods appear one by one, 100 ms apart, in rows of
// five with a flipping pulse, a sparkle and, after a moment, their name and
// count; once all have rested, a tap sends them flying to the corner and the
// page closes. No game message fills it; entries come through AddGoods.

#include <cstdint>
#include <list>
#include <string>

#include "cocoa/CCTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
}

// One goods of the opened bag; owns its sparkle.
struct sGoodsOfLibao {
    std::string name;
    int32_t nNameID = 0;
    int32_t nQuality = 0;
    int32_t nCount = 0;
    float x = 0.0f, y = 0.0f;
    bool bStarted = false;
    cc::cc_timeval tStart{};
    vx::ui::ParticleSystemQuad* pParticle = nullptr;
    bool bSpecial = false;
    vx::ui::Manager::tagSequecenAnim anim;

    sGoodsOfLibao() = default;
    sGoodsOfLibao(const sGoodsOfLibao&) = delete;
    sGoodsOfLibao& operator=(const sGoodsOfLibao&) = delete;
    ~sGoodsOfLibao();
};

class CLiBaoOpenPage : public vx::ui::Dialog {
public:
    ~CLiBaoOpenPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override {}
    bool Create(const char* pszFile) override;
    void Close() override;

    void ClearGoodsData() { m_listGoods.clear(); }
    // Appends one goods to show (name row, name text, quality 0-5, count, special).
    void AddGoods(const char* pszName, int nNameID, int nQuality, int nCount, bool bSpecial);
    // The pulse factor of an entry t ms after it appeared: 0..1, 0 after 1,500 ms.
    static float PulseFactor(double t);

    std::list<sGoodsOfLibao> m_listGoods;
    float m_fIcon = 96.0f;
    float m_fBack = 135.0f;
    float m_fGapX = 90.0f;
    float m_fGapY = 90.0f;
    double m_fAppearMs = 100.0;
    double m_fSettleMs = 500.0;
    double m_fFlyMs = 350.0;
    bool m_bDone = false;
    int m_nMode = 0;
    cc::cc_timeval m_tLast{};
    cc::cc_timeval m_tNow{};

private:
    void ShowStep();
    void FlyStep();
    void DrawEntry(sGoodsOfLibao& g, double t, bool bPlain);

    bool m_bShown = false;
};
