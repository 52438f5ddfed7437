// The libcurl and libsecret tables of the HTTP client, the downloader and the
// secret store, opened on first use: the default sonames open and give every
// function; a missing library or function is named on the console with what
// the program then goes without, and the table is refused.

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/CurlLibs.h"
#include "platform/linux/SecretLibs.h"

namespace {

TEST(SharedLibs, DefaultNamesOpenWithEveryFunction)
{
    cc::CurlLibs curl{};
    ASSERT_TRUE(cc::OpenCurlLibs(cc::DefaultCurlLibNames(), curl));
    // Real calls through the table.
    ASSERT_NE(nullptr, cc::GetCurlLibs());
    EXPECT_EQ(cc::GetCurlLibs(), cc::GetCurlLibs()) << "opened once and kept";
    CURL* handle = curl.curl_easy_init();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(CURLE_OK, curl.curl_easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:1/"));
    curl.curl_easy_cleanup(handle);
    EXPECT_STREQ("No error", curl.curl_easy_strerror(CURLE_OK));

    cc::SecretLibs secret{};
    ASSERT_TRUE(cc::OpenSecretLibs(cc::DefaultSecretLibNames(), secret));
    EXPECT_NE(nullptr, secret.secret_password_lookup_sync);
    EXPECT_NE(nullptr, secret.secret_password_store_sync);
    secret.secret_password_free(nullptr);
    EXPECT_NE(nullptr, cc::GetSecretLibs());
}

TEST(SharedLibs, AMissingLibraryOrFunctionIsNamedAndRefused)
{
    const cc::SecretLibNames& secretNames = cc::DefaultSecretLibNames();
    struct Case {
        const char* what;
        bool (*open)(const char* a, const char* b);
        const char* a;
        const char* b;
        const char* named;
        const char* consequence;
    } cases[] = {
        {"libcurl missing", [](const char* a, const char*) { cc::CurlLibs t{}; return cc::OpenCurlLibs({a}, t); },
         "libcurl.so.0-missing", nullptr, "libcurl.so.0-missing", "no HTTP transfer is made"},
        {"libcurl not named", [](const char* a, const char*) { cc::CurlLibs t{}; return cc::OpenCurlLibs({a}, t); },
         nullptr, nullptr, "(none)", "no HTTP transfer is made"},
        // A library that exists but is not libcurl lacks the functions.
        {"not libcurl", [](const char* a, const char*) { cc::CurlLibs t{}; return cc::OpenCurlLibs({a}, t); },
         "libz.so.1", nullptr, "curl_easy_init", "no HTTP transfer is made"},
        {"libsecret missing",
         [](const char* a, const char* b) { cc::SecretLibs t{}; return cc::OpenSecretLibs({a, b}, t); },
         "libsecret-1.so.0-missing", secretNames.glib, "libsecret-1.so.0-missing", "no password is stored or found"},
        {"GLib not GLib",
         [](const char* a, const char* b) { cc::SecretLibs t{}; return cc::OpenSecretLibs({a, b}, t); },
         secretNames.secret, "libz.so.1", "g_error_free", "no password is stored or found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.open(c.a, c.b));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(c.named)) << out;
        EXPECT_NE(std::string::npos, out.find(c.consequence)) << out;
    }
}

}  // namespace
