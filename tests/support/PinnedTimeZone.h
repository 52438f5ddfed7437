#pragma once
// The process's time zone pinned for a test's lifetime: TZ set (and tzset
// run) on construction, the previous value put back on destruction, so dates
// the code formats with the local calendar do not depend on the machine.

#include <cstdlib>
#include <ctime>
#include <string>

class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* pszZone = "UTC")
    {
        const char* pszOld = std::getenv("TZ");
        m_bHad = pszOld != nullptr;
        m_strOld = pszOld ? pszOld : "";
        setenv("TZ", pszZone, 1);
        tzset();
    }
    ~PinnedTimeZone()
    {
        if (m_bHad) {
            setenv("TZ", m_strOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    PinnedTimeZone(const PinnedTimeZone&) = delete;
    PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

private:
    std::string m_strOld;
    bool m_bHad = false;
};
