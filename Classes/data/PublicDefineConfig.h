#pragma once
// Build-wide settings of "data/publicdefine.xml": client version, resource
// update switch, login-server list address, fixed login server and port.

#include <cstddef>
#include <string>

struct PublicDefine {
    int ClientVersion = 4;
    int ResourceUpdate = 0;
    std::string loginServerListURL;
    std::string DefineIP = "192.168.1.10";
    int LoginPort = 51109;
    // RC5 key of the login-server connections (16 bytes are used).
    std::string LoginKey = "Qm7tRw2bHk9pLd4z";
};

class PublicDefineConfig {
public:
    // Created with the defaults on the first call; never freed.
    static PublicDefineConfig* getInstance();

    // Reads the file over the current settings. 1 when "ClientVersion" and
    // "ResourceUpdate" were both found; 0 otherwise (reading stops at the first
    // missing one, later settings keep their values).
    int loadXmlFile(const char* pszPath);
    // The same from the bytes of such a file.
    int loadXmlData(const char* pData, size_t nLength);

    PublicDefine m_define;
};
