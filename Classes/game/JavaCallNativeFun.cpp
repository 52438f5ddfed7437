/*
 * Routes numbered platform messages to the login, prompt, notice and settings pages.
 * CallNativeFunction replaces null text with an empty string and picks the handler by id; the
 * login handlers parse JSON and pass the token to the landing page. The login result and the
 * start-up status share g_bRetToken, so the order in which they arrive decides whether the player
 * is sent back to login. Pages are looked up at the time of use and skipped when absent.
 */
#include "game/JavaCallNativeFun.h"

#include <jansson.h>

#include <cstdlib>
#include <string>

#include "CCDirector.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "vxLanguage/vxLanguage.h"

namespace JavaCallNativeFun {

bool g_bRetToken = false;

namespace {

CInterface* Pages()
{
    return gm::GetInterface();
}

void Prompt(const std::string& strText)
{
    if (CPromptPage* pPage = Pages() ? Pages()->GetPromptPage() : nullptr) {
        pPage->Addprompt(strText);
    }
}

void PromptString(int nID)
{
    // A std::string must not be built from null, so a missing text becomes an empty prompt.
    const char* pszText = vx::language::GetStringByID(nID);
    Prompt(pszText ? pszText : "");
}

CMoorLandPage* LandingPage()
{
    return Pages() ? Pages()->GetMoorLandPage() : nullptr;
}

// A parsed JSON object, freed with the holder; null when the text is not a
// JSON object.
class JsonObject {
public:
    explicit JsonObject(const char* pszText) : m_pRoot(pszText ? json_loads(pszText, 0, nullptr) : nullptr)
    {
        if (m_pRoot && !json_is_object(m_pRoot)) {
            json_decref(m_pRoot);
            m_pRoot = nullptr;
        }
    }
    ~JsonObject()
    {
        if (m_pRoot) json_decref(m_pRoot);
    }
    // A copy would release the same root twice, so copying is off.
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    bool valid() const { return m_pRoot != nullptr; }
    // "code" as an unsigned number; 0 when missing or not a number.
    unsigned int code() const
    {
        const json_t* pCode = json_object_get(m_pRoot, "code");
        // The fraction is dropped, so 1 and 1.5 both count as code 1.
        return json_is_number(pCode) ? static_cast<unsigned int>(json_number_value(pCode)) : 0;
    }
    // A string member, null when missing or not a string.
    const char* text(const char* pszKey) const
    {
        const json_t* pValue = json_object_get(m_pRoot, pszKey);
        // The string belongs to the root, so the pointer is good only while this holder lives.
        return json_is_string(pValue) ? json_string_value(pValue) : nullptr;
    }

private:
    json_t* m_pRoot;
};

void LoginResult(const char* pszText)
{
    JsonObject json(pszText);
    // Text that is not a JSON object changes nothing; only a parsed result with a code other than
    // 1 sends the player back.
    if (!json.valid()) {
        return;
    }
    if (json.code() == 1) {
        const char* pszToken = json.text("token");
        if (pszToken) {
            g_bRetToken = true;
            if (CMoorLandPage* pPage = LandingPage()) {
                pPage->OnThreePartyReturnToken(json.text("platform"), pszToken, json.text("userid"),
                                               json.text("productCode"));
            }
        }
        return;
    }
    // Back to the login state first: entering it empties the notice band.
    BackLogin(nullptr);
    PromptString(46);
}

void Status(const char* pszText)
{
    // Text without a leading number gives 0 and lands in the default case. The pointer must not be
    // null, which CallNativeFunction ensures.
    switch (std::atoi(pszText)) {
    case 1:
        BackLogin(nullptr);
        PromptString(180457);
        break;
    case 2:
        PromptString(180458);
        break;
    case 3:
        PromptString(180459);
        break;
    case 4:
        PromptString(180460);
        break;
    case 5:
        if (gm::GetGameState() == E_VERSIONUPDATE) {
            // The flag spares one return to login: after a token, the first status 5 keeps the
            // login and clears the flag, and a second one goes back. Outside the version update
            // state the flag is left as it is.
            if (!g_bRetToken) {
                BackLogin(nullptr);
            }
            g_bRetToken = false;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void CallNativeFunction(int nID, const char* pszText)
{
    const char* pszSafe = pszText ? pszText : "";
    switch (nID) {
    case 0:
        LoginResult(pszSafe);
        break;
    case 1:
        Status(pszSafe);
        break;
    case 3:
        OnUqExitAppSuc();
        break;
    case 4: {
        JsonObject json(pszSafe);
        // The token points into json, so the holder has to outlive the page call.
        const char* pszToken = json.valid() && json.code() == 1 ? json.text("token") : nullptr;
        if (pszToken && LandingPage()) {
            LandingPage()->OnFaceBookLoginReturn(pszToken);
        }
        Prompt(pszSafe);
        break;
    }
    case 5: {
        JsonObject json(pszSafe);
        const char* pszToken = json.valid() && json.code() == 1 ? json.text("token") : nullptr;
        if (pszToken && LandingPage()) {
            LandingPage()->OnGoogleLoginReturn(pszToken);
        }
        break;
    }
    case 7:
        AddPublicNotify(pszSafe);
        break;
    case 8:
        if (CSystemPage* pPage = Pages() ? Pages()->GetSystemPage() : nullptr) {
            pPage->MyExit();
        }
        break;
    default:
        break;
    }
}

}  // namespace JavaCallNativeFun

void OnUqExitAppSuc()
{
    // A missing page table or settings page does not stop the exit; the director is ended either
    // way.
    if (CInterface* pInterface = gm::GetInterface()) {
        if (CSystemPage* pPage = pInterface->GetSystemPage()) {
            pPage->ShowWindow(false);
        }
    }
    cc::CCDirector::sharedDirector()->end();
}
