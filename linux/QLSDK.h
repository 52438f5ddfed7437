#pragma once
// The store channel's wrapper on Linux. The channel's own SDK does not exist
// here: its login window is a stand-in that reports the setting
// "channel_token" on the next frame (or a closed window when none is set), and
// its payment reports the code of the setting "channel_pay_result". Logins and
// orders are verified by the account service with form posts to "/Login" and
// "/Pay" on the HTTP client; answers are read with jansson. Every callback runs
// on the main thread.

#include <functional>
#include <map>
#include <string>

#include "cocoa/CCObject.h"

namespace cc {
class CCNode;
}

class QLSDK : public cc::CCObject {
public:
    typedef std::map<std::string, std::string> Info;
    typedef std::function<void(int)> CodeBlock;
    typedef std::function<void(int, const Info&)> InfoBlock;

    static constexpr const char* kChannel = "cp_ios_88qx";

    static QLSDK* sharedInstance();

    void initWithProductCode(const std::string& strProductCode, const Info& extendInfo, CodeBlock initBlock);
    void setLoginCallbackBlock(InfoBlock loginBlock, CodeBlock logoutBlock);
    // Account-service base address (no trailing "/").
    void setAccountService(const std::string& strBase) { m_strService = strBase; }
    // What the stand-in SDK's windows answer.
    void setChannelToken(const std::string& strToken) { m_strChannelToken = strToken; }
    void setPayResult(int nResult) { m_nPayResult = nResult; }

    void loginWithExtendInfo();
    void logoutWithExtendInfo();
    void switchAccountWithExtendInfo();
    bool isLogined() const { return m_nLoginState == 1; }
    void enterPlatform();
    void payWithBuyInfo(const Info& buyInfo, InfoBlock payBlock);
    const std::string& orderId() const { return m_strOrderId; }

    // SDK delegate callbacks.
    void qxLoginStrCallBack(const std::string& strToken);
    void qxClosePageViewCallBack(int nPage);
    void qxLogOffCallBack();
    void qxPayResultCallBack(int nResult);

    void loginToQLServerWithUserInfo(const Info& userInfo);
    void loginRequestFinished(cc::CCNode* pClient, void* pResponse);
    void payRequestFinished(cc::CCNode* pClient, void* pResponse);

    // The stand-in window's next-frame answer.
    void windowStep(float fDelta);

private:
    QLSDK() = default;
    void post(const std::string& strPath, const Info& fields, const char* pszTag, bool bLogin);

    std::string m_strProductCode;
    std::string m_strService = "http://127.0.0.1:8080";
    std::string m_strChannelToken;
    std::string m_strOrderId;
    int m_nPayResult = 0;
    int m_nLoginState = 0;
    int m_nWindow = 0;  // 0 none, 1 login window open, 2 payment open
    Info m_payInfo;
    CodeBlock m_initBlock;
    InfoBlock m_loginBlock;
    CodeBlock m_logoutBlock;
    InfoBlock m_payBlock;
};

// Percent-encodes a form field value.
std::string FormEncode(const std::string& strText);
