/*
 * Builds the gift data in two passes. LoadData first turns each table row into a typed record
 * keyed by index, then folds those records into the page, chapter and gift tree. Text ids and
 * packed cells stay raw in the records and are resolved only in the second pass. Rows that share
 * page, chapter and gift number merge into one gift. The tree keeps copies of the texts and goods
 * details, so the gift, goods and language data must be ready before LoadData runs, and later
 * changes to them need another run.
 */
#include "data/GiftBagDataMgr.h"

#include "data/zConfigDB.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"

namespace {

using Info = GiftBagDataMgr::taggiftinfo;

// Turns a null lookup result into an empty string, since building a std::string from null is
// undefined.
std::string Text(int id)
{
    const char* s = vx::language::GetStringByID(id);
    return s ? s : "";
}

// "Y:M:D:h:m:s" stored as written (no 1900 or month offset); fewer than six parts leave all 0.
std::tm ReadTime(const std::string& text)
{
    std::tm t{};
    const std::vector<std::string> parts = vx::resource::split(text, ":");
    // "2024:5:1:8:0:0" gives tm_year 2024 and tm_mon 5, so subtract 1900 and 1 before handing the
    // result to mktime. Parts after the sixth are ignored.
    if (parts.size() > 5) {
        t.tm_year = vx::math::str2int32(parts[0].c_str());
        t.tm_mon = vx::math::str2int32(parts[1].c_str());
        t.tm_mday = vx::math::str2int32(parts[2].c_str());
        t.tm_hour = vx::math::str2int32(parts[3].c_str());
        t.tm_min = vx::math::str2int32(parts[4].c_str());
        t.tm_sec = vx::math::str2int32(parts[5].c_str());
    }
    return t;
}

// "@" separates goods and ":" separates id from count, so "1001:5@1002:1" appends two entries.
// Pieces with fewer than two parts are dropped, and repeated ids are not merged.
void AppendGoods(tagLiBaoInfo& gift, const std::string& text)
{
    const zConfigTable* goods = GetGoodsTable();
    for (const std::string& piece : vx::resource::split(text, "@")) {
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() < 2) {
            continue;
        }
        tagGoodsInfo g;
        g.goodsid = parts[0];
        g.count = parts[1];
        // An id without a goods row is still appended, with image and icon at -1 and an empty
        // name.
        if (goods && goods->rows().count(g.goodsid)) {
            g.imagesetid = goods->cellToInt32(g.goodsid.c_str(), "imagesetid");
            g.iconid = goods->cellToInt32(g.goodsid.c_str(), "iconid");
            g.name = Text(goods->cellToInt32(g.goodsid.c_str(), "nameid"));
        }
        gift.goods.push_back(std::move(g));
    }
}

// Same packing as the goods, with three numbers per piece: "3:2:1@4:1:3" appends {3,2,1} and
// {4,1,3}. Shorter pieces are skipped.
void AppendMapChecks(tagLiBaoInfo& gift, const std::string& text)
{
    for (const std::string& piece : vx::resource::split(text, "@")) {
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() < 3) {
            continue;
        }
        tagMapCheckInfo m;
        for (int i = 0; i < 3; ++i) {
            m.values[i] = vx::math::str2int32(parts[i].c_str());
        }
        gift.mapchecks.push_back(m);
    }
}

// Leaves goods and mapchecks empty because LoadData appends them for every row, including the one
// that creates the gift; filling them here too would double them. The progress, gettimes, bcanget
// and bgot fields keep their defaults.
tagLiBaoInfo MakeGift(const Info& r)
{
    tagLiBaoInfo g;
    g.index = r.index;
    g.giftindex = r.giftindex;
    g.giftname = Text(r.giftname);
    g.requiredesc = Text(r.requiredesc);
    g.needplayerlevel = r.needplayerlevel;
    g.viplevelneed = r.viplevelneed;
    g.maxviplevel = r.maxviplevel;
    g.maxgettime = r.maxgettime;
    g.requiremaxprogress = r.requiremaxprogress;
    g.bshowrequireprogress = r.bshowrequireprogress;
    g.bshowgetprogress = r.bshowgetprogress;
    g.progresstitle = Text(r.progresstitle);
    g.goldneed = r.goldneed;
    g.consumegold = r.consumegold;
    g.payrmbnum = r.payrmbnum;
    g.timebegin = ReadTime(r.timebegin);
    g.timeend = ReadTime(r.timeend);
    g.minladder = r.minladder;
    g.checkfunction = r.checkfunction;
    g.touchfunction = r.touchfunction;
    g.bcheckrolelevel = r.bcheckrolelevel;
    g.bcheckviplevel = r.bcheckviplevel;
    g.bcheckgettime = r.bcheckgettime;
    g.bcheckmapscore = r.bcheckmapscore;
    g.bcheckneedgold = r.bcheckneedgold;
    g.bcheckconsumegold = r.bcheckconsumegold;
    g.bcheckrmbnum = r.bcheckrmbnum;
    g.bcheckladder = r.bcheckladder;
    return g;
}

// Cells are fetched with the INDEX value as row key, not with the key LoadData is iterating on, so
// the two must agree in the table.
Info ReadRow(const zConfigTable& t, int index)
{
    const uint32_t key = static_cast<uint32_t>(index);
    auto num = [&](const char* col) { return t.cellToInt32(key, col); };
    // Flags are true only above zero: 2 counts as set, -1 does not.
    auto flag = [&](const char* col) { return t.cellToInt32(key, col) > 0; };
    Info r;
    r.index = index;
    r.pagetype = num("PAGETYPE");
    r.pagename = num("PAGENAME");
    r.chaptertype = num("CHAPTERTYPE");
    r.chaptername = num("CHAPTERNAME");
    r.giftindex = num("GIFTINDEX");
    r.giftname = num("GIFTNAME");
    r.requiredesc = num("REQUIREDESC");
    r.needplayerlevel = num("NEEDPLAYERLEVEL");
    r.viplevelneed = num("VIPLEVELNEED");
    r.maxviplevel = num("MAXVIPLEVEL");
    r.maxgettime = num("MAXGETTIME");
    r.requiremaxprogress = num("REQUIREMAXPROGRESS");
    r.bshowrequireprogress = flag("BSHOWREQUIREPROGRESS");
    r.bshowgetprogress = flag("BSHOWGETPROGRESS");
    r.progresstitle = num("PROGRESSTITLE");
    r.mapcheck = t.cell(key, "MAPCHECK");
    r.goldneed = num("GOLDNEED");
    r.consumegold = num("CONSUMEGOLD");
    r.payrmbnum = num("PAYRMBNUM");
    r.minladder = num("MINLADDER");
    r.timebegin = t.cell(key, "RIGHTTIMEBEGIN");
    r.timeend = t.cell(key, "RIGHTTIMEEND");
    r.goods = t.cell(key, "GOODSNAMEANDNUM");
    r.checkfunction = t.cell(key, "CHECKFUNCTION");
    r.touchfunction = t.cell(key, "TOUCHFUNCTION");
    r.bcheckrolelevel = flag("BCHECKROLELEVEL");
    r.bcheckviplevel = flag("BCHECKVIPLEVEL");
    // Column names are part of the table's format; keep the doubled GET here and the CONSUM
    // spelling below unless the table changes too.
    r.bcheckgettime = flag("BCHECKGETGETTIME");
    r.bcheckmapscore = flag("BCHECKMAPSCORE");
    r.bcheckneedgold = flag("BCHECKNEEDGOLDNUM");
    r.bcheckconsumegold = flag("BCHECKCONSUMGOLDNUM");
    r.bcheckrmbnum = flag("BCHECKRMBNUM");
    r.bcheckladder = flag("BCHECKLADDER");
    return r;
}

}  // namespace

GiftBagDataMgr* GiftBagDataMgr::GetInstance()
{
    static GiftBagDataMgr instance;
    return &instance;
}

void GiftBagDataMgr::LoadData()
{
    // Cleared before the table check, so a missing table leaves both maps empty instead of holding
    // old data.
    m_mapGiftInfo.clear();
    m_mapPages.clear();
    const zConfigTable* t = GetGiftBagListTable();
    if (!t) {
        return;
    }
    for (const auto& row : t->rows()) {
        const int index = t->cellToInt32(row.first.c_str(), "INDEX");
        // Rows whose INDEX is zero or negative are left out of both maps.
        if (index > 0) {
            m_mapGiftInfo[index] = ReadRow(*t, index);
        }
    }
    // std::map iterates by ascending index, so the lowest row supplies the names and limits. If
    // rows 7 and 9 share page, chapter and gift number, 7 creates the gift and 9 only adds its
    // goods and map checks.
    for (const auto& entry : m_mapGiftInfo) {
        const Info& r = entry.second;
        auto page = m_mapPages.find(r.pagetype);
        if (page == m_mapPages.end()) {
            tagGiftPageInfo p;
            p.pagetype = r.pagetype;
            p.pagename = Text(r.pagename);
            page = m_mapPages.emplace(r.pagetype, std::move(p)).first;
        }
        auto chapter = page->second.chapters.find(r.chaptertype);
        if (chapter == page->second.chapters.end()) {
            tagChapterInfo c;
            c.chaptertype = r.chaptertype;
            c.chaptername = Text(r.chaptername);
            chapter = page->second.chapters.emplace(r.chaptertype, std::move(c)).first;
        }
        // Gift numbers are unique only within a chapter; the same number under another chapter is
        // a separate gift.
        auto gift = chapter->second.gifts.find(r.giftindex);
        if (gift == chapter->second.gifts.end()) {
            gift = chapter->second.gifts.emplace(r.giftindex, MakeGift(r)).first;
        }
        AppendGoods(gift->second, r.goods);
        AppendMapChecks(gift->second, r.mapcheck);
    }
}

void ReadGiftBagData()
{
    GiftBagDataMgr::GetInstance()->LoadData();
}
