#pragma once
// The game layer as the tests meet it: the headless GL view bound to the
// director, the shipped assets as the resource folder with a private writable
// folder, the one GameManager with a complete page table, and the state a test
// may have changed put back afterwards. Main thread only.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackPeer.h"

#include "game/GameManager.h"
#include "TempDir.h"
#include "platform/CCClock.h"

class CInterface;

// The JSON of a goods as the server sends it: its key, id and property pairs.
inline std::string GoodsJson(const std::string& uuid, const char* orig, const std::vector<std::pair<int, int>>& props)
{
    std::string json = std::string("{\"origname\":\"") + orig + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[";
    for (const auto& p : props) {
        json += (json.back() == '[' ? "" : ",") + std::string("{\"pid\":") + std::to_string(p.first) +
                ",\"pvalue\":" + std::to_string(p.second) + "}";
    }
    return json + "]}";
}

class GameTest : public ::testing::Test {
protected:
    GameTest() : m_writable("gametest") {}

    void SetUp() override;
    void TearDown() override;

    // Moves the clock on and lets the director draw one frame (which visits
    // the scene holding the game layer).
    void Tick(int nMillis);
    // Puts the start-up page in a state whose frames only draw (waiting for a
    // server list that never comes).
    static void QuietStartUp();
    // Reads the sample tables and the scene configuration once per test program.
    static void LoadSampleDataOnce();
    // Runs one frame of the game layer.
    void Frame() { m_pManager->visit(); }
    // Frames of 16 ms until the condition holds (a real network may be
    // involved, so each frame also waits a millisecond).
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1000);
    // Plays the start-up page's state-9 steps as the account "tester" against
    // the login server on the port: version check, account login, the game
    // server's connection and the plain login command; the start-up page is
    // then quiet and the game state E_VERSIONUPDATE. A token given replaces the
    // one the login server handed out.
    ::testing::AssertionResult LogInToGameServer(int nLoginPort, const char* pszToken = nullptr);
    // Connects the game manager's connection to a silent loopback peer with
    // the cipher off: commands are then queued as plain frames (a connection
    // that is down refuses them).
    void ConnectPlain();
    // Taps the control of the page in the slot at its centre: a press and a
    // release through SDL, the view, the game layer, the input queue and the
    // UI manager, one frame of nMillis each.
    void TapPage(int nSlot, unsigned int nControlID, int nMillis = 16);
    // Types the text into the active edit box through an SDL text event.
    void TypeText(const std::string& strUtf8, int nMillis = 16);
    // What goods drops need to fly: the sample tables, a main player whose bag
    // icon is open ("mainbar_hicon_8" 1) and the town info bar shown.
    void AllowGoodsDrops();
    // Writes a language line "id,text".
    static void SetString(int nID, const std::string& strText);

    GameManager* m_pManager = nullptr;
    std::unique_ptr<LoopbackPeer> m_pPeer;
    CInterface* m_pInterface = nullptr;
    TempDir m_writable;
    cc::clock::ManualClock m_clock{1700000000LL * 1000000};

private:
    // Fails the test once when models were drawn in a view without a depth buffer.
    void CheckNoModelsWithoutDepth();
    bool m_bModelsReported = false;
};
