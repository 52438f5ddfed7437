#pragma once
// The platform-to-game side of the bridge: login results, status codes and
// notices the platform reports by numeric id and text. Main thread only.
//   0 login result JSON {"code","platform","token","productCode","userid"}
//   1 status number: 1 log out, 2-4 prompts, 5 back to login during start-up
//   3 exit confirmed by the platform
//   4 / 5 Facebook / Google login result JSON {"code","token"}
//   7 announcement text
//   8 exit confirmation of the settings page

namespace JavaCallNativeFun {

// A login token reached the landing page; the next status "5" in start-up
// then does not log out (and clears the flag).
extern bool g_bRetToken;

void CallNativeFunction(int nID, const char* pszText);

}  // namespace JavaCallNativeFun

// The platform confirmed the exit: the main loop ends and the process exits 0.
void OnUqExitAppSuc();
