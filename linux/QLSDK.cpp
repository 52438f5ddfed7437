/*
 * Carries a login or a payment through its steps and ends each in a numbered code handed to a
 * stored callback. A login starts with the window, whose answer on a later frame leads to the
 * post, and the reply calls the login block. A payment runs the other way round: the post goes
 * first, and its order id opens the window step that yields the result. Both share the
 * pending-window number and windowStep, while the login state decides whether a payment may start
 * and whether a closed window counts as a cancel. The product code and the callbacks must be set
 * before a login, since posts send the stored code and results without a block are only logged.
 */
#include "QLSDK.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "vxConsole.h"
#include "vxHttp/vxHttp.h"

namespace {

// Guards the creation and reading of the pointer only; the members of the instance have no lock.
std::mutex s_instanceMutex;
QLSDK* s_pInstance = nullptr;

// The "token"-like text of a JSON object's member; empty when missing or not a string.
std::string JsonText(json_t* pRoot, const char* pszKey)
{
    // A null root is allowed, so callers can pass a failed AnswerObject straight in and test for
    // empty text.
    json_t* pValue = pRoot ? json_object_get(pRoot, pszKey) : nullptr;
    return json_is_string(pValue) ? json_string_value(pValue) : "";
}

// The answer's JSON object, or null (not 200, no body, not an object).
json_t* AnswerObject(void* pResponse)
{
    // The caller owns the returned reference and must json_decref it.
    vx::http::CCHttpResponse* pAnswer = static_cast<vx::http::CCHttpResponse*>(pResponse);
    if (!pAnswer || !pAnswer->isSucceed() || pAnswer->getResponseCode() != 200) {
        return nullptr;
    }
    const std::vector<char>* pBody = pAnswer->getResponseData();
    json_error_t error;
    // The size is passed because the body is a plain byte vector with no terminating zero.
    json_t* pRoot = json_loadb(pBody->data(), pBody->size(), 0, &error);
    if (pRoot && !json_is_object(pRoot)) {
        json_decref(pRoot);
        return nullptr;
    }
    return pRoot;
}

}  // namespace

std::string FormEncode(const std::string& strText)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a UTF-8 byte above 127 could be negative as plain char, and c >>
    // 4 would then index before kHex. Each byte is encoded by itself, so "/" (0x2F) gives digits 2
    // and 15, "%2F", and a space gives "%20", not "+".
    for (unsigned char c : strText) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

QLSDK* QLSDK::sharedInstance()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_pInstance) {
        s_pInstance = new QLSDK();
    }
    return s_pInstance;
}

// Runs initBlock with 11 before returning, so whatever the block uses must be ready by then. The
// app id is only logged.
void QLSDK::initWithProductCode(const std::string& strProductCode, const Info& extendInfo, CodeBlock initBlock)
{
    m_strProductCode = strProductCode;
    m_initBlock = initBlock;
    auto it = extendInfo.find("appid");
    vx::console::OutputEx(10, "QLSDK: app id %s\n", it != extendInfo.end() ? it->second.c_str() : "");
    vx::console::OutputEx(10, "QLSDK: init success\n");
    if (m_initBlock) {
        m_initBlock(11);
    }
}

void QLSDK::setLoginCallbackBlock(InfoBlock loginBlock, CodeBlock logoutBlock)
{
    m_loginBlock = loginBlock;
    m_logoutBlock = logoutBlock;
}

void QLSDK::loginWithExtendInfo()
{
    m_nWindow = 1;
    if (cc::CCScheduler* pScheduler = cc::CCDirector::sharedDirector()->getScheduler()) {
        // Interval 0 means every frame, so windowStep has to unschedule itself to answer just
        // once.
        pScheduler->scheduleSelector(schedule_selector(QLSDK::windowStep), this, 0.0f, false);
    }
}

void QLSDK::windowStep(float fDelta)
{
    (void)fDelta;
    if (cc::CCScheduler* pScheduler = cc::CCDirector::sharedDirector()->getScheduler()) {
        pScheduler->unscheduleSelector(schedule_selector(QLSDK::windowStep), this);
    }
    const int nWindow = m_nWindow;
    // Cleared before the dispatch, because a callback run below may open another window; clearing
    // afterwards would wipe that new request.
    m_nWindow = 0;
    if (nWindow == 1) {
        // The token is read now, not when the login was asked for, so a value set in between still
        // counts.
        if (m_strChannelToken.empty()) {
            qxClosePageViewCallBack(1);
        } else {
            m_nLoginState = 1;
            qxLoginStrCallBack(m_strChannelToken);
        }
    } else if (nWindow == 2) {
        qxPayResultCallBack(m_nPayResult);
    }
}

void QLSDK::logoutWithExtendInfo()
{
    m_nLoginState = 0;
    vx::console::OutputEx(10, "QLSDK: logout success\n");
    if (m_logoutBlock) {
        m_logoutBlock(12);
    }
}

void QLSDK::switchAccountWithExtendInfo()
{
    // Logging out first puts the login state back to 0, so a window then closed without a token is
    // reported as canceled. The logout block has finished before the new login is scheduled.
    logoutWithExtendInfo();
    loginWithExtendInfo();
}

void QLSDK::enterPlatform()
{
    vx::console::OutputEx(10, "QLSDK: no account centre on this platform\n");
}

void QLSDK::qxLoginStrCallBack(const std::string& strToken)
{
    vx::console::OutputEx(10, "QLSDK: channel login done\n");
    loginToQLServerWithUserInfo(Info{{"userId", ""}, {"token", strToken}});
}

void QLSDK::qxClosePageViewCallBack(int nPage)
{
    // Code 3 is sent only while logged out; closing a page during a login just logs it.
    if (m_nLoginState == 0) {
        vx::console::OutputEx(10, "QLSDK: login canceled\n");
        if (m_loginBlock) {
            m_loginBlock(3, Info());
        }
    }
    vx::console::OutputEx(10, "QLSDK: page %d closed\n", nPage);
}

// Has the same effect as logoutWithExtendInfo, so a change to the logout steps belongs in both.
void QLSDK::qxLogOffCallBack()
{
    m_nLoginState = 0;
    vx::console::OutputEx(10, "QLSDK: logout success\n");
    if (m_logoutBlock) {
        m_logoutBlock(12);
    }
}

void QLSDK::post(const std::string& strPath, const Info& fields, const char* pszTag, bool bLogin)
{
    std::string strBody;
    for (const auto& field : fields) {
        if (!strBody.empty()) {
            strBody += '&';
        }
        // Only values are encoded, so keys must be plain form names. Info is sorted by key:
        // product code "P1" and token "a b" give "channel=cp_ios_88qx&productCode=P1&token=a%20b".
        strBody += field.first + "=" + FormEncode(field.second);
    }
    vx::http::CCHttpRequest* pRequest = new vx::http::CCHttpRequest();
    pRequest->setRequestType(vx::http::CCHttpRequest::kHttpPost);
    pRequest->setUrl((m_strService + strPath).c_str());
    pRequest->setRequestData(strBody.data(), static_cast<unsigned int>(strBody.size()));
    pRequest->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    pRequest->setTag(pszTag);
    pRequest->setResponseCallback(this, bLogin ? httpresponse_selector(QLSDK::loginRequestFinished)
                                               : httpresponse_selector(QLSDK::payRequestFinished));
    vx::http::CCHttpClient::getInstance()->send(pRequest);
    // Gives up the reference that new created here.
    pRequest->release();
}

void QLSDK::loginToQLServerWithUserInfo(const Info& userInfo)
{
    auto it = userInfo.find("token");
    post("/Login", Info{{"channel", kChannel}, {"token", it != userInfo.end() ? it->second : ""},
                        {"productCode", m_strProductCode}},
         "QLLOGIN", true);
}

void QLSDK::loginRequestFinished(cc::CCNode* pClient, void* pResponse)
{
    (void)pClient;
    vx::http::CCHttpResponse* pAnswer = static_cast<vx::http::CCHttpResponse*>(pResponse);
    // Tested apart from AnswerObject, whose null would also cover bad JSON: a failed request or a
    // status other than 200 reports 4, while a 200 answer without a usable token reports 2 below.
    if (!pAnswer || !pAnswer->isSucceed() || pAnswer->getResponseCode() != 200) {
        vx::console::OutputEx(12, "QLSDK login error: %d %s\n", pAnswer ? pAnswer->getResponseCode() : -1,
                              pAnswer ? pAnswer->getErrorBuffer() : "");
        if (m_loginBlock) {
            m_loginBlock(4, Info());
        }
        return;
    }
    json_t* pRoot = AnswerObject(pResponse);
    // Both texts are copied out before json_decref, which frees the strings inside the object.
    const std::string strToken = JsonText(pRoot, "token");
    const std::string strUser = JsonText(pRoot, "channelUserId");
    if (pRoot) {
        json_decref(pRoot);
    }
    if (strToken.empty()) {
        vx::console::OutputEx(12, "QLSDK: login failed\n");
        if (m_loginBlock) {
            m_loginBlock(2, Info());
        }
        return;
    }
    vx::console::OutputEx(10, "QLSDK: login success\n");
    if (m_loginBlock) {
        // The token passed on is the one from the service's answer, not the channel token that was
        // posted. A missing channelUserId arrives as empty text and does not fail the login.
        m_loginBlock(1, Info{{"channel", kChannel}, {"channelUserId", strUser}, {"productCode", m_strProductCode},
                             {"token", strToken}});
    }
}

void QLSDK::payWithBuyInfo(const Info& buyInfo, InfoBlock payBlock)
{
    // Without a login nothing is posted, and payBlock is neither stored nor called.
    if (m_nLoginState == 0) {
        vx::console::OutputEx(12, "QLSDK: 请先登录！\n");
        return;
    }
    m_payBlock = payBlock;
    m_payInfo = buyInfo;
    // A missing key reads as empty text, so its form field is still posted.
    auto field = [&](const char* pszKey) {
        auto it = buyInfo.find(pszKey);
        return it != buyInfo.end() ? it->second : std::string();
    };
    char szPrice[32];
    // Keeps only the leading whole number: "12abc" is sent as "12", and a missing price as "0".
    std::snprintf(szPrice, sizeof(szPrice), "%d", std::atoi(field("productPrice").c_str()));
    post("/Pay", Info{{"channel", kChannel}, {"productCode", m_strProductCode}, {"callbackInfo", field("callbackInfo")},
                      {"callbackUrl", field("callbackUrl")}, {"price", szPrice}},
         "QLPAY", false);
}

void QLSDK::payRequestFinished(cc::CCNode* pClient, void* pResponse)
{
    (void)pClient;
    json_t* pRoot = AnswerObject(pResponse);
    const std::string strOrder = JsonText(pRoot, "orderId");
    if (pRoot) {
        json_decref(pRoot);
    }
    // Unlike the login, a failed request, bad JSON and a missing order id all end in the same
    // code, 10.
    if (strOrder.empty()) {
        vx::console::OutputEx(12, "QLSDK pay error\n");
        if (m_payBlock) {
            m_payBlock(10, Info());
        }
        return;
    }
    // The stand-in SDK takes the order and reports its result on the next frame.
    m_strOrderId = strOrder;
    m_nWindow = 2;
    if (cc::CCScheduler* pScheduler = cc::CCDirector::sharedDirector()->getScheduler()) {
        pScheduler->scheduleSelector(schedule_selector(QLSDK::windowStep), this, 0.0f, false);
    }
}

void QLSDK::qxPayResultCallBack(int nResult)
{
    // Failure is the default, so a result not listed below, such as 4, reports 6. Only success, 5,
    // carries the order id; the other codes come with an empty info.
    int nCode = 6;
    Info info;
    if (nResult == 0) {
        vx::console::OutputEx(10, "QLSDK: pay success\n");
        nCode = 5;
        info["orderId"] = m_strOrderId;
    } else if (nResult == 12) {
        vx::console::OutputEx(10, "QLSDK: pay canceled\n");
        nCode = 7;
    } else if (nResult == 1 || nResult == 2 || nResult == 3 || nResult == 5 || nResult == 6 || nResult == 7 ||
               nResult == 88) {
        vx::console::OutputEx(10, "QLSDK: pay wrong parameter\n");
        nCode = 9;
    } else {
        vx::console::OutputEx(10, "QLSDK: pay failed\n");
    }
    if (m_payBlock) {
        m_payBlock(nCode, info);
    }
}
