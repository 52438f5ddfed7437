/*
 * Chooses the argument type to suit the attribute's format text, a real number for rates and an
 * int otherwise.
 */
#include "utility/AttributeText.h"

#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"

bool IsRateAttribute(const std::string& strIdentific)
{
    return strIdentific == "ERP_BASECRITICAL_HURT" || strIdentific == "ERP_BASECRITICAL_HURT_DEF";
}

void FormatAttributeValue(char* pOut, size_t nSize, unsigned int nFormatID, const std::string& strIdentific,
                          int nValue, double fRateScale)
{
    const char* pszFormat = vx::language::GetStringByID(static_cast<int>(nFormatID));
    if (IsRateAttribute(strIdentific)) {
        // A stored 125 with scale 10 is passed as 12.5; fRateScale must not be 0.
        FormatCut(pOut, nSize, pszFormat, static_cast<double>(nValue) / fRateScale);
    } else {
        FormatCut(pOut, nSize, pszFormat, nValue);
    }
}
