/*
 * Downloads files on a worker thread and lets the main thread poll the result by URL. A request
 * resets the URL's record and wakes WorkerLoop, which copies one job out under the mutex, runs
 * Transfer without it, and reports through SetState. While libcurl works, ProgressFunc writes byte
 * counts into the record of m_strCurURL, the one URL being fetched. An expected digest has to be
 * set before the request, because the worker looks it up when it takes the job.
 */
#include "game/DownLoadFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "game/GameManager.h"
#include "interface/login/VersionUpdateCodes.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/linux/CurlLibs.h"
#include "vxConsole.h"
#include "vxResource/vxResource.h"

namespace {

CDownLoadFile* s_pInstance = nullptr;

// Returns the number of items written. libcurl passes an item size of 1, so this equals the byte
// count; a smaller number, as on a full disk, makes libcurl end the transfer with a write error.
size_t write_data(void* ptr, size_t size, size_t nmemb, void* stream)
{
    return fwrite(ptr, size, nmemb, static_cast<FILE*>(stream));
}

bool IsHttpURL(const std::string& strURL)
{
    return strURL.compare(0, 7, "http://") == 0 || strURL.compare(0, 8, "https://") == 0;
}

}  // namespace

CDownLoadFile* CDownLoadFile::getInstance()
{
    if (!s_pInstance) {
        s_pInstance = new CDownLoadFile();
    }
    return s_pInstance;
}

void CDownLoadFile::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

// The flag is set under the mutex so the worker cannot miss it between testing its wait condition
// and going to sleep. A running transfer sees it in ProgressFunc. The join has to finish before
// the members go, since the worker uses them to its last step.
CDownLoadFile::~CDownLoadFile()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_cond.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

int CDownLoadFile::lazyInitThreadSemphore()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStarted) {
        return 1;
    }
    // A folder set earlier through SetRootFolder is kept. The default needs GameManager::init to
    // have run, because GetWriteAblePath returns an empty string until then.
    if (m_strRoot.empty()) {
        m_strRoot = std::string(GetWriteAblePath()) + "glend/";
    }
    m_worker = std::thread(&CDownLoadFile::WorkerLoop, this);
    m_bStarted = true;
    return 1;
}

void CDownLoadFile::RequestDownLoadFile(const char* pszURL)
{
    // The worker is started before the lock below is taken: lazyInitThreadSemphore locks the same
    // mutex, which is not recursive, so calling it under the lock would deadlock.
    if (!pszURL || !lazyInitThreadSemphore()) {
        return;
    }
    const std::string strURL = pszURL;
    const std::string strName = RelativeName(strURL, versionupdate::GetUpdateURL());
    std::lock_guard<std::mutex> lock(m_mutex);
    // A URL that is being fetched or waiting is not queued twice. One that has finished is
    // neither, so asking again fetches it again.
    if (strURL == m_strCurURL) {
        return;
    }
    for (const auto& request : m_requests) {
        if (request.first == strURL) {
            return;
        }
    }
    m_records[strURL] = tagDownLoadFileInfo();
    // A refused URL gets state -1 at once and never reaches the worker, so a poll sees a failure
    // instead of waiting for good.
    if (strName.empty() || !IsHttpURL(strURL)) {
        vx::console::OutputEx(12, "download refused: %s\n", strURL.c_str());
        m_records[strURL].cState = -1;
        return;
    }
    m_requests.emplace_back(strURL, strName);
    m_cond.notify_one();
}

void CDownLoadFile::RequestDownLoadApk(const char* pszURL)
{
    if (!pszURL || !lazyInitThreadSemphore()) {
        return;
    }
    // There is a single package slot, not a queue: a second request made before the worker takes
    // the first replaces it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strApkURL = pszURL;
    m_strApkPath = std::string(GetWriteAblePath()) + "huntbeastupdateversion.apk";
    m_records[m_strApkURL] = tagDownLoadFileInfo();
    m_cond.notify_one();
}

void CDownLoadFile::SetExpectedCode(const char* pszURL, const std::string& strCode)
{
    if (!pszURL) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codes[pszURL] = strCode;
}

bool CDownLoadFile::GetCurDownLoadFileInfo(const char* pszURL, tagDownLoadFileInfo* pInfo)
{
    if (!pszURL) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The string_view works as a key because the map compares with std::less<>; no temporary
    // string is built.
    auto it = m_records.find(std::string_view(pszURL));
    if (it == m_records.end()) {
        return false;
    }
    if (pInfo) {
        *pInfo = it->second;
    }
    return true;
}

float CDownLoadFile::GetDownLoadByte(const char* pszURL)
{
    tagDownLoadFileInfo info;
    return GetCurDownLoadFileInfo(pszURL, &info) ? info.fDownByte : 0.0f;
}

// Stays 0 until libcurl knows the size, so a caller computing a percentage has to test for 0
// before dividing.
float CDownLoadFile::GetTotalDownLoadByte(const char* pszURL)
{
    tagDownLoadFileInfo info;
    return GetCurDownLoadFileInfo(pszURL, &info) ? info.fTotalByte : 0.0f;
}

// 0 covers both an unknown URL and an unfinished one; GetCurDownLoadFileInfo tells them apart.
int CDownLoadFile::GetDownLoadState(const char* pszURL)
{
    tagDownLoadFileInfo info;
    return GetCurDownLoadFileInfo(pszURL, &info) ? info.cState : 0;
}

void CDownLoadFile::SetRootFolder(const std::string& strFolder)
{
    // The worker reads the folder when it takes a request, so a change also applies to requests
    // already waiting but not to the file in progress.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strRoot = strFolder;
    if (!m_strRoot.empty() && m_strRoot.back() != '/') {
        m_strRoot += '/';
    }
}

std::string CDownLoadFile::GetRootFolder()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strRoot;
}

void CDownLoadFile::SetTimeouts(long nConnectSec, long nLowSpeedSec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero and negative values select the defaults: (5, 0) gives 5 seconds to connect and 30
    // seconds of low speed. Transfer copies both at its start, so a running transfer keeps its old
    // limits.
    m_nConnectSec = nConnectSec > 0 ? nConnectSec : kConnectTimeoutSec;
    m_nLowSpeedSec = nLowSpeedSec > 0 ? nLowSpeedSec : kLowSpeedTimeSec;
}

int CDownLoadFile::GetTransferCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nTransfers;
}

std::string CDownLoadFile::RelativeName(const std::string& strURL, const std::string& strUpdateURL)
{
    std::string strName;
    // The update address plus "data/a.csv" gives "data/a.csv", which keeps the subfolder. The
    // address should end in "/": without it the remainder starts with "/" and IsSafeRelativeName
    // refuses it.
    if (!strUpdateURL.empty() && strURL.compare(0, strUpdateURL.size(), strUpdateURL) == 0) {
        strName = strURL.substr(strUpdateURL.size());
    } else {
        strName = vx::resource::SpliteName(strURL);
    }
    return IsSafeRelativeName(strName) ? strName : std::string();
}

bool CDownLoadFile::IsSafeRelativeName(const std::string& strName)
{
    if (strName.empty() || strName[0] == '/' || strName.find_first_of(":\\") != std::string::npos ||
        strName.find('\0') != std::string::npos) {
        return false;
    }
    size_t begin = 0;
    // Walks the parts between slashes and refuses one that is exactly "..". "a/../b" fails at its
    // second part, while "a..b" passes as an ordinary name. After the last part begin becomes size
    // + 1, which ends the loop.
    while (begin <= strName.size()) {
        size_t end = strName.find('/', begin);
        if (end == std::string::npos) {
            end = strName.size();
        }
        if (strName.compare(begin, end - begin, "..") == 0 && end - begin == 2) {
            return false;
        }
        begin = end + 1;
    }
    // A trailing slash would name a folder, not a file.
    return strName.back() != '/';
}

std::string CDownLoadFile::ContentCode(const std::string& strName, const std::string& strBytes)
{
    static const char kPacked[] = ".vxzpk";
    const size_t n = sizeof(kPacked) - 1;
    if (strName.size() >= n && strName.compare(strName.size() - n, n, kPacked) == 0) {
        std::string strText;
        // Damaged data gives an empty code. WorkerLoop compares only with a non-empty expected
        // code, so damage always counts as a mismatch.
        if (!versionupdate::UnpackText(strBytes.data(), strBytes.size(), &strText)) {
            return std::string();
        }
        return vx::resource::CMd5::MD5String(strText.data(), strText.size());
    }
    return vx::resource::CMd5::MD5String(strBytes.data(), strBytes.size());
}

// Outcome and end of the fetch are published under one lock. Clearing m_strCurURL is what allows
// the same URL to be requested again.
void CDownLoadFile::SetState(const std::string& strURL, int8_t cState)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records[strURL].cState = cState;
    m_strCurURL.clear();
}

// Called by libcurl on the worker thread during curl_easy_perform. It takes the mutex, so Transfer
// must not hold it at that point. A non-zero return makes libcurl abort, which is how the
// destructor stops a long download.
int CDownLoadFile::ProgressFunc(void* clientp, long long dltotal, long long dlnow, long long ultotal, long long ulnow)
{
    (void)ultotal;
    (void)ulnow;
    CDownLoadFile* self = static_cast<CDownLoadFile*>(clientp);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    if (self->m_bQuit) {
        return 1;
    }
    // The total is 0 while the size is unknown; the record then keeps its earlier numbers.
    if (dltotal > 0) {
        tagDownLoadFileInfo& info = self->m_records[self->m_strCurURL];
        info.fDownByte = static_cast<float>(dlnow);
        info.fTotalByte = static_cast<float>(dltotal);
    }
    return 0;
}

bool CDownLoadFile::Transfer(const std::string& strURL, const std::string& strPath, bool bNeed200)
{
    long nConnect = 0;
    long nLowSpeed = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        nConnect = m_nConnectSec;
        nLowSpeed = m_nLowSpeedSec;
        // Counted before anything can fail, so attempts that never reach the network are included.
        ++m_nTransfers;
    }
    // libcurl is opened and initialised by the first transfer of the process.
    const cc::CurlLibs* lib = cc::GetCurlLibs();
    if (!lib) {
        return false;
    }
    CURL* curl = lib->curl_easy_init();
    if (!curl) {
        vx::console::OutputEx(12, "curl Init Failed -----------cur InitFailed!!!!\n");
        return false;
    }
    // The folder must exist already; WorkerLoop creates it for queued files. Mode "wb" empties a
    // leftover from an earlier attempt.
    FILE* fp = fopen(strPath.c_str(), "wb");
    if (!fp) {
        vx::console::OutputEx(12, "cannot write %s\n", strPath.c_str());
        lib->curl_easy_cleanup(curl);
        return false;
    }
    // The chain stops at the first option that is refused, and nothing is then sent. NOPROGRESS
    // must be 0 or libcurl never calls ProgressFunc, and NOSIGNAL keeps it from using signals,
    // which do not suit a worker thread. The low-speed pair ends a stalled transfer without
    // limiting how long a large file may take.
    bool bOk = lib->curl_easy_setopt(curl, CURLOPT_URL, strURL.c_str()) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_data) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_WRITEDATA, fp) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressFunc) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, nConnect) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
               lib->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, nLowSpeed) == CURLE_OK;
    if (bOk) {
        const CURLcode rc = lib->curl_easy_perform(curl);
        bOk = rc == CURLE_OK;
        if (!bOk) {
            vx::console::OutputEx(12, "curl told us %d\n", static_cast<int>(rc));
        }
    }
    long nCode = 0;
    if (bOk && bNeed200) {
        // Read before the cleanup below, which frees the handle. Without this test an error page
        // such as a 404 would count as a completed file.
        bOk = lib->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &nCode) == CURLE_OK && nCode == 200;
    }
    lib->curl_easy_cleanup(curl);
    // Closing writes out the last buffered bytes, so a full disk may show only here.
    if (fclose(fp) != 0) {
        bOk = false;
    }
    return bOk;
}

void CDownLoadFile::WorkerLoop()
{
    for (;;) {
        std::string strURL;
        std::string strName;
        std::string strPath;
        std::string strCode;
        bool bApk = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cond.wait(lock, [this] { return m_bQuit || !m_strApkURL.empty() || !m_requests.empty(); });
            // Tested before the work, so requests still waiting at shutdown are dropped.
            if (m_bQuit) {
                return;
            }
            if (!m_strApkURL.empty()) {
                bApk = true;
                strURL = m_strApkURL;
                strPath = m_strApkPath;
                m_strApkURL.clear();
            } else {
                strURL = m_requests.front().first;
                strName = m_requests.front().second;
                m_requests.pop_front();
                strPath = m_strRoot + strName;
                auto it = m_codes.find(strURL);
                if (it != m_codes.end()) {
                    strCode = it->second;
                }
            }
            // Set under the same lock that takes the job off the queue, so a repeated request
            // finds the URL either waiting or current, never in between.
            m_strCurURL = strURL;
            m_records[strURL] = tagDownLoadFileInfo();
        }
        if (bApk) {
            vx::console::OutputEx(10, "Write File Apk Begin: -----[%s]\n", strPath.c_str());
            SetState(strURL, Transfer(strURL, strPath, false) ? 1 : -1);
            continue;
        }
        vx::resource::CreateDirEx(vx::resource::SplitePath(strPath).c_str());
        // The temporary file lies beside the target, so the rename stays within one file system
        // and replaces the old file in one step.
        const std::string strTemp = strPath + ".part";
        vx::console::OutputEx(10, "Begin HTTP DownFile:\n    From:[%s]\n    To:[%s]\n", strURL.c_str(),
                              strPath.c_str());
        bool bOk = Transfer(strURL, strTemp, true);
        // Without an expected code the content is not compared. Otherwise the whole file is read
        // into memory, and the stream closes with this block, before the rename.
        if (bOk && !strCode.empty()) {
            std::ifstream in(strTemp, std::ios::binary);
            const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (ContentCode(strName, strBytes) != strCode) {
                vx::console::OutputEx(12, "downloaded %s does not match its code\n", strName.c_str());
                bOk = false;
            }
        }
        if (bOk && std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
            bOk = false;
        }
        if (!bOk) {
            std::remove(strTemp.c_str());
        }
        vx::console::OutputEx(bOk ? 10 : 12, bOk ? "End HTTP DownFile Suc\n" : "End HTTP DownFile Error\n");
        // Reported last, so state 1 means the file is already under its final name.
        SetState(strURL, bOk ? 1 : -1);
    }
}
