#pragma once
// The game-to-platform bridge on Linux, in place of the iOS root view
// controller's store-channel calls: numbered requests with one text. There is
// no store channel, account centre or payment here; channel ids do nothing.
//   2  ends the main loop (the process exits with status 0)
//   7  plays the intro video "xcm.mp4"
//   8  logs the role information (parsed as JSON, then dropped)
//  12  removes a file or folder, only below the writable folder
//  13  "0": no account centre
//  3-6 the store channel (account centre, login window, log-out, payment),
//      handed to the channel handler the application registers
// Every other id does nothing and answers "". Main thread only.

#include <functional>
#include <string>

namespace cc {

std::string CallJavaFunction(int nID, const char* pszText);

// Receives the channel ids 3, 4, 5 and 6; an empty handler drops them.
void SetChannelHandler(std::function<void(int nID, const char* pszText)> handler);

// Removes the path with everything below it when it resolves strictly inside
// the writable folder; false (with a log line) otherwise or on failure.
bool RemovePathUnderWritableFolder(const std::string& strPath);

// Ends the process with the status through the terminate hook. The default
// hook calls std::exit; tests install one that records the call instead.
void TerminateProcess(int nStatus);
// Replaces the terminate hook; null restores the default.
void SetTerminateHook(void (*pfnHook)(int nStatus));

}  // namespace cc
