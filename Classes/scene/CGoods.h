#pragma once
// One item: owned by the role (bags, equipment), by a general, attached to a
// mail, or lying on the ground of a scene as a drop. Every value lives in one
// property map filled from the server's goods JSON; what is common to every
// copy of an item (icon, name text, model, next grade) comes from the goods
// table. A drop shows a drop box with its name, can fly to the main player and
// is picked up (asking the server) when the player walks onto it.

#include <jansson.h>

#include <map>
#include <string>

#include "scene/Shape.h"

// Goods-table row key (original name) -> its "index" cell.
extern std::map<std::string, int> maporigname2id;
// Live goods objects.
extern int g_GoodsIncreaseNum;

enum EGoodProperty {
    EGP_GOODSID_LOW32 = 0,
    EGP_GOODSID_HIGN32 = 1,
    EGP_GOODSTYPE = 2,
    EGP_GOODSLEVEL = 3,
    EGP_ICONID = 4,
    EGP_DISPLAYNAME = 5,
    EGP_MODELID = 6,
    EGP_MODELGROUPID = 7,
    EGP_IMAGESETID = 8,
    EGP_MAXACCOUNT = 100,
    EGP_CURRENTACCOUNT = 101,
    EGP_LUAFUNCTION = 102,
    EGP_ADDHP,
    EGP_ADDEP,
    EGP_ADDPOWER,
    EGP_ADDENERGY,
    EGP_BULEPRINT,
    EGP_EQUIPLOCK,
    EGP_PRICE_TYPE = 199,
    EGP_EQUIPPOS = 200,
    EGP_PINZHI = 201,
    EGP_LEVELLIMIT = 202,
    EGP_OCC,
    EGP_PRICE,
    EGP_GOODSDESC,
    EGP_CANUPGRADE,
    EGP_UPGRADE_ATTACK,
    EGP_UPGRADE_DENFENCEADD,
    EGP_INLY_MONEY,
    EGP_GEM_LEVEL = 210,
    EGP_HOLE_GEM_GJ = 211,
    EGP_HOLE_GEM_FY,
    EGP_HOLE_GEM_SM,
    EGP_HOLE_GEM_MZ,
    EGP_HOLE_GEM_SB,
    EGP_HOLE_GEM_BJ,
    EGP_HOLE_GEM_KB,
    EGP_HOLE_GEM_WL,
    EGP_HOLE_GEM_WQ,
    EGP_QUALITY = 225,
    EGP_SPIRIT_EXP = 226,
    EGP_SELL_UNABLE = 227,
    EGP_HOLE_WEAPEAN = 230,
    EGP_HOLE_GEM_1 = 231,
    EGP_HOLE_GEM_2,
    EGP_HOLE_GEM_3,
    EGP_HOLE_GEM_4,
    EGP_HOLE_GEM_5,
    EGP_HOLE_GEM_6,
    EGP_HOLE_GEM_7,
    EGP_HOLE_GEM_8,
    EGP_HOLE_NUM = 245,
    EGP_ORIGINAL_HOLE_NUM = 246,
    EGP_EUIP_STAGE = 250,
    EGP_EUIP_STAR,
    EGP_HUARTREBOUND_ADDON,
    EGP_PENETRATE_ADDON,
    EGP_EXTRA_HP = 260,
    EGP_EXTRA_MP,
    EGP_EXTRA_ATTACK,
    EGP_EXTRA_DEFFENCE,
    EGP_EXTRA_HPRECOVER,
    EGP_EXTRA_MPRECOVER,
    EGP_EXTRA_CRITICAL,
    EGP_EXTRA_DODGE,
    EGP_EXTRA_SUCKHP,
    EGP_EXTRA_EXPADD,
    EGP_EXTRA_HURTREBOUND,
    EGP_EXTRA_BOSSHURT,
    EGP_EXTRA_RACEADD,
    EGP_EXTRA_PENETRATE,
    EGP_EXTRA_DEF_EX,
    EGP_EXTRA_1 = 281,
    EGP_EXTRA_2,
    EGP_EXTRA_3,
    EGP_EXTRA_4,
    EGP_EXTRA_5,
    EGP_EXTRA_6,
    EGP_EXTRA_VALUE_1 = 291,
    EGP_EXTRA_VALUE_2,
    EGP_EXTRA_VALUE_3,
    EGP_EXTRA_VALUE_4,
    EGP_EXTRA_VALUE_5,
    EGP_EXTRA_VALUE_6,
    EGP_BASEATTACKADD = 300,
    EGP_BASEDEFENSEADD = 301,
    EGP_BASEHIT = 303,
    EGP_BASEDODGE,
    EGP_BASECRITICAL,
    EGP_BASECRITICAL_DEF,
    EGP_BASECRITICAL_HURT,
    EGP_BASECRITICAL_HURT_DEF,
    EGP_ADDBUFFER_TO_DEST,
    EGP_ADDBUFFER_TO_DEST_JL,
    EGP_BASEHP = 311,
    EGP_BASEMP,
    EGP_BASE_HPRECOVER,
    EGP_BASE_MPRECOVER,
    EGP_BASE_RAGE,
    EGP_DROPBOXID = 319,
    EGP_MAIN_BASEPRO_1 = 320,
    EGP_MAIN_BASEPRO_2,
    EGP_MAIN_BASEPRO_3,
    EGP_MAIN_BASEPRO_4,
    EGP_MAIN_BASEPRO_5,
    EGP_GEM_THUNDER = 400,
    EGP_GEM_FIRE,
    EGP_GEM_ICE,
    EGP_GEM_POISON,
    EGP_EXTRA_BUF1 = 411,
    EGP_EXTRA_BUF2,
    EGP_EXTRA_BUF3,
    EGP_EXTRA_BUF4,
    EGP_EXTRA_BUF5,
    EGP_EXTRA_BUF6,
    EGP_EXTRA_VALUE_BUF1 = 421,
    EGP_EXTRA_VALUE_BUF2,
    EGP_EXTRA_VALUE_BUF3,
    EGP_EXTRA_VALUE_BUF4,
    EGP_EXTRA_VALUE_BUF5,
    EGP_EXTRA_VALUE_BUF6,
    EGP_EXTRA_COLOR_1 = 431,
    EGP_EXTRA_COLOR_2,
    EGP_EXTRA_COLOR_3,
    EGP_EXTRA_COLOR_4,
    EGP_EXTRA_COLOR_5,
    EGP_EXTRA_COLOR_6,
    EGP_EXTRA_COLOR_BUF1 = 441,
    EGP_EXTRA_COLOR_BUF2,
    EGP_EXTRA_COLOR_BUF3,
    EGP_EXTRA_COLOR_BUF4,
    EGP_EXTRA_COLOR_BUF5,
    EGP_EXTRA_COLOR_BUF6,
    EGP_EXTRA_LOCK_1 = 461,
    EGP_EXTRA_LOCK_2,
    EGP_EXTRA_LOCK_3,
    EGP_EXTRA_LOCK_4,
    EGP_EXTRA_LOCK_5,
    EGP_EXTRA_LOCK_6,
    EGP_UPGRADE_CAST = 501,
    EGP_ALL_CAST_GOLD,
    EGP_ALL_CAST_MONEY,
    EGP_LEVELUP_START,
    EGP_ALL_CAST_ITEM,
    EGP_TOTAL_HP = 600,
    EGP_TOTAL_MP,
    EGP_TOTAL_ATTACK,
    EGP_TOTAL_DEFFENCE,
    EGP_TOTAL_HPRECOVER,
    EGP_TOTAL_MPRECOVER,
    EGP_TOTAL_CRITICAL,
    EGP_TOTAL_DODGE,
    EGP_TOTAL_CRITICAL_DEF,
    EGP_TOTAL_CRITICAL_HURT,
    EGP_TOTAL_CRITICAL_HURT_DEF,
    EGP_TOTAL_RAGE,
    EGP_TOTAL_HIT,
    EGP_GOODS_POWER = 900,
    EGP_GOODS_BASE_POWER = 901,
};

// A record of five values that scripts build and fill for themselves.
struct ExtraPropery {
    int32_t type = 0;
    int32_t nRand = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    bool breRand = true;
};

class CGoods : public CShape {
public:
    CGoods();
    ~CGoods() override;

    // ---- Tree overrides (drops) ----
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display2DContent() override;

    // ---- Properties ----
    uint32_t getEGP(int eProperty) const;
    bool checkEGP(int eProperty) const { return m_mapProperty.count(eProperty) != 0; }
    void setEGP(int eProperty, uint32_t dwValue) { m_mapProperty[eProperty] = dwValue; }
    const std::map<int, uint32_t>& GetProperties() const { return m_mapProperty; }
    uint32_t GetGoodsType() const { return getEGP(EGP_GOODSTYPE); }
    uint32_t GetGoodsNameID() const { return getEGP(EGP_DISPLAYNAME); }
    uint32_t GetGoodsCurNumber() const { return getEGP(EGP_CURRENTACCOUNT); }
    uint32_t GetGoodsQuality() const { return getEGP(EGP_PINZHI); }
    uint32_t GetGemGoodsLevel() const { return getEGP(EGP_GEM_LEVEL); }
    uint32_t GetGoodsPower() const { return getEGP(EGP_GOODS_POWER); }
    uint32_t GetGoodsBasePower() const { return getEGP(EGP_GOODS_BASE_POWER); }
    const char* GetOrigName() const { return m_strOrigName.c_str(); }
    const char* GetUUID() const { return m_strUUID.c_str(); }

    // ---- Decoding ----
    // {"origname", "uuid", "propertyarray": [{"pid", "pvalue"}]}: 1, or 0 as
    // soon as one of the three is missing (what was read so far stays).
    int json_decode(json_t* pObject);
    // The same from text; the item is emptied first and the shape's name is
    // the goods table's name text. 0 for text that is no JSON.
    int json_decode(const std::string& strText);
    int json_decode(const char* pszText) { return json_decode(std::string(pszText ? pszText : "")); }
    // Empties the properties, the original name and the uuid.
    void ResetProperty();

    // ---- Goods-table look-ups ----
    unsigned GetGoodsIconImageSetID() const;
    unsigned GetGoodsIconID() const;
    void GetGoodsIconRenderId(unsigned& dwImageSet, unsigned& dwIcon) const;
    const char* GetNextOri() const;
    int GetNextName() const;
    std::string GetUseFunctionName() const;

    // ---- Looks ----
    unsigned GetGoodsQualityColor(bool bPlainRGB) const;
    void GetGoodsQualityGardenID(unsigned& dwImageSet, unsigned& dwFrame) const;
    unsigned GetGoodsIconBackgroundImageSetID() const { return 15; }
    unsigned GetGoodsBackgroundIconID() const;

    // ---- Upgrades ----
    int GetCurBaseProperty(int eProperty) const;
    int GetNextGradeEuipProperty(int eProperty) const;
    int GetExtraPropertyValue(int eProperty) const;

    // ---- Item names ----
    static void initnamedbtable();
    // First original name (name order) with this index; null when none.
    static const char* id2origname(unsigned dwIndex);

    // ---- Drops ----
    // A drop object for an item without a model; null when the item has one
    // (or the goods table is not loaded).
    static CGoods* CreateGoods(const char* pszName);
    // Turns the object into a drop of the item at (x, y).
    void SetPropery(float x, float y, const char* pszName, int nAmount);
    void SetFly(bool bFly) { m_bFly = bFly; }
    bool IsFly() const { return m_bFly; }
    bool IsPicked() const { return m_bPicked; }
    // A fresh drop: neither picked up nor flying to the player.
    void ClearPickUp()
    {
        m_bPicked = false;
        m_bFly = false;
    }
    int GetDeleteDelay() const { return m_nDeleteDelay; }

    // Picking the drop up asks the server (false for display-only drops).
    bool m_bSendPickUp = true;
    int m_nDropCount = 0;

private:
    void TryPickUp();

    std::map<int, uint32_t> m_mapProperty;
    std::string m_strOrigName;
    std::string m_strUUID;
    int m_nDeleteDelay = 0;
    bool m_bPicked = false;
    bool m_bFly = false;
};
