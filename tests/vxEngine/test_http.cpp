// HTTP client against a loopback server: GET and POST, status codes, redirects
// (followed, bounded, limited to http), time-outs, the response size cap, and
// delivery on the main thread one response per director frame.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "HttpTestServer.h"
#include "TempDir.h"
#include "platform/CCClock.h"
#include "vxHttp/vxHttp.h"

using vx::http::CCHttpClient;
using vx::http::CCHttpRequest;
using vx::http::CCHttpResponse;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Keeps every answer it is handed, with the thread and frame it came on.
class Receiver : public cc::CCObject {
public:
    // The texts are copies, so an answer can be checked without the response object still being
    // there. The client pointer is kept only to be compared.
    struct Answer {
        bool ok;
        int code;
        std::string body;
        std::string error;
        std::string tag;
        std::thread::id thread;
        unsigned int frame;
        cc::CCNode* client;
    };

    void onResponse(cc::CCNode* client, void* data)
    {
        CCHttpResponse* response = static_cast<CCHttpResponse*>(data);
        // The body is a byte vector without a terminator, so the string is built from its range,
        // and zero bytes within it survive.
        const std::vector<char>* body = response->getResponseData();
        answers.push_back({response->isSucceed(), response->getResponseCode(), std::string(body->begin(), body->end()),
                           response->getErrorBuffer(), response->getHttpRequest()->getTag(),
                           std::this_thread::get_id(), cc::CCDirector::sharedDirector()->getTotalFrames(), client});
    }

    // Gives the first answer with the tag, or null if there is none. The pointer leads into the
    // vector and may dangle once another answer is added.
    const Answer* byTag(const std::string& tag) const
    {
        for (const Answer& a : answers) {
            if (a.tag == tag) {
                return &a;
            }
        }
        return nullptr;
    }

    std::vector<Answer> answers;
};

class HttpTest : public ::testing::Test {
protected:
    // Sets up routes only. Each test starts the server itself, which lets the size cap test add
    // its own routes before the start.
    void SetUp() override
    {
        director = cc::CCDirector::sharedDirector();
        receiver = new Receiver();
        HttpTestServer::Route hello;
        hello.body = "hello world";
        server.route("/hello", hello);
        HttpTestServer::Route moved;
        moved.status = 302;
        moved.headers = "Location: /hello\r\n";
        server.route("/old", moved);
        // The route points to itself, so only the client's limit on redirects ends the transfer.
        HttpTestServer::Route loop;
        loop.status = 302;
        loop.headers = "Location: /loop\r\n";
        server.route("/loop", loop);
        HttpTestServer::Route toFile;
        toFile.status = 302;
        toFile.headers = "Location: file:///etc/hostname\r\n";
        server.route("/tofile", toFile);
        // The answer is fixed and does not return the posted data; what was posted is checked in
        // the server's request list.
        HttpTestServer::Route posted;
        posted.body = "posted";
        server.route("/echo", posted);
        HttpTestServer::Route slow;
        slow.body = "late";
        // Eight seconds is longer than the bounds of 6 s and 3 s in the tests that use this route,
        // so waiting for the full answer would fail them.
        slow.delayMs = 8000;
        server.route("/slow", slow);
    }

    void TearDown() override
    {
        // The client goes first: this stops its worker and releases requests that still hold the
        // receiver. Only then does the fixture drop its own reference and stop the server.
        CCHttpClient::destroyInstance();
        receiver->release();
        server.stop();
    }

    // The caller gets the request with one reference and normally passes it to send, which gives
    // that reference up. Setting the callback retains the receiver until the request is gone,
    // which the retain counts in later tests show.
    CCHttpRequest* makeRequest(CCHttpRequest::HttpRequestType type, const std::string& url, const std::string& tag)
    {
        CCHttpRequest* request = new CCHttpRequest();
        request->setRequestType(type);
        request->setUrl(url.c_str());
        request->setTag(tag.c_str());
        request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
        return request;
    }

    // The client keeps the request alive after this release; the caller must not touch it
    // afterwards.
    void send(CCHttpRequest* request)
    {
        CCHttpClient::getInstance()->send(request);
        request->release();
    }

    // Runs director frames on the manual clock until `count` answers arrived
    // or 15 s of real time passed.
    void pumpUntil(size_t count)
    {
        // The limit is in real time because the sockets and the worker run in real time, while the
        // director sees only the manual clock. The loop also ends quietly at the limit, so callers
        // check the number of answers themselves.
        const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::seconds(15);
        while (receiver->answers.size() < count && SteadyClock::now() < deadline) {
            clock.AdvanceMillis(33);
            director->mainLoop();
            // The pause gives the worker time to transfer; without it the loop would spin through
            // frames with nothing to deliver.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Real-time wait (no frames) until the server has seen `count` requests.
    bool waitServerSaw(size_t count)
    {
        const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::seconds(15);
        while (server.requests().size() < count && SteadyClock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more after the loop, so the result is true only if the requests really came
        // and false if the time ran out.
        return server.requests().size() >= count;
    }

    // Advances only when a test or pumpUntil says so, by 33 ms a frame.
    cc::clock::ManualClock clock{1700000000LL * 1000000};
    cc::CCDirector* director = nullptr;
    Receiver* receiver = nullptr;
    HttpTestServer server;
};

TEST_F(HttpTest, AnswersEveryKindOfRequestInOrderOnTheMainThreadOnePerFrame)
{
    ASSERT_TRUE(server.start());
    // A null postBody means that no request data is set; a null body means that the received body
    // is not checked.
    struct Case {
        const char* tag;
        CCHttpRequest::HttpRequestType type;
        std::string url;
        const char* postBody;
        bool ok;
        int code;
        const char* body;
    };
    // The address leads to the running test server, so the refusal is due to the scheme and not to
    // an unreachable host.
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/hello";
    TempDir dir("vxhttp");
    // The file really exists, so the refusal cannot come from a missing file.
    ASSERT_TRUE(dir.write("secret.txt", "local file"));
    const std::string fileUrl = "file://" + dir.file("secret.txt");
    // A code of -1 stands for a request that ended without an HTTP status. Refused redirects keep
    // the 302 they stopped at, and a 404 counts as failed although its body is delivered.
    const std::vector<Case> cases = {
        {"get 200", CCHttpRequest::kHttpGet, server.url("/hello"), nullptr, true, 200, "hello world"},
        {"get 404", CCHttpRequest::kHttpGet, server.url("/missing"), nullptr, false, 404, "not found"},
        {"redirect followed", CCHttpRequest::kHttpGet, server.url("/old"), nullptr, true, 200, "hello world"},
        {"redirect loop bounded", CCHttpRequest::kHttpGet, server.url("/loop"), nullptr, false, 302, nullptr},
        {"redirect to file refused", CCHttpRequest::kHttpGet, server.url("/tofile"), nullptr, false, 302, nullptr},
        {"post with body", CCHttpRequest::kHttpPost, server.url("/echo"), "name=veil&x=1", true, 200, "posted"},
        {"post empty body", CCHttpRequest::kHttpPost, server.url("/echo"), nullptr, true, 200, "posted"},
        {"post not redirected", CCHttpRequest::kHttpPost, server.url("/old"), "a=1", false, 302, ""},
        {"other scheme refused", CCHttpRequest::kHttpGet, ftpUrl, nullptr, false, -1, ""},
        {"local file refused", CCHttpRequest::kHttpGet, fileUrl, nullptr, false, -1, ""},
        {"empty url", CCHttpRequest::kHttpGet, "", nullptr, false, -1, ""},
        {"unset type", CCHttpRequest::kHttpUnkown, server.url("/hello"), nullptr, false, -1, ""},
    };
    for (const Case& c : cases) {
        CCHttpRequest* request = makeRequest(c.type, c.url, c.tag);
        if (c.postBody) {
            request->setRequestData(c.postBody, static_cast<unsigned int>(strlen(c.postBody)));
        }
        // The tag travels as a header too, so a request in the server's list can be matched to its
        // row.
        request->setHeaders({"X-Veil: " + std::string(c.tag)});
        send(request);
    }
    pumpUntil(cases.size());
    ASSERT_EQ(cases.size(), receiver->answers.size());

    // Answers are compared by position, so this also proves that a failed or refused request does
    // not overtake those sent before it.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Receiver::Answer& a = receiver->answers[i];
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.tag, a.tag) << "answered in send order";
        EXPECT_EQ(c.ok, a.ok);
        EXPECT_EQ(c.code, a.code);
        if (c.body) {
            EXPECT_EQ(c.body, a.body);
        }
        // For 404 and 302 the status itself explains the failure; with -1 there is no status, so
        // the error text must not be empty.
        if (!c.ok) {
            EXPECT_TRUE(c.code == 404 || c.code == 302 || !a.error.empty()) << "a failed transfer says why";
        }
        EXPECT_EQ(std::this_thread::get_id(), a.thread);
        EXPECT_EQ(reinterpret_cast<cc::CCNode*>(static_cast<cc::CCObject*>(CCHttpClient::getInstance())), a.client);
        // Strictly greater: two answers in the same frame would have equal frame numbers and fail.
        if (i > 0) {
            EXPECT_GT(a.frame, receiver->answers[i - 1].frame) << "at most one response per frame";
        }
    }

    // What reached the server: methods, bodies, header lines; the POST to a
    // redirect was not followed and nothing left loopback for a file.
    int posts = 0;
    int loops = 0;
    int helloAfterOld = 0;
    std::string previous;
    for (const HttpTestServer::Request& r : server.requests()) {
        if (r.method == "POST") {
            ++posts;
            // This prefix is common to the tags of the three POST rows; the longer texts below
            // tell apart the two whose bodies are checked.
            EXPECT_NE(std::string::npos, r.headers.find("X-Veil: post")) << r.headers;
            if (r.headers.find("X-Veil: post with body") != std::string::npos) {
                EXPECT_EQ("name=veil&x=1", r.body);
            } else if (r.headers.find("X-Veil: post empty body") != std::string::npos) {
                EXPECT_EQ("", r.body);
            }
        } else {
            EXPECT_EQ("GET", r.method);
        }
        // The comparison adds 1 for a match and 0 otherwise.
        loops += r.path == "/loop";
        // A followed redirect shows as /hello directly after /old. The GET to /old gives one such
        // pair; the POST to /old is the last request to reach the server, as the rows after it are
        // refused, so a second pair would mean it had been redirected.
        if (r.path == "/hello" && previous == "/old") {
            ++helloAfterOld;
        }
        previous = r.path;
    }
    // Two went to /echo and one to /old.
    EXPECT_EQ(3, posts);
    // The first request plus one for each redirect allowed.
    EXPECT_EQ(1 + CCHttpClient::kMaxRedirects, loops) << "redirects are bounded";
    EXPECT_EQ(1, helloAfterOld) << "only the GET follows the redirect";
}

TEST_F(HttpTest, TransferTimeOutFailsWithoutAStatus)
{
    ASSERT_TRUE(server.start());
    // One second against a delay of eight: the transfer ends before the server sends a status,
    // hence the code -1.
    CCHttpClient::getInstance()->setTimeoutForRead(1);
    const SteadyClock::time_point started = SteadyClock::now();
    send(makeRequest(CCHttpRequest::kHttpGet, server.url("/slow"), "slow"));
    pumpUntil(1);
    ASSERT_EQ(1u, receiver->answers.size());
    EXPECT_FALSE(receiver->answers[0].ok);
    EXPECT_EQ(-1, receiver->answers[0].code);
    EXPECT_FALSE(receiver->answers[0].error.empty());
    // Six seconds lies between the time-out of 1 s and the delay of 8 s, with room for a slow
    // machine.
    EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(6)) << "the 8 s answer was not awaited";
}

TEST_F(HttpTest, ResponseLargerThanTheCapIsRefused)
{
    struct Case {
        const char* path;
        size_t size;
        bool sendLength;
        bool ok;
    };
    // The cap is 16384 bytes, and a body of exactly that size still passes. 16385 bytes with a
    // declared length fail, and so do 65536 bytes without one, where the excess only shows while
    // data comes in.
    const size_t cap = 16 * 1024;
    const std::vector<Case> cases = {
        {"/exact", cap, true, true},
        {"/over-declared", cap + 1, true, false},
        {"/over-streamed", 4 * cap, false, false},
        {"/exact-streamed", cap, false, true},
    };
    for (const Case& c : cases) {
        HttpTestServer::Route route;
        route.body.assign(c.size, 'v');
        route.sendLength = c.sendLength;
        server.route(c.path, route);
    }
    ASSERT_TRUE(server.start());
    // The cap is set before the first send, so it is in force for the whole batch.
    CCHttpClient::getInstance()->setMaxResponseSize(cap);
    for (const Case& c : cases) {
        send(makeRequest(CCHttpRequest::kHttpGet, server.url(c.path), c.path));
    }
    pumpUntil(cases.size());
    ASSERT_EQ(cases.size(), receiver->answers.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Looked up by tag, which is the path here, so this test does not depend on the order of
        // the answers.
        const Receiver::Answer* a = receiver->byTag(c.path);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(c.ok, a->ok) << a->error;
        if (c.ok) {
            EXPECT_EQ(c.size, a->body.size());
        } else {
            // A refused response may carry part of the body, but never more than the cap.
            EXPECT_LE(a->body.size(), cap);
            EXPECT_NE(std::string::npos, a->error.find("larger than")) << a->error;
        }
    }
}

TEST_F(HttpTest, RequestUrlRetainsItsTargetUntilDeliveryAndDropsAnswersWithoutOne)
{
    ASSERT_TRUE(server.start());
    // Neither target nor selector is given; the request is still accepted and queued.
    EXPECT_TRUE(vx::http::RequestURL(server.url("/missing").c_str(), nullptr, nullptr));
    EXPECT_TRUE(
        vx::http::RequestURL(server.url("/hello").c_str(), receiver, httpresponse_selector(Receiver::onResponse)));
    // One reference is the fixture's, the other the request's.
    EXPECT_EQ(2u, receiver->retainCount()) << "the pending request holds the target";
    EXPECT_EQ(30, CCHttpClient::getInstance()->getTimeoutForConnect());

    // One answer is enough to wait for: the request without a target was sent first, so it has
    // been dealt with when the second is delivered.
    pumpUntil(1);
    ASSERT_EQ(1u, receiver->answers.size()) << "the answer without a target was dropped";
    // The tag is set by RequestURL itself, which takes none from the caller.
    EXPECT_EQ("WWWREQUEST", receiver->answers[0].tag);
    EXPECT_TRUE(receiver->answers[0].ok);
    EXPECT_EQ("hello world", receiver->answers[0].body);
    EXPECT_EQ(1u, receiver->retainCount()) << "delivered: the request let go of the target";
    EXPECT_EQ(2u, server.requests().size()) << "the request without a target was still made";
}

TEST_F(HttpTest, DestroyStopsTheWorkerMidTransferAndDropsWhatIsLeft)
{
    ASSERT_TRUE(server.start());
    send(makeRequest(CCHttpRequest::kHttpGet, server.url("/slow"), "slow"));
    send(makeRequest(CCHttpRequest::kHttpGet, server.url("/hello"), "queued"));
    // No frames run during this wait. Once the server has seen a request, the slow transfer is
    // under way and the second one still waits behind it.
    ASSERT_TRUE(waitServerSaw(1));
    // The fixture's reference plus one for each of the two requests.
    EXPECT_EQ(3u, receiver->retainCount());

    const SteadyClock::time_point started = SteadyClock::now();
    CCHttpClient::destroyInstance();
    // Three seconds is well below the delay of eight, so the destroy cannot have waited for the
    // answer.
    EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(3)) << "the slow transfer was aborted";
    // Back to the fixture's own reference: both the request in transfer and the queued one let go
    // of the receiver.
    EXPECT_EQ(1u, receiver->retainCount()) << "undelivered requests were released";

    // Frames after the destroy must not deliver a leftover answer.
    for (int i = 0; i < 5; ++i) {
        clock.AdvanceMillis(33);
        director->mainLoop();
    }
    EXPECT_TRUE(receiver->answers.empty());

    // A new client works again.
    send(makeRequest(CCHttpRequest::kHttpGet, server.url("/hello"), "again"));
    // The send above made a fresh client through getInstance, so its worker and its delivery are
    // both checked here.
    pumpUntil(1);
    ASSERT_EQ(1u, receiver->answers.size());
    EXPECT_TRUE(receiver->answers[0].ok);
}

}  // namespace
