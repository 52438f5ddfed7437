#pragma once
// The value of an attribute line as the attribute-order table's format text
// prints it. Critical hurt and its defence are stored in tenths (the meridian
// page's in thousandths) and their format takes a rate ("%.1f%%"); every other
// attribute's format takes a whole number.

#include <cstddef>
#include <string>

bool IsRateAttribute(const std::string& strIdentific);

// nValue through language text nFormatID into pOut (cut to nSize); a rate
// attribute is printed as nValue / fRateScale.
void FormatAttributeValue(char* pOut, size_t nSize, unsigned int nFormatID, const std::string& strIdentific,
                          int nValue, double fRateScale = 10.0);
