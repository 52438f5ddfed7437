#pragma once
// Memory log of the loading steps: BeginMemRecord notes the memory in use,
// EndMemRecord logs the growth since then and keeps a running total.

// Resident memory of the process in kilobytes (from /proc/self/statm);
// 2,147,483,647.0 when it cannot be read.
double GetCurMemoryUse();

void BeginMemRecord();
// Logs "%s cost mem[%.2f]KB\n" and, with bTotal, "[%s]Total cost mem[%.2f]KB\n".
void EndMemRecord(const char* pszName, bool bTotal);

extern double g_lastMemory;
extern double g_totalMemoryCost;
