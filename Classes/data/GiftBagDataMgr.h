#pragma once
// Gift bags from the "giftbaglist" table: a flat map of rows by index and a
// tree page -> chapter -> gift bag with the display texts looked up and the
// goods resolved against the "goods" table. Main thread only; records handed
// out become invalid when the data is rebuilt.

#include <ctime>
#include <map>
#include <string>
#include <vector>

struct tagGoodsInfo {
    std::string goodsid;
    std::string count;
    int imagesetid = -1;
    int iconid = -1;
    std::string name;
};

struct tagMapCheckInfo {
    int values[3] = {0, 0, 0};
};

struct tagLiBaoInfo {
    int index = 0;
    int giftindex = 0;
    std::string giftname;
    std::string requiredesc;
    int needplayerlevel = 0;
    int viplevelneed = 0;
    int maxviplevel = 0;
    int maxgettime = 1;
    int gettimes = 0;
    int progress = 0;
    int requiremaxprogress = 0;
    bool bshowrequireprogress = false;
    bool bshowgetprogress = false;
    std::string progresstitle;
    int goldneed = 0;
    int consumegold = 0;
    int payrmbnum = 0;
    bool bcanget = true;
    bool bgot = false;
    std::tm timebegin{};
    std::tm timeend{};
    int minladder = 0;
    std::string checkfunction;
    std::string touchfunction;
    bool bcheckrolelevel = false;
    bool bcheckviplevel = false;
    bool bcheckgettime = false;
    bool bcheckmapscore = false;
    bool bcheckneedgold = false;
    bool bcheckconsumegold = false;
    bool bcheckrmbnum = false;
    bool bcheckladder = false;
    std::vector<tagMapCheckInfo> mapchecks;
    std::vector<tagGoodsInfo> goods;
};

struct tagChapterInfo {
    int chaptertype = 0;
    std::string chaptername;
    std::map<int, tagLiBaoInfo> gifts;
};

struct tagGiftPageInfo {
    int pagetype = 0;
    std::string pagename;
    std::map<int, tagChapterInfo> chapters;
};

class GiftBagDataMgr {
public:
    struct taggiftinfo {
        int index = 0;
        int pagetype = 0;
        int pagename = 0;
        int chaptertype = 0;
        int chaptername = 0;
        int giftindex = 0;
        int giftname = 0;
        int requiredesc = 0;
        int needplayerlevel = 0;
        int viplevelneed = 0;
        int maxviplevel = 0;
        int maxgettime = 0;
        int gettimes = 0;
        int requiremaxprogress = 0;
        bool bshowrequireprogress = false;
        bool bshowgetprogress = false;
        int progresstitle = 0;
        std::string mapcheck;
        int goldneed = 0;
        int consumegold = 0;
        int payrmbnum = 0;
        int minladder = 0;
        std::string timebegin;
        std::string timeend;
        std::string goods;
        std::string checkfunction;
        std::string touchfunction;
        bool bcheckrolelevel = false;
        bool bcheckviplevel = false;
        bool bcheckgettime = false;
        bool bcheckmapscore = false;
        bool bcheckneedgold = false;
        bool bcheckconsumegold = false;
        bool bcheckrmbnum = false;
        bool bcheckladder = false;
    };

    static GiftBagDataMgr* GetInstance();

    // Rebuilds the row map and the page tree from the "giftbaglist" table.
    void LoadData();

    std::map<int, taggiftinfo> m_mapGiftInfo;
    std::map<int, tagGiftPageInfo> m_mapPages;

private:
    GiftBagDataMgr() = default;
};

void ReadGiftBagData();
