#pragma once
// Non-blocking waits: a script that must not stop leaves a record naming a
// global function of the common page script and a text argument; once a frame
// every complete record has its function called and is deleted. The manager
// owns the records. Main thread only; Loop does not allocate.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// 172,800,000 ms: what a time-out of -1 means.
const uint32_t CALLBACK_TIMEOUT_FOREVER = 172800000u;
// Game-clock deadline of a time-out in ms (-1 = 48 hours).
uint32_t CallbackDeadline(int nTimeOut);

class tagcallbackParent {
public:
    tagcallbackParent();
    virtual ~tagcallbackParent() {}
    // 1 = complete.
    virtual int exec() = 0;
    virtual int ontouchscreen() { return 0; }
    virtual int ontalboxselected(const char* /*pszKey*/) { return 1; }
    virtual int ontouchfreeusebutten(int /*nObjectID*/) { return 1; }
    virtual int ontouchscreenguidecontrol() { return 0; }
    virtual int onfunctionguildtouch() { return 1; }
    virtual int ontouchyes() { return 1; }
    virtual int ontouchno() { return 1; }
    // Copies the texts as plain text, the name cut to 259 and the argument to 1,023 characters.
    virtual void setcallbackfunction(const char* pszName, const char* pszArg);

    char m_szFunction[260];
    char m_szArgument[1024];
};

class tagwait : public tagcallbackParent {
public:
    explicit tagwait(uint32_t dwDeadline = 0) : m_dwDeadline(dwDeadline) {}
    int exec() override;
    uint32_t m_dwDeadline;
};

class tagwaittouch : public tagcallbackParent {
public:
    explicit tagwaittouch(int nTimeOut);
    int exec() override;
    int ontouchscreen() override;
    bool m_bDone;
    uint32_t m_dwDeadline;
};

// Shared rule of the guides: done by a guided touch, the deadline or the
// close-guide condition; on completion the guide is cleared and OnGuideEnd runs.
class tagGuideWaitBase : public tagcallbackParent {
public:
    explicit tagGuideWaitBase(uint32_t dwDeadline = 0) : m_bDone(false), m_dwDeadline(dwDeadline) {}
    int exec() override;
    int ontouchscreenguidecontrol() override;
    bool m_bDone;
    uint32_t m_dwDeadline;

protected:
    virtual void OnGuideEnd() {}
};

class tagwaittouchguide : public tagGuideWaitBase {
public:
    explicit tagwaittouchguide(int nTimeOut) : tagGuideWaitBase(CallbackDeadline(nTimeOut)) {}
    int checkisright(const char* pszPage, int nControlID, int nTextID, int nTimeOut, bool bForced, bool bPanel);
};

class tagwaittouchhuodongguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int checkisright(int nKey, int nTextID, int nTimeOut, bool bForced, bool bPanel);
};

class tagwaittouchactivityguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int checkisright(int nActivityID, int nTextID, int nTimeOut, bool bForced, bool bPanel);
};

class tagwaittouchrectguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int checkisright(int nLeft, int nRight, int nTop, int nBottom, int nTextID, int nTimeOut, bool bForced,
                     bool bPanel);
};

class tagwaittouchpicguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int ontouchscreen() override;
    int checkisright(int nImageSetID, int nIconID);

protected:
    void OnGuideEnd() override;
};

class tagwaittouchfunctionguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int ontouchscreenguidecontrol() override { return 0; }
    int onfunctionguildtouch() override;
    int checkisright(int nFirst, int nSecond);

protected:
    void OnGuideEnd() override;
};

class tagwaittouchgodguide : public tagGuideWaitBase {
public:
    using tagGuideWaitBase::tagGuideWaitBase;
    int checkisright(const char* pszText);
    char m_szGuideText[1024] = {};

protected:
    void OnGuideEnd() override;
};

class tagslowanimuntilskillend : public tagcallbackParent {
public:
    int exec() override;
    bool m_bDone = false;
};

class tagwaittalkfinish : public tagcallbackParent {
public:
    int exec() override;
};

class tagtalkbox : public tagcallbackParent {
public:
    typedef std::pair<std::string, std::string> tagtalkbox_str_str;  // key, value
    int exec() override;
    int ontalboxselected(const char* pszKey) override;
    // Opens the NPC talk box from a JSON object; 0 when the text is not JSON.
    int checkisright(const char* pszJson);
    bool m_bDone = false;
    char m_szChosen[256] = {};
    std::vector<tagtalkbox_str_str> m_vOptions;
};

// Shared rule of the three talk-end kinds.
class tagTalkEndWaitBase : public tagcallbackParent {
public:
    explicit tagTalkEndWaitBase(uint32_t dwDeadline = 0) : m_bDone(false), m_dwDeadline(dwDeadline) {}
    int exec() override;
    int ontouchscreen() override;
    bool m_bDone;
    uint32_t m_dwDeadline;
};

class tagwaitplayerormonstertalkend : public tagTalkEndWaitBase {
public:
    using tagTalkEndWaitBase::tagTalkEndWaitBase;
    int checkisright(int nTalkerID, int nTalkID, int nThird);
};

class tagwaitplayerormonstertalkendex : public tagTalkEndWaitBase {
public:
    using tagTalkEndWaitBase::tagTalkEndWaitBase;
    int checkisright(int nTalkerID, const char* pszText, int nThird);
};

class tagwaitplayerormonstertalkendex2 : public tagTalkEndWaitBase {
public:
    using tagTalkEndWaitBase::tagTalkEndWaitBase;
    int checkisright(const char* pszTalker, const char* pszText, int nThird);
};

class tagsettimeout : public tagcallbackParent {
public:
    explicit tagsettimeout(uint32_t dwDeadline = 0) : m_dwDeadline(dwDeadline) {}
    int exec() override;
    uint32_t m_dwDeadline;
};

class tagOnTouchFreeUseBtn : public tagcallbackParent {
public:
    explicit tagOnTouchFreeUseBtn(int nObjectID);
    int exec() override;
    int ontouchfreeusebutten(int nObjectID) override;
    int checkisright(int nObjectID);
    int m_nObjectID;
    bool m_bDone;
};

class tagwaitskillfinish : public tagcallbackParent {
public:
    tagwaitskillfinish(int nObjectID, int nObjectType) : m_nObjectID(nObjectID), m_nObjectType(nObjectType) {}
    int exec() override;
    int checkisright();
    int m_nObjectID;
    int m_nObjectType;
    bool m_bDone = false;
};

class tagwaitmsgboxback : public tagcallbackParent {
public:
    explicit tagwaitmsgboxback(int nTimeOut);
    int exec() override;
    int ontouchyes() override;
    int ontouchno() override;
    int checkisright(const char* pszText, const char* pszYes, const char* pszYesArg, const char* pszNo,
                     const char* pszNoArg);
    uint32_t m_dwDeadline;
    bool m_bDone;
    std::string m_strYes;
    std::string m_strYesArg;
    std::string m_strNo;
    std::string m_strNoArg;
};

class LuaCallbackManage {
public:
    static LuaCallbackManage* GetInstance();
    ~LuaCallbackManage();

    // Takes ownership.
    void addtocallbacklist(tagcallbackParent* pRecord);
    // Once a frame: calls and deletes every complete record.
    void Loop();
    // True when any record is pending (whatever the records answered).
    bool OnTouScreen();
    void OnPressFreeUseBtn(int nObjectID);
    void OnTalkBoxSelect(const char* pszKey);
    void OnTouchGuideControl();
    int ontouchyes();
    int ontouchno();
    void OnFunctionGuideTouch();

    size_t GetRecordCount() const;

private:
    LuaCallbackManage();
    template <class F>
    void ForEachRecord(F f);
    std::vector<tagcallbackParent*> m_vRecords;  // null entries are skipped and unlinked
    int m_nWalkDepth = 0;
};
