/*
 * Loads and saves an account's password through libsecret, which is reached by a table of function
 * pointers. Both directions pass the same gates in turn: a session bus address, a non-empty
 * account, then the library; the first that fails gives false. They share one schema with the
 * account name as its attribute, so a password is found again by the name it was saved under. The
 * calls are synchronous and hold up the calling thread until the service answers.
 */
#include "game/SecretStore.h"

#include "platform/linux/SecretLibs.h"

#include <cstdlib>

#include "vxConsole.h"

namespace {

const SecretSchema* AccountSchema()
{
    // Static storage zeroes the unused attribute entries, which ends the list for libsecret, and
    // keeps the returned pointer valid.
    static SecretSchema s_schema;
    static bool s_bInit = false;
    if (!s_bInit) {
        s_schema.name = "org.veilclient.Account";
        s_schema.flags = SECRET_SCHEMA_NONE;
        s_schema.attributes[0].name = "account";
        s_schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s_bInit = true;
    }
    return &s_schema;
}

// Without a session bus the secret service cannot be reached; asking would
// only try to start one.
bool SecretStoreReachable()
{
    const char* pszBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return pszBus && *pszBus;
}

}  // namespace

bool LoadAccountSecret(const std::string& strAccount, std::string& strPassword)
{
    if (!SecretStoreReachable() || strAccount.empty()) {
        return false;
    }
    // libsecret is opened the first time the store is asked.
    const cc::SecretLibs* lib = cc::GetSecretLibs();
    if (!lib) {
        return false;
    }
    GError* pError = nullptr;
    gchar* pszPassword = lib->secret_password_lookup_sync(AccountSchema(), nullptr, &pError, "account",
                                                     strAccount.c_str(), nullptr);
    // An error is told apart from a null result without one, which means that no password matches.
    // In both cases strPassword keeps its old value.
    if (pError) {
        vx::console::OutputEx(12, "secret store: %s\n", pError->message);
        lib->g_error_free(pError);
        return false;
    }
    if (!pszPassword) {
        return false;
    }
    // The text is copied before libsecret's own buffer is released.
    strPassword = pszPassword;
    lib->secret_password_free(pszPassword);
    return true;
}

bool SaveAccountSecret(const std::string& strAccount, const std::string& strPassword)
{
    if (!SecretStoreReachable() || strAccount.empty()) {
        return false;
    }
    const cc::SecretLibs* lib = cc::GetSecretLibs();
    if (!lib) {
        return false;
    }
    GError* pError = nullptr;
    const gboolean bStored = lib->secret_password_store_sync(AccountSchema(), SECRET_COLLECTION_DEFAULT, "veilclient account",
                                                        strPassword.c_str(), nullptr, &pError, "account",
                                                        strAccount.c_str(), nullptr);
    if (pError) {
        vx::console::OutputEx(12, "secret store: %s\n", pError->message);
        lib->g_error_free(pError);
        return false;
    }
    return bStored != 0;
}
