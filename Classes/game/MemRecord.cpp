/*
 * Measures memory growth between two calls through shared globals; the begin call must come first,
 * and a second begin replaces the starting point, so recordings cannot be nested.
 */
#include "game/MemRecord.h"

#include <unistd.h>

#include <cstdio>

#include "vxConsole.h"

double g_lastMemory = 0.0;
double g_totalMemoryCost = 0.0;

double GetCurMemoryUse()
{
    FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (!pFile) {
        return 2147483647.0;
    }
    unsigned long nSize = 0;
    unsigned long nResident = 0;
    const int nRead = std::fscanf(pFile, "%lu %lu", &nSize, &nResident);
    std::fclose(pFile);
    if (nRead != 2) {
        return 2147483647.0;
    }
    // The second field of statm counts pages: 25,600 pages of 4,096 bytes give 102,400 KB.
    return static_cast<double>(nResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BeginMemRecord()
{
    g_lastMemory = GetCurMemoryUse();
}

void EndMemRecord(const char* pszName, bool bTotal)
{
    // Negative when memory was released in between, which also lowers the total.
    const double dCost = GetCurMemoryUse() - g_lastMemory;
    g_totalMemoryCost += dCost;
    vx::console::Output("%s cost mem[%.2f]KB\n", pszName ? pszName : "", dCost);
    if (bTotal) {
        vx::console::Output("[%s]Total cost mem[%.2f]KB\n", pszName ? pszName : "", g_totalMemoryCost);
    }
}
