#pragma once
// Stands in for the iOS device services: facts from uname, sysinfo, /proc and /sys;
// the device id in a mode-0600 file instead of the keychain; the network type from
// the interface list instead of a reachability probe of a public host.

#include <cstdint>
#include <string>

struct ifaddrs;

namespace cc {

// Facts about the device that the game sends to its servers; filled once.
struct tagMachineInfo {
    bool bInitialised = false;
    std::string strModel;         // product name of the machine
    std::string strOSVersion;     // kernel release
    std::string strIMEI;          // device id
    std::string strMacAddress;    // device id again, not a network address
    std::string strChannelCode;   // setting "platform_id"
    std::string strHardwareName;  // "hw.machine": the processor architecture
    std::string strCpu;           // processor frequency in hertz, decimal
    std::string strTotalMemory;   // physical memory in whole MiB, decimal
    std::string strScreenSize;    // "%dx%d", long side first
};

extern tagMachineInfo g_machineInfo;
// Push-notification client id; nothing sets it.
extern std::string g_strClientID;

// Fills g_machineInfo on the first call; later calls do nothing.
void LayzInitMachineInfo();

std::string getDeviceModel();
std::string getDeviceOSVersion();
std::string getDeviceIMEI();
std::string getDeviceMacAddress();
// "UnKnowChannelGet" (stored from then on) when no channel code is set.
std::string getDeviceChannelCode();
std::string getDeviceProviderName();
std::string getDeviceCpuInfo();
std::string getDeviceTotalMemory();
std::string getDeviceWeithAndHeight();

// "hw.machine", or a "a.b.c" name read from /proc/sys/a/b/c; empty when unknown.
std::string getSysInfoByName(const char* name);
// The device id, despite the name.
std::string GetLocalMacAddress();
std::string getClientID();
// The writable folder (ends in "/").
std::string getExternalStoragePath();

// Hands the address to the desktop's opener program ("xdg-open" unless set) as
// its one argument, without a shell; the call does not wait for the browser.
void OpenURL(const char* url);
void SetOpenURLProgram(const std::string& program);
// Does nothing on this platform.
void Vibrator(int milliseconds);

// -1 no network, 0 Wi-Fi (any non-mobile link), 1 mobile network. The answer is
// cached and read again from the interface list at most every 5 seconds, so the
// call never blocks a frame.
int GetCurNetType();

// Device id kept across runs: a random (version 4) UUID in the file "device_id"
// of the writable folder, mode 0600, in place of the keychain item.
class UDIDTools {
public:
    // The stored id; a new one is made and stored when none is stored.
    static std::string UDID();
    // Empty when no valid id is stored.
    static std::string getUDIDFromKeyChain();
    static bool settUDIDToKeyChain(const std::string& udid);
    static bool updateUDIDInKeyChain(const std::string& udid);
    static bool removeUDIDFromKeyChain();
};

// Reachability flags of the interface list, interpreted as on the original
// platform. Main thread only.
class CReachability {
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static constexpr uint32_t kFlagReachable = 0x2;
    static constexpr uint32_t kFlagConnectionRequired = 0x4;
    static constexpr uint32_t kFlagConnectionOnTraffic = 0x8;
    static constexpr uint32_t kFlagInterventionRequired = 0x10;
    static constexpr uint32_t kFlagConnectionOnDemand = 0x20;
    static constexpr uint32_t kFlagIsDirect = 0x20000;
    static constexpr uint32_t kFlagIsWWAN = 0x40000;

    static int networkStatusForFlags(uint32_t flags);
    static int localWiFiStatusForFlags(uint32_t flags);

    // Reachable when an interface that is up and running, not loopback, holds an
    // IPv4 or IPv6 address outside the link-local ranges; WWAN when every such
    // interface is a mobile modem (wwan*, wwp*, rmnet*, ppp*).
    static uint32_t flagsForInterfaces(const struct ifaddrs* list);
    // Status of the machine's current interface list (NotReachable when it
    // cannot be read).
    static int currentReachabilityStatus();
};

}  // namespace cc
