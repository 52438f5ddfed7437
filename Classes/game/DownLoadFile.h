#pragma once
// Resource downloads on one worker thread. Callers queue URLs; the worker
// fetches them one at a time into the update folder and keeps a progress
// record per URL that the main thread polls each frame. A file is written to
// a temporary name, checked against its expected digest when one was given,
// and only then renamed over the old file, so a failure never replaces what
// was there.
//
// Threads: every public member runs on the main thread; the request list, the
// current and package URLs, the digests and every record are shared with the
// worker under one mutex.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct tagDownLoadFileInfo {
    float fDownByte = 0.0f;
    float fTotalByte = 0.0f;
    // 0 not finished or unknown, 1 done, -1 failed.
    int8_t cState = 0;
};

class CDownLoadFile {
public:
    static constexpr long kConnectTimeoutSec = 15;
    // A transfer slower than 1 byte/s for this long is abandoned.
    static constexpr long kLowSpeedTimeSec = 30;

    static CDownLoadFile* getInstance();
    // Stops and joins the worker; a transfer in progress is aborted. Called at exit.
    static void destroyInstance();

    // 1 once the worker runs (started on first use).
    int lazyInitThreadSemphore();
    // Queues the URL unless it is queued or being fetched; its record is reset
    // at once so a poll never reads the outcome of an earlier attempt.
    void RequestDownLoadFile(const char* pszURL);
    // The client update package, served before any queued file.
    void RequestDownLoadApk(const char* pszURL);
    // The digest (MD5 of the unpacked content, lower-case hex) the file must have.
    void SetExpectedCode(const char* pszURL, const std::string& strCode);

    // False when the URL has no record.
    bool GetCurDownLoadFileInfo(const char* pszURL, tagDownLoadFileInfo* pInfo);
    float GetDownLoadByte(const char* pszURL);
    float GetTotalDownLoadByte(const char* pszURL);
    int GetDownLoadState(const char* pszURL);

    // Folder the files go to; default the writable path + "glend/". Ends in "/".
    void SetRootFolder(const std::string& strFolder);
    std::string GetRootFolder();
    // Seconds; 0 keeps the defaults above.
    void SetTimeouts(long nConnectSec, long nLowSpeedSec);
    // Transfers performed so far (for tests and logs).
    int GetTransferCount();

    // The folder-relative name of a URL: the part after the update address when
    // it starts with it, else its file name. Empty when the name is refused
    // ("..", absolute, drive or colon forms, backslashes).
    static std::string RelativeName(const std::string& strURL, const std::string& strUpdateURL);
    static bool IsSafeRelativeName(const std::string& strName);
    // MD5 of a downloaded file's content, unpacked when the name ends in
    // ".vxzpk"; empty when the packed data is damaged.
    static std::string ContentCode(const std::string& strName, const std::string& strBytes);

private:
    CDownLoadFile() = default;
    ~CDownLoadFile();
    void WorkerLoop();
    // One transfer into strPath; true when it completed with status 200 (files)
    // or completed at all (the package).
    bool Transfer(const std::string& strURL, const std::string& strPath, bool bNeed200);
    void SetState(const std::string& strURL, int8_t cState);
    static int ProgressFunc(void* clientp, long long dltotal, long long dlnow, long long ultotal, long long ulnow);

    std::mutex m_mutex;
    std::condition_variable m_cond;
    // URL and the folder-relative name it is stored under.
    std::deque<std::pair<std::string, std::string>> m_requests;
    std::string m_strApkPath;
    std::string m_strCurURL;
    std::string m_strApkURL;
    std::map<std::string, tagDownLoadFileInfo, std::less<>> m_records;
    std::map<std::string, std::string, std::less<>> m_codes;
    std::string m_strRoot;
    long m_nConnectSec = kConnectTimeoutSec;
    long m_nLowSpeedSec = kLowSpeedTimeSec;
    int m_nTransfers = 0;
    bool m_bQuit = false;
    bool m_bStarted = false;
    std::thread m_worker;
};
