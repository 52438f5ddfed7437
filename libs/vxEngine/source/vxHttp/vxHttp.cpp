/*
 * Runs HTTP transfers on a worker thread and hands the results back on the main thread. send wraps
 * a request in a response object, which travels through the request queue, processTask and the
 * response queue to dispatchResponseCallbacks, the scheduler step that calls the handler. One
 * reference on the response moves along with it and is released after the handler returns. Each
 * queue has its own mutex, and the limits are atomics because the worker reads them while the main
 * thread may set them.
 */
#include "vxHttp/vxHttp.h"

#include <cstring>
#include <new>
#include <system_error>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "platform/CCCommon.h"
#include "platform/linux/CurlLibs.h"

namespace vx {
namespace http {

// libcurl may write up to CURL_ERROR_SIZE bytes into m_szErrorBuffer.
static_assert(CURL_ERROR_SIZE <= 256, "libcurl's error buffer must fit the client's");

namespace {

CCHttpClient* s_pHttpClient = nullptr;

// Where one transfer writes its body.
struct TransferSink {
    std::vector<char>* data;
    size_t limit;
    // Tells a body that was too large apart from other write failures, since writeData answers 0
    // for both.
    bool overflow;
};

}  // namespace

// ---------------------------------------------------------------- request

CCHttpRequest::CCHttpRequest() : m_eRequestType(kHttpUnkown), m_pTarget(nullptr), m_pSelector(nullptr) {}

CCHttpRequest::~CCHttpRequest()
{
    CC_SAFE_RELEASE(m_pTarget);
}

void CCHttpRequest::setRequestData(const char* data, unsigned int len)
{
    if (data && len > 0) {
        m_vRequestData.assign(data, data + len);
    } else {
        m_vRequestData.clear();
    }
}

void CCHttpRequest::setResponseCallback(cc::CCObject* target, SEL_HttpResponse selector)
{
    // Retain before release: if the same target is set again and this request holds its last
    // reference, the other order would destroy it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pSelector = selector;
}

// ---------------------------------------------------------------- response

CCHttpResponse::CCHttpResponse(CCHttpRequest* request)
    : m_pHttpRequest(request), m_bSucceed(false), m_nResponseCode(-1)
{
    CC_SAFE_RETAIN(m_pHttpRequest);
}

CCHttpResponse::~CCHttpResponse()
{
    CC_SAFE_RELEASE(m_pHttpRequest);
}

// ---------------------------------------------------------------- client

CCHttpClient* CCHttpClient::getInstance()
{
    if (!s_pHttpClient) {
        s_pHttpClient = new CCHttpClient();
    }
    return s_pHttpClient;
}

void CCHttpClient::destroyInstance()
{
    CCHttpClient* client = s_pHttpClient;
    if (!client) {
        return;
    }
    // Cleared first, so a getInstance call made from here on builds a new client instead of
    // returning the one being torn down.
    s_pHttpClient = nullptr;
    // Keeps the client alive past the scheduler's reference, whose removal may be
    // deferred while the dispatch itself is running.
    client->m_pScheduler->unscheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), client);
    client->release();
}

CCHttpClient::CCHttpClient()
    : m_nTimeoutForConnect(kDefaultConnectTimeout),
      m_nTimeoutForRead(kDefaultReadTimeout),
      m_nMaxResponseSize(kDefaultMaxResponseSize),
      m_pScheduler(cc::CCDirector::sharedDirector()->getScheduler()),
      m_nPendingCount(0),
      m_bWorkerStarted(false),
      need_quit(false)
{
    m_szErrorBuffer[0] = '\0';
    m_pScheduler->retain();
    // Interval 0 means every frame; the final true starts it paused until send resumes it.
    m_pScheduler->scheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this, 0.0f, true);
}

CCHttpClient::~CCHttpClient()
{
    {
        // need_quit is atomic, yet it is set under the mutex: otherwise the worker could test its
        // wait condition, miss the notification and then sleep forever, and join would hang.
        std::lock_guard<std::mutex> lock(m_requestMutex);
        need_quit = true;
    }
    m_requestCond.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    // The worker is gone: what is left was never delivered.
    for (CCHttpResponse* response : m_requestQueue) {
        response->release();
    }
    m_requestQueue.clear();
    for (CCHttpResponse* response : m_responseQueue) {
        response->release();
    }
    m_responseQueue.clear();
    m_pScheduler->release();
    // After destroyInstance the pointer is already null or names a newer client, which must be
    // left alone.
    if (s_pHttpClient == this) {
        s_pHttpClient = nullptr;
    }
}

bool CCHttpClient::lazyInitThreadSemphore()
{
    if (m_bWorkerStarted) {
        return true;
    }
    // libcurl is opened and initialised once per process, on the main thread,
    // before any transfer; without it requests fail with a console line.
    if (!cc::GetCurlLibs()) {
        return false;
    }
    need_quit = false;
    try {
        m_worker = std::thread(&CCHttpClient::networkThread, this);
    } catch (const std::system_error& e) {
        cc::CCLog("HttpRequest: worker thread could not start: %s", e.what());
        return false;
    }
    // Set only once the thread exists, so after a failed start the next send tries again.
    m_bWorkerStarted = true;
    return true;
}

void CCHttpClient::send(CCHttpRequest* request)
{
    if (!request) {
        return;
    }
    CCHttpResponse* response = new CCHttpResponse(request);
    // Counted and resumed before the worker is tried, because a request that fails right here is
    // also delivered by the dispatch, never from inside send.
    ++m_nPendingCount;
    m_pScheduler->resumeTarget(this);

    if (!lazyInitThreadSemphore()) {
        response->setErrorBuffer("HTTP worker is not running");
        pushResponse(response);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requestQueue.push_back(response);
    }
    m_requestCond.notify_one();
}

void CCHttpClient::pushResponse(CCHttpResponse* response)
{
    std::lock_guard<std::mutex> lock(m_responseMutex);
    m_responseQueue.push_back(response);
}

void CCHttpClient::networkThread()
{
    for (;;) {
        CCHttpResponse* response = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            // The condition is tested under the lock, so spurious wake-ups and requests queued
            // before the wait are both handled.
            m_requestCond.wait(lock, [this] { return need_quit || !m_requestQueue.empty(); });
            // Quitting wins over queued work; the destructor releases what stays in the queue.
            if (need_quit) {
                return;
            }
            response = m_requestQueue.front();
            m_requestQueue.pop_front();
        }
        // Runs without a lock, so send can queue more requests during a long transfer.
        processTask(response);
        pushResponse(response);
    }
}

size_t CCHttpClient::writeData(void* ptr, size_t size, size_t nmemb, void* stream)
{
    TransferSink* sink = static_cast<TransferSink*>(stream);
    const size_t bytes = size * nmemb;
    // The stored size never exceeds the limit, so the subtraction cannot wrap. With a limit of 100
    // and 90 bytes held, a block of 10 is taken and one of 11 is refused whole.
    if (bytes > sink->limit - sink->data->size()) {
        sink->overflow = true;
        return 0;  // aborts the transfer
    }
    try {
        const char* p = static_cast<const char*>(ptr);
        sink->data->insert(sink->data->end(), p, p + bytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

int CCHttpClient::progressCheck(void* client, long long, long long, long long, long long)
{
    // A non-zero answer makes libcurl abort, so the join in the destructor need not wait for the
    // whole transfer.
    return static_cast<CCHttpClient*>(client)->need_quit ? 1 : 0;
}

void CCHttpClient::processTask(CCHttpResponse* response)
{
    CCHttpRequest* request = response->getHttpRequest();
    const CCHttpRequest::HttpRequestType type = request->getRequestType();
    response->setSucceed(false);
    response->setResponseCode(-1);
    response->getResponseData()->clear();
    // A new request starts as kHttpUnkown, so one whose type was never set ends here with code -1.
    if (type != CCHttpRequest::kHttpGet && type != CCHttpRequest::kHttpPost) {
        response->setErrorBuffer("unsupported request type");
        return;
    }

    // Opened by lazyInitThreadSemphore before the worker started.
    const cc::CurlLibs& lib = *cc::GetCurlLibs();
    CURL* curl = lib.curl_easy_init();
    if (!curl) {
        response->setErrorBuffer("could not create a transfer");
        return;
    }
    curl_slist* headers = nullptr;
    bool headersOk = true;
    for (const std::string& line : request->getHeaders()) {
        // A failed append returns null and leaves the old list intact. Keeping headers unchanged
        // in that case lets the cleanup at the end free it.
        curl_slist* grown = lib.curl_slist_append(headers, line.c_str());
        if (!grown) {
            headersOk = false;
            break;
        }
        headers = grown;
    }

    m_szErrorBuffer[0] = '\0';
    // Read once, so that the libcurl option, the sink and the error text agree even if the main
    // thread changes the limit meanwhile.
    const size_t limit = m_nMaxResponseSize;
    TransferSink sink = {response->getResponseData(), limit, false};

    CURLcode code = headersOk ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    // Keeps the first error: once an option fails, the later ones and the transfer itself are
    // skipped, and that code is reported below.
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) {
            code = lib.curl_easy_setopt(curl, option, value);
        }
    };
    set(CURLOPT_ERRORBUFFER, m_szErrorBuffer);
    set(CURLOPT_TIMEOUT, static_cast<long>(m_nTimeoutForRead));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_nTimeoutForConnect));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_URL, request->getUrl());
    set(CURLOPT_WRITEFUNCTION, &CCHttpClient::writeData);
    set(CURLOPT_WRITEDATA, &sink);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &CCHttpClient::progressCheck);
    set(CURLOPT_XFERINFODATA, this);
    // Redirects are followed for GET alone. A POST answered with 302 therefore ends as a failed
    // response with code 302.
    if (type == CCHttpRequest::kHttpGet) {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
    } else {
        // A non-null body pointer even for zero bytes: null would make libcurl read stdin.
        const char* body = request->getRequestDataSize() > 0 ? request->getRequestData() : "";
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, body);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->getRequestDataSize()));
    }
    if (code == CURLE_OK) {
        code = lib.curl_easy_perform(curl);
    }

    // Asked for even after a failure, since a status may have arrived before the abort: a 200
    // whose body grows too large gives code 200 but not success. A status of 0 means no answer
    // came and becomes -1.
    long status = 0;
    const bool haveStatus = lib.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    response->setResponseCode(haveStatus && status > 0 ? static_cast<int>(status) : -1);

    if (code != CURLE_OK) {
        // Two ways to hit the limit: libcurl refuses a size announced in advance, while the sink
        // catches a body that outgrows the limit as it arrives.
        if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
            char text[96];
            snprintf(text, sizeof(text), "response larger than %zu bytes", limit);
            response->setErrorBuffer(text);
        } else {
            response->setErrorBuffer(m_szErrorBuffer[0] ? m_szErrorBuffer : lib.curl_easy_strerror(code));
        }
    } else if (!haveStatus || status != 200) {
        response->setErrorBuffer(m_szErrorBuffer);
    } else {
        response->setSucceed(true);
    }

    lib.curl_easy_cleanup(curl);
    lib.curl_slist_free_all(headers);
}

void CCHttpClient::dispatchResponseCallbacks(float)
{
    CCHttpResponse* response = nullptr;
    {
        // The lock covers just the queue access, so the worker can push while a handler runs.
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (!m_responseQueue.empty()) {
            response = m_responseQueue.front();
            m_responseQueue.pop_front();
        }
    }
    if (response) {
        // Lowered before the handler runs, so a send from inside it is counted on top: 1 drops to
        // 0, the handler raises it to 1, and the check below leaves the dispatch running.
        --m_nPendingCount;
        // A handler may destroy the client.
        retain();
        // The response retains its request and the request its target, so both outlive the
        // caller's own references here.
        CCHttpRequest* request = response->getHttpRequest();
        cc::CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (target && selector) {
            (target->*selector)(reinterpret_cast<cc::CCNode*>(static_cast<cc::CCObject*>(this)), response);
        }
        response->release();
    }
    // Tested after the handler. Requests still queued or in transfer keep the count above zero and
    // the dispatch active.
    if (m_nPendingCount == 0) {
        m_pScheduler->pauseTarget(this);
    }
    // The response may be gone by now; its pointer serves only as a flag that retain was called.
    if (response) {
        // May drop the last reference and run the destructor, so no member may be touched after
        // it.
        release();
    }
}

// ---------------------------------------------------------------- free functions

bool RequestURL(const char* url, cc::CCObject* target, SEL_HttpResponse selector)
{
    CCHttpRequest* request = new CCHttpRequest();
    request->setUrl(url);
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setTag("WWWREQUEST");
    request->setResponseCallback(target, selector);
    CCHttpClient* client = CCHttpClient::getInstance();
    // Set on the shared client, so it stays in force for later transfers too.
    client->setTimeoutForConnect(30);
    client->send(request);
    // Gives up the creator's reference; the response made in send holds its own until delivery.
    request->release();
    return true;
}

}  // namespace http
}  // namespace vx
