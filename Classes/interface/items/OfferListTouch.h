#pragma once
// The touches of a shop's two-column offer list (control 1007): one finger at
// a time; a touch holds the buy button under it and drags the list when it
// scrolls; lifting on the held button buys, a tap on a goods icon looks the
// goods up. The shop keeps the state (m_nTouchID, m_nHeldCell, m_scroll) and
// the cell geometry (FirstRow, BuyRect, IconRect, Scrolls, kRowsShown); each
// call follows the dialog's own handler, whose result it returns.

#include <algorithm>
#include <string>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/FlingScroll.h"
#include "interface/hud/HudDraw.h"
#include "touch_dispatcher/CCTouch.h"

namespace pointshop {

template <class Shop>
bool OfferTouchBegan(Shop& s, cc::CCTouch* pTouch, bool bResult)
{
    if (!pTouch || !s.IsVisible() || s.m_nTouchID != -1) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(&s, 1007), pt.x, pt.y)) {
        return bResult;
    }
    s.m_nTouchID = pTouch->getID();
    s.m_scroll.Begin(pt.x, pt.y);
    s.m_scroll.fStep = 0.0f;
    s.m_scroll.bDrag = s.Scrolls();
    const int nFirst = s.FirstRow();
    const int nEnd = std::min(s.m_nGoodsNum, (nFirst + Shop::kRowsShown) * 2);
    for (int i = std::max(nFirst, 0) * 2; i < nEnd; ++i) {
        if (hud::Inside(s.BuyRect(i), pt.x, pt.y)) {
            s.m_nHeldCell = i;
            break;
        }
    }
    return bResult;
}

template <class Shop>
bool OfferTouchMoved(Shop& s, cc::CCTouch* pTouch, bool bResult)
{
    if (!pTouch || pTouch->getID() != s.m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (s.m_scroll.bDrag) {
        s.m_scroll.Move(pt.x, pt.y);
    }
    if (s.m_nHeldCell >= 0 && !hud::Inside(s.BuyRect(s.m_nHeldCell), pt.x, pt.y)) {
        s.m_nHeldCell = -1;
    }
    return bResult;
}

// Buy(offer) is the shop's purchase of a held offer.
template <class Shop, class BuyFn>
bool OfferTouchEnded(Shop& s, cc::CCTouch* pTouch, bool bResult, BuyFn Buy)
{
    if (!pTouch || pTouch->getID() != s.m_nTouchID) {
        return bResult;
    }
    s.m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const float dx = pt.x - s.m_scroll.fStartX, dy = pt.y - s.m_scroll.fStartY;
    if (s.m_nHeldCell >= 0) {
        const int nHeld = s.m_nHeldCell;
        s.m_nHeldCell = -1;
        PlayUiSoundEffect(3);
        if (nHeld < s.m_nGoodsNum && s.IsVisible()) {
            Buy(s.m_vGoods[static_cast<size_t>(nHeld)]);
        }
    } else if (s.IsVisible() && !loginui::MovedFar(s.m_scroll.fStartX, s.m_scroll.fStartY, pt.x, pt.y) &&
               hud::Inside(hud::Rect(&s, 1007), pt.x, pt.y)) {
        const int nFirst = s.FirstRow();
        const int nEnd = std::min(s.m_nGoodsNum, (nFirst + Shop::kRowsShown) * 2);
        for (int i = std::max(nFirst, 0) * 2; i < nEnd; ++i) {
            if (hud::Inside(s.IconRect(i), pt.x, pt.y)) {
                // Copied: the look-up may hand the shop new data.
                const std::string strGoods = s.m_vGoods[static_cast<size_t>(i)].strGoods;
                OpenGoodsLockPage(&s, strGoods.c_str(), -1, 1, 0, 0, 0);
                break;
            }
        }
    }
    if (s.m_scroll.bDrag && (dx > 120.0f || dx < -120.0f || dy > 49.0f || dy < -49.0f)) {
        s.m_scroll.Release();
    }
    s.m_scroll.bDrag = false;
    return bResult;
}

}  // namespace pointshop
