#pragma once
// vx::http: HTTP GET and POST on one worker thread with libcurl. Each answer
// comes back on the main thread through a dispatch selector scheduled on the
// director's scheduler: one response per frame, in send order, to the
// request's target and selector. The dispatch is paused while nothing is
// pending. Only http and https are fetched; TLS peers and host names are
// verified; redirects (GET only) and the response size are bounded.
//
// Threads: send, RequestURL, the dispatch and every callback run on the main
// thread. The worker only performs transfers and fills the response objects
// it is handed; it never changes a reference count or touches the scheduler.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCObject.h"

namespace cc {
class CCNode;
class CCScheduler;
}  // namespace cc

namespace vx {
namespace http {

class CCHttpResponse;

// Response handler: a member function of the target. The first argument is
// the client, typed as a node for this signature only (it is not a node: it
// may be compared, never used as one); the second is the CCHttpResponse*,
// valid until the handler returns.
typedef void (cc::CCObject::*SEL_HttpResponse)(cc::CCNode* client, void* response);
#define httpresponse_selector(_SELECTOR) static_cast<::vx::http::SEL_HttpResponse>(&_SELECTOR)

// One request: type, URL, POST body, tag, handler and header lines. Retains
// its target while it lives.
class CCHttpRequest : public cc::CCObject {
public:
    enum HttpRequestType {
        kHttpGet = 0,
        kHttpPost = 1,
        kHttpUnkown = 2,
    };

    CCHttpRequest();
    ~CCHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_eRequestType = type; }
    HttpRequestType getRequestType() const { return m_eRequestType; }
    // A null URL is kept as the empty text (the transfer then fails).
    void setUrl(const char* url) { m_strUrl = url ? url : ""; }
    const char* getUrl() const { return m_strUrl.c_str(); }
    // The POST body, copied with its exact length (may hold zero bytes).
    void setRequestData(const char* data, unsigned int len);
    const char* getRequestData() const { return m_vRequestData.data(); }
    unsigned int getRequestDataSize() const { return static_cast<unsigned int>(m_vRequestData.size()); }
    void setTag(const char* tag) { m_strTag = tag ? tag : ""; }
    const char* getTag() const { return m_strTag.c_str(); }
    // Retains the new target (null allowed) and releases the previous one.
    void setResponseCallback(cc::CCObject* target, SEL_HttpResponse selector);
    cc::CCObject* getTarget() const { return m_pTarget; }
    SEL_HttpResponse getSelector() const { return m_pSelector; }
    // Complete header lines ("Name: value").
    void setHeaders(const std::vector<std::string>& headers) { m_vHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return m_vHeaders; }

protected:
    HttpRequestType m_eRequestType;
    std::string m_strUrl;
    std::vector<char> m_vRequestData;
    std::string m_strTag;
    cc::CCObject* m_pTarget;
    SEL_HttpResponse m_pSelector;
    std::vector<std::string> m_vHeaders;
};

// The answer to one request: succeeded only for a completed transfer with
// status 200. Retains its request.
class CCHttpResponse : public cc::CCObject {
public:
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }
    bool isSucceed() const { return m_bSucceed; }
    // The received body bytes (not terminated).
    std::vector<char>* getResponseData() { return &m_vResponseData; }
    // The HTTP status; -1 when no response was received.
    int getResponseCode() const { return m_nResponseCode; }
    // Why the transfer failed; empty when libcurl gave no text (e.g. a non-200 status).
    const char* getErrorBuffer() const { return m_strErrorBuffer.c_str(); }

    void setSucceed(bool succeed) { m_bSucceed = succeed; }
    void setResponseCode(int code) { m_nResponseCode = code; }
    void setErrorBuffer(const char* text) { m_strErrorBuffer = text ? text : ""; }

protected:
    CCHttpRequest* m_pHttpRequest;
    bool m_bSucceed;
    std::vector<char> m_vResponseData;
    int m_nResponseCode;
    std::string m_strErrorBuffer;
};

// The client: request queue, worker and response queue. One shared instance.
class CCHttpClient : public cc::CCObject {
public:
    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 60;
    static constexpr long kMaxRedirects = 5;
    static constexpr size_t kDefaultMaxResponseSize = 8u * 1024u * 1024u;

    // Created on first use: time-outs 30 s and 60 s, the dispatch scheduled on
    // the director's scheduler every frame and paused.
    static CCHttpClient* getInstance();
    // Unschedules the dispatch, stops and joins the worker and drops undelivered
    // responses without calling their handlers. A transfer in progress is aborted.
    static void destroyInstance();

    // Queues the request (retained until its response is delivered) and starts
    // the worker on first use. A null request does nothing; a request that cannot
    // be queued is answered with a failure in a later frame.
    void send(CCHttpRequest* request);

    // Seconds; applied to transfers started afterwards.
    void setTimeoutForConnect(int seconds) { m_nTimeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return m_nTimeoutForConnect; }
    void setTimeoutForRead(int seconds) { m_nTimeoutForRead = seconds; }
    int getTimeoutForRead() const { return m_nTimeoutForRead; }
    // A transfer whose body would exceed this many bytes is aborted and fails.
    void setMaxResponseSize(size_t bytes) { m_nMaxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return m_nMaxResponseSize; }

    // Main-thread step, once per frame while not paused: delivers at most one
    // response, then pauses itself when nothing is pending.
    void dispatchResponseCallbacks(float delta);

    ~CCHttpClient() override;

private:
    CCHttpClient();
    CCHttpClient(const CCHttpClient&) = delete;
    CCHttpClient& operator=(const CCHttpClient&) = delete;

    // Starts the worker once; false (with a console line) when it cannot start.
    bool lazyInitThreadSemphore();
    void networkThread();
    // Runs one transfer into the response. Worker thread.
    void processTask(CCHttpResponse* response);
    // Hands a response to the main thread.
    void pushResponse(CCHttpResponse* response);

    static size_t writeData(void* ptr, size_t size, size_t nmemb, void* stream);
    static int progressCheck(void* client, long long dltotal, long long dlnow, long long ultotal, long long ulnow);

    std::atomic<int> m_nTimeoutForConnect;
    std::atomic<int> m_nTimeoutForRead;
    std::atomic<size_t> m_nMaxResponseSize;

    cc::CCScheduler* m_pScheduler;
    // Requests sent and not yet dispatched. Main thread only.
    int m_nPendingCount;

    // Responses waiting for a transfer, each owning one reference.
    std::deque<CCHttpResponse*> m_requestQueue;
    std::mutex m_requestMutex;
    std::condition_variable m_requestCond;
    // Finished responses waiting for the main thread, each owning one reference.
    std::deque<CCHttpResponse*> m_responseQueue;
    std::mutex m_responseMutex;

    std::thread m_worker;
    bool m_bWorkerStarted;
    std::atomic<bool> need_quit;
    // libcurl's error text of the current transfer. Worker only.
    char m_szErrorBuffer[256];
};

// A GET of the URL with tag "WWWREQUEST" and the handler (target retained when
// not null), sent through the shared client after setting its connect time-out
// to 30 s. Answers true.
bool RequestURL(const char* url, cc::CCObject* target, SEL_HttpResponse selector);

}  // namespace http
}  // namespace vx
