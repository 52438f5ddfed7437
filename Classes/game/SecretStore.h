#pragma once
// The account password in the desktop secret store (libsecret, the freedesktop
// Secret Service) instead of the settings file. Used only when a session bus
// is reachable; otherwise nothing is stored or found.

#include <string>

// The stored password of the account; false when none is stored or no secret
// store is reachable.
bool LoadAccountSecret(const std::string& strAccount, std::string& strPassword);
// Stores the password under the account; false when no secret store is reachable.
bool SaveAccountSecret(const std::string& strAccount, const std::string& strPassword);
