/*
 * Connects the QLSDK channel wrapper and the game bridge in both directions. InitChannelShell
 * takes each start-up value from the overrides or the user settings, starts the wrapper, then
 * installs the login and log-out callbacks and the handler for bridge ids. A bridge request passes
 * through that handler to the wrapper. Login and log-out outcomes return through
 * CallNativeFunction, while a payment outcome goes no further than the console.
 */
#include "ChannelShell.h"

#include <jansson.h>

#include <cstdlib>

#include "game/JavaCallNativeFun.h"
#include "QLSDK.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"

namespace {

std::string Setting(const char* pszKey, const char* pszDefault)
{
    // An empty stored value counts as not set, so a setting cannot be blanked to switch off its
    // default.
    const std::string strValue = cc::CCUserDefault::sharedUserDefault()->getStringForKey(pszKey);
    return strValue.empty() ? pszDefault : strValue;
}

// The login result as the platform-to-game bridge reads it.
std::string LoginJson(const QLSDK::Info& info)
{
    // Uses find because info is const. A missing entry becomes an empty string, so its key still
    // appears in the JSON.
    auto field = [&](const char* pszKey) {
        auto it = info.find(pszKey);
        return it != info.end() ? it->second : std::string();
    };
    json_t* pRoot = json_object();
    // json_object_set_new takes over the new value's reference, so the one json_decref of the root
    // below frees the whole tree.
    json_object_set_new(pRoot, "code", json_integer(1));
    json_object_set_new(pRoot, "platform", json_string(cc::getDeviceChannelCode().c_str()));
    json_object_set_new(pRoot, "token", json_string(field("token").c_str()));
    json_object_set_new(pRoot, "productCode", json_string(field("productCode").c_str()));
    json_object_set_new(pRoot, "userid", json_string(field("channelUserId").c_str()));
    char* pszText = json_dumps(pRoot, JSON_COMPACT);
    // json_dumps returns null on failure, which becomes an empty text here. The buffer belongs to
    // the caller, hence the free.
    const std::string strText = pszText ? pszText : "";
    free(pszText);
    json_decref(pRoot);
    return strText;
}

// The purchase order of bridge id 6 as the channel's payment takes it: product
// id and callback information = "order", name = "item", price = "singlePrice",
// count = "amount", callback address = "url". False when the text is not a
// JSON object (no payment starts).
bool BuyInfo(const char* pszJson, QLSDK::Info& info)
{
    json_error_t error;
    json_t* pRoot = json_loads(pszJson, 0, &error);
    if (!json_is_object(pRoot)) {
        // Also reached with a null root after a parse error; json_decref accepts null. A valid
        // array or number ends here too, with info untouched.
        json_decref(pRoot);
        return false;
    }
    // Only JSON strings are taken. An "amount" of "2" gives "2", but a bare number 2 or a missing
    // key gives an empty string, and the order still goes on.
    auto text = [pRoot](const char* pszKey) {
        json_t* p = json_object_get(pRoot, pszKey);
        return std::string(json_is_string(p) ? json_string_value(p) : "");
    };
    info["productId"] = text("order");
    info["productName"] = text("item");
    info["productPrice"] = text("singlePrice");
    info["productCount"] = text("amount");
    info["callbackInfo"] = text("order");
    info["callbackUrl"] = text("url");
    json_decref(pRoot);
    return true;
}

}  // namespace

StartupOverrides& GetStartupOverrides()
{
    // Built on the first call and shared by every caller. Overrides must be filled in before
    // InitChannelShell runs, because it reads them once.
    static StartupOverrides s_overrides;
    return s_overrides;
}

void InitChannelShell()
{
    QLSDK* pSdk = QLSDK::sharedInstance();
    const StartupOverrides& overrides = GetStartupOverrides();
    pSdk->setAccountService(overrides.strAccountService.empty()
                                ? Setting("account_service", "http://127.0.0.1:8080")
                                : overrides.strAccountService);
    pSdk->setChannelToken(overrides.strChannelToken.empty() ? Setting("channel_token", "")
                                                            : overrides.strChannelToken);
    // atoi turns a text without leading digits into 0, the same as the default.
    pSdk->setPayResult(std::atoi(Setting("channel_pay_result", "0").c_str()));
    pSdk->initWithProductCode(Setting("channel_product_code", "e4b17c09d2a65f83c1e0b7d94a2f16"),
                              QLSDK::Info{{"appid", Setting("channel_app_id", "1001")},
                                          {"appkey", Setting("channel_app_key", "5de7d4f7d27ff7380c22faf832f934bc")}},
                              [](int nCode) { vx::console::OutputEx(10, "channel init %d\n", nCode); });
    pSdk->setLoginCallbackBlock(
        [](int nCode, const QLSDK::Info& info) {
            if (nCode == 1) {
                // The JSON text is a temporary that lives only until this call returns.
                JavaCallNativeFun::CallNativeFunction(0, LoginJson(info).c_str());
            } else if (nCode == 2 || nCode == 3) {
                // Codes 2 and 3 send the same message, so the game cannot tell them apart; other
                // codes send nothing.
                JavaCallNativeFun::CallNativeFunction(1, "5");
            }
        },
        [](int nCode) {
            if (nCode == 12) {
                JavaCallNativeFun::CallNativeFunction(1, "1");
            }
        });
    cc::SetChannelHandler([](int nID, const char* pszText) {
        QLSDK* pChannel = QLSDK::sharedInstance();
        switch (nID) {
        case 3:
            pChannel->enterPlatform();
            break;
        case 4:
            pChannel->loginWithExtendInfo();
            break;
        case 5:
            pChannel->logoutWithExtendInfo();
            break;
        case 6:
        {
            // Filled afresh for each request, so no field of an earlier order can carry over.
            QLSDK::Info buy;
            if (!BuyInfo(pszText, buy)) {
                vx::console::OutputEx(12, "channel pay: the order is not a JSON object\n");
                break;
            }
            // The outcome is only logged; the bought gold arrives from the game server.
            pChannel->payWithBuyInfo(buy, [](int nCode, const QLSDK::Info& info) {
                auto it = info.find("orderId");
                vx::console::OutputEx(10, "channel pay %d %s\n", nCode, it != info.end() ? it->second.c_str() : "");
            });
            break;
        }
        default:
            break;
        }
    });
}
