#pragma once
// The application shell's side of the store channel: initialises the channel
// wrapper, routes the bridge's channel ids to it and turns its login and
// log-out outcomes into platform-to-game bridge calls. Main thread only.

#include <string>

// Command-line overrides; empty keeps the settings.
struct StartupOverrides {
    std::string strServerList;
    std::string strAccountService;
    std::string strChannelToken;
};

StartupOverrides& GetStartupOverrides();
// Once at launch, after the settings are readable.
void InitChannelShell();
