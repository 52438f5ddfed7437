#pragma once
// The libsecret functions of the account secret store, looked up the first
// time the store is asked (dlopen), so a run that never asks loads neither
// libsecret nor GLib's libraries. The headers give only the types.

#include <libsecret/secret.h>

#include "platform/linux/SharedLibs.h"

namespace cc {

#define CC_SECRET_LIB_FUNCTIONS(X)          \
    X(secret, secret_password_lookup_sync)  \
    X(secret, secret_password_store_sync)   \
    X(secret, secret_password_free)         \
    X(glib, g_error_free)

struct SecretLibs {
    CC_SECRET_LIB_FUNCTIONS(CC_SHARED_LIB_MEMBER)
};

struct SecretLibNames {
    const char* secret;
    const char* glib;
};

// The sonames of libsecret 1 and GLib 2.
const SecretLibNames& DefaultSecretLibNames();

// Opens the libraries and fills the table; false, with a console line naming
// the missing library or function, when one cannot be had.
bool OpenSecretLibs(const SecretLibNames& names, SecretLibs& table);

// The table for the default names, opened on the first call and kept; null
// when the libraries are missing (tried once).
const SecretLibs* GetSecretLibs();

}  // namespace cc
