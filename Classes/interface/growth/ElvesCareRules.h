#pragma once
// Rules the elf attribute, feeding, star-up and catalogue pages share: the
// growth-table thresholds and factors, the attribute values of an elf at a
// level or star, its main attribute and the small
// requests these pages send. The elf record is the main page's; nothing here
// holds or frees a model effect.

#include <cstddef>
#include <cstdint>

#include "interface/growth/ElvesMianPage.h"

class zConfigTable;

namespace elvescare {

// A growth-table column name: the language text used as a format with one
// number. An empty name when the text is missing or refused.
const char* ColumnName(char* pszOut, size_t nSize, int nTextID, int nValue);

// Cell of the growth table ("spriteup_new"), row = quality; 0 when missing.
float GrowthFloat(uint32_t dwQuality, int nTextID, int nValue);
int32_t GrowthInt(uint32_t dwQuality, int nTextID, int nValue);

// Star factor (text 10539) and level factor (text 10540).
float StarFactor(uint32_t dwQuality, uint32_t dwStar);
float LevelFactor(uint32_t dwQuality, uint32_t dwLevel);

// Recomputes the twelve attribute values of the record for the level at its
// star from the elf table ("sprite_new"); a base of 0 keeps the value.
void CalculateAttributes(CElvesMianPage::ELVESDATA& data, uint32_t dwLevel);

// The twelve attribute columns with their name texts, in main-attribute order.
struct AttributeColumn {
    const char* pszColumn;
    int nNameID;
};
extern const AttributeColumn kAttributeColumns[12];
// The first non-zero attribute of the record: its index in kAttributeColumns
// and its value; -1 when all are 0.
int MainAttribute(const CElvesMianPage::ELVESDATA& data, float* pValue);

// Float to int held inside the int range; NaN is 0.
int ToInt(float f);

// Role variables named by text 10289 with 1, 2 and 3 that hold 1.
uint32_t UnlockedSlots();
// Elves of the main page's map that are deployed.
uint32_t DeployedElves();

// The main page's stored record of the id; null when none.
const CElvesMianPage::ELVESDATA* HeldElf(uint32_t dwID);

// Extraction of the main page: its draw request and its normal price; 0
// without the main page.
int SpiritExtracting();
int GetElvesExtractingInformation(int& nKind, int& nPrice);

// The back button's way home: the main page, while shown, re-sorts its elves
// and takes the modal state back.
void BackToMainPage();

// Alpha of the shared 700 ms blink of the gain texts.
uint32_t BlinkAlpha();

}  // namespace elvescare
