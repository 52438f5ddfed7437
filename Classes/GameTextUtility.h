#pragma once
// Text, number and time services of the game manager shared by pages,
// handlers and scripts: the chat and name word filters over the GBK word
// tables, duration and number texts, the server clock, attribute names, and
// the settings and zip helpers. The game manager's members of the same names
// forward here with the state it keeps (the server clock pair).
// Main thread only.

#include <ctime>
#include <string>

namespace gametext {

// 1 when the text is clean (out = text), 0 when a banned word was masked
// (out = masked text, cut to 255 UTF-16 units). Without the "filtrater" table 1, out untouched.
int CheckStrFiltrater(const char* pszText, std::string& out);
// 1 when the name holds no banned word of the "filtratername" table.
int CheckStrFiltraterName(const char* pszName);
// A copy of the source with every occurrence of find replaced; an empty find changes nothing.
std::wstring WstrReplace(const std::wstring& source, const std::wstring& find, const std::wstring& replacement);

// Appends H:MM:SS (hours in full above 99); seconds <= 0 set out to "00:00:00".
void ChangeUint2TimeStr(int nSeconds, std::string& out);
// Appends MM:SS of seconds mod 3600; seconds <= 0: mode 1 sets language text
// 10718, mode 0 sets "00:00", other modes leave out alone.
void ChangeUint2TimeStrNoHour(int nSeconds, std::string& out, int nZeroMode);
// Compact (9,999 / 1,234 + "ten thousand" / 12 + "hundred million") or grouped
// (1,234,567) number text; out is emptied first. A minus sign stays in front of the digits.
void ChangeNum2Simple(int n, std::string& out, bool bGrouped);

// The server's local calendar time now, from the server time at the last
// synchronisation and the local Unix time of its arrival.
std::tm GetServiceTime(time_t serverTimeAtSync, time_t localTimeAtSync);
// Its time of day as HH:MM:SS; empty when the conversion fails.
std::string GetServiceTimeString(time_t serverTimeAtSync, time_t localTimeAtSync);
// Local Unix time now from the project clock.
time_t LocalUnixTime();

// Language id of the attribute's name from the "attributeorder" table; 0 when unknown.
int GetAttributeNameId(const char* pszIdentifier);

}  // namespace gametext

// Settings store and zip helpers bound for scripts.
void setStringForKey(const char* pszKey, const char* pszValue);
std::string getStringForKey(const char* pszKey);
// Extracts the archive into a folder below the writable folder (a relative
// folder is taken below it); false, with a console line, for any other folder.
bool UnCompressZip(const char* pszZipFile, const char* pszFolder);
// The writable folder, at most 255 characters.
std::string GetExSearchPath();
