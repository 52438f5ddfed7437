/*
 * Applies an XML document over one shared settings object, element by element. The file entry
 * point only fetches the bytes and hands them to the memory entry point, where the parsing and all
 * checks happen. Settings are written straight into m_define as they are found, so a load that
 * returns 0 can still have changed the ones read before it stopped.
 */
#include "data/PublicDefineConfig.h"

#include <tinyxml2.h>

#include "vxResource/vxResource.h"

PublicDefineConfig* PublicDefineConfig::getInstance()
{
    static PublicDefineConfig* s_pInstance = new PublicDefineConfig();
    return s_pInstance;
}

int PublicDefineConfig::loadXmlFile(const char* pszPath)
{
    unsigned long nSize = 0;
    // A null path skips the open and ends in the same 0 as a file that gives no data.
    unsigned char* pData = pszPath ? vx::resource::OpenFile(pszPath, &nSize) : nullptr;
    if (!pData) {
        return 0;
    }
    const int nResult = loadXmlData(reinterpret_cast<const char*>(pData), nSize);
    // The buffer is released only after parsing, because loadXmlData reads straight from it.
    vx::resource::CloseFile(pData);
    return nResult;
}

int PublicDefineConfig::loadXmlData(const char* pData, size_t nLength)
{
    tinyxml2::XMLDocument doc;
    if (!pData || nLength == 0 || doc.Parse(pData, nLength) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    tinyxml2::XMLElement* pRoot = doc.FirstChildElement();
    if (!pRoot) {
        return 0;
    }
    tinyxml2::XMLElement* pElement = pRoot->FirstChildElement("ClientVersion");
    if (!pElement) {
        return 0;
    }
    // Success depends on the element, not on its value: a missing or non-numeric attribute leaves
    // the member as it was and reading goes on.
    pElement->QueryIntAttribute("value", &m_define.ClientVersion);
    pElement = pRoot->FirstChildElement("ResourceUpdate");
    if (!pElement) {
        return 0;
    }
    pElement->QueryIntAttribute("value", &m_define.ResourceUpdate);
    // Text settings without their attribute keep the previous value.
    if ((pElement = pRoot->FirstChildElement("loginServerListURL")) && pElement->Attribute("value")) {
        m_define.loginServerListURL = pElement->Attribute("value");
    }
    if ((pElement = pRoot->FirstChildElement("DefineIP")) && pElement->Attribute("value")) {
        m_define.DefineIP = pElement->Attribute("value");
    }
    if ((pElement = pRoot->FirstChildElement("LoginPort"))) {
        // Unlike the text settings, an element present without a usable value sets the port to 0;
        // only an absent element keeps the old port.
        m_define.LoginPort = pElement->IntAttribute("value", 0);
    }
    if ((pElement = pRoot->FirstChildElement("LoginKey")) && pElement->Attribute("value")) {
        m_define.LoginKey = pElement->Attribute("value");
    }
    return 1;
}
