#pragma once
// Rules the elf attribute, feeding, star-up and catalogue pages share: the
// growth-table thresholds and factors, the attribute values of an elf at a
// level or star, its main attribute, the picture path check and the small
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

// Level thresholds: cumulative experience at which a level starts (text
// 10947), that of the next level, and the experience a level needs (10946).
uint32_t LevelCurExp(uint32_t dwLevel, uint32_t dwQuality);
uint32_t LevelNextExp(uint32_t dwLevel, uint32_t dwQuality);
uint32_t LevelUpNeedExp(uint32_t dwLevel, uint32_t dwQuality);
// Star thresholds: texts 10558 (cumulative) and 10541 (need).
uint32_t StarCurExp(uint32_t dwStar, uint32_t dwQuality);
uint32_t StarNextExp(uint32_t dwStar, uint32_t dwQuality);
uint32_t StarUpNeedExp(uint32_t dwStar, uint32_t dwQuality);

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

// True when a table path may be loaded: not empty, relative, no ".." part.
bool SafeResourcePath(const char* pszPath);

// Role variables named by text 10289 with 1, 2 and 3 that hold 1.
uint32_t UnlockedSlots();
// Elves of the main page's map that are deployed.
uint32_t DeployedElves();

// The main page's stored record of the id; null when none.
const CElvesMianPage::ELVESDATA* HeldElf(uint32_t dwID);

// Extraction of the main page: its draw request and its normal price. The
// merge with the main page's extraction points these at its members; until
// then the draw sends nothing and no price is known (0).
int SpiritExtracting();
int GetElvesExtractingInformation(int& nKind, int& nPrice);

// Alpha of the shared 700 ms blink of the gain texts.
uint32_t BlinkAlpha();

}  // namespace elvescare
