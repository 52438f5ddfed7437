/*
 * Answers questions about the machine and its network from uname, sysfs, procfs, SDL and
 * getifaddrs, and keeps a persistent device id in the writable folder. Most of the getDevice
 * functions go through LayzInitMachineInfo, which fills g_machineInfo once and then lets them
 * return copies from it. UDIDTools looks at the id file at each request and creates an id when no
 * valid one is found, so the first fill of the record may write to disk. CReachability turns the
 * interface list into flags and the flags into a status, which GetCurNetType caches for a few
 * seconds.
 */
#include "platform/linux/CCDevice.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/CCClock.h"
#include "platform/CCCommon.h"
#include "platform/linux/LinuxPaths.h"
#include "support/user_default/CCUserDefault.h"

namespace cc {

tagMachineInfo g_machineInfo;
std::string g_strClientID;

namespace {

constexpr const char kDeviceIdFile[] = "device_id";
constexpr const char kUnknownChannel[] = "UnKnowChannelGet";
constexpr int64_t kNetTypeRefreshMillis = 5000;

std::string TrimLine(std::string s)
{
    // The zero byte is in the set because device-tree strings, read by ModelText, end in one that
    // getline keeps as part of the line.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t' ||
                          s.back() == '\0')) {
        s.pop_back();
    }
    size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// First line of a small text file; empty when it cannot be read.
std::string ReadFirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::string();
    }
    return TrimLine(line);
}

std::string WritableFolder()
{
    // The platform:: qualifier matters: without it the name would find this function and recurse.
    // The slash is ensured because callers append file names directly.
    std::string folder = platform::WritableFolder();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string DeviceIdPath()
{
    return WritableFolder() + kDeviceIdFile;
}

// Creates the folder and its missing parents (mode 0700 for new ones).
bool MakeFolders(const std::string& folder)
{
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash. "/a/b/" gives "/a", "/a/b" and, once find
        // returns npos, the whole string.
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (partial.empty()) {
            continue;
        }
        // A folder that already exists is no failure. On any other error errno is left for
        // StoreDeviceId, which reads it right after the false return.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool IsUuidText(const std::string& s)
{
    if (s.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        // The 8-4-4-4-12 grouping puts the dashes at these four offsets; the other 32 characters
        // may be hex digits of either case.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !isxdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    return true;
}

// Random version-4 UUID in upper case, as the vendor identifier is written.
std::string NewUuid()
{
    unsigned char b[16];
    size_t got = 0;
    while (got < sizeof(b)) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from what it has and gives up only on other failures.
        ssize_t n = getrandom(b + got, sizeof(b) - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (got < sizeof(b)) {
        // No kernel randomness: time and process id keep ids of two machines apart.
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        uint64_t seed = (uint64_t(ts.tv_sec) << 32) ^ uint64_t(ts.tv_nsec) ^ (uint64_t(getpid()) << 16);
        // Refills all 16 bytes, including those getrandom did deliver. Each byte is the top one of
        // the 64-bit state, since the low bits of such a generator repeat with short periods.
        for (unsigned char& c : b) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            c = static_cast<unsigned char>(seed >> 56);
        }
    }
    // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 the variant,
    // binary 10: 0xAB turns into 0x4B in byte 6, and 0xFF into 0xBF in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the terminating zero.
    char text[37];
    snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
             b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Writes the id to a private temporary file and renames it over the id file.
bool StoreDeviceId(const std::string& udid, long* pErr)
{
    *pErr = 0;
    const std::string folder = WritableFolder();
    if (!MakeFolders(folder)) {
        *pErr = errno;
        return false;
    }
    const std::string path = folder + kDeviceIdFile;
    // The temporary file lies in the same folder because rename replaces a file atomically only
    // within one file system. The process id keeps two running instances from writing to the same
    // one.
    const std::string tmp = path + ".tmp." + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *pErr = errno;
        return false;
    }
    // The mode given to open applies only when the file is created, so a leftover temporary file
    // is narrowed to 0600 here.
    fchmod(fd, 0600);
    // A short write counts as failure, so a truncated id is never renamed into place.
    bool ok = write(fd, udid.data(), udid.size()) == static_cast<ssize_t>(udid.size());
    if (!ok) {
        *pErr = errno;
    }
    // Some file systems report a write error only at close, so its result decides too. An earlier
    // failure keeps its own error code.
    if (close(fd) != 0 && ok) {
        ok = false;
        *pErr = errno;
    }
    if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *pErr = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
    }
    return ok;
}

std::string ScreenSizeText()
{
    int w = 0;
    int h = 0;
    // SDL counts subsystem starts, so the matching quit below leaves video running if it was
    // already in use elsewhere.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    char text[32];
    // The longer side comes first whatever the orientation: a 1080 by 1920 desktop gives
    // "1920x1080". If SDL cannot tell, the text is "0x0".
    snprintf(text, sizeof(text), "%dx%d", std::max(w, h), std::min(w, h));
    return text;
}

std::string CpuFrequencyText()
{
    unsigned long long hz = 0;
    std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!khz.empty()) {
        // The file holds kHz, the result is in Hz: "3600000" becomes 3600000000.
        hz = strtoull(khz.c_str(), nullptr, 10) * 1000ULL;
    }
    // Without a cpufreq entry the first "cpu MHz" line of /proc/cpuinfo is used: 2400.000 becomes
    // 2400000000. That is the current clock rather than the maximum. With neither source the text
    // is "0".
    if (hz == 0) {
        std::ifstream in("/proc/cpuinfo");
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 7, "cpu MHz") == 0) {
                size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    hz = static_cast<unsigned long long>(llround(strtod(line.c_str() + colon + 1, nullptr) * 1e6));
                }
                break;
            }
        }
    }
    return std::to_string(hz);
}

std::string TotalMemoryText()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0) {
        return "0";
    }
    // totalram counts units of mem_unit bytes. The result is in whole MiB, rounded down:
    // 8589934592 bytes give "8192".
    const uint64_t bytes = uint64_t(info.totalram) * uint64_t(info.mem_unit ? info.mem_unit : 1);
    return std::to_string(bytes / 1048576u);
}

std::string ModelText()
{
    // PCs publish a product name through DMI; boards without DMI usually have a device-tree model
    // instead.
    std::string model = ReadFirstLine("/sys/class/dmi/id/product_name");
    if (model.empty()) {
        model = ReadFirstLine("/proc/device-tree/model");
    }
    return model.empty() ? std::string("Linux PC") : model;
}

std::string OSVersionText()
{
    struct utsname u;
    return uname(&u) == 0 ? std::string(u.release) : std::string();
}

// Interface names of mobile modems.
bool IsMobileInterface(const char* name)
{
    static const char* const kPrefixes[] = {"wwan", "wwp", "rmnet", "ppp"};
    for (const char* prefix : kPrefixes) {
        if (strncmp(name, prefix, strlen(prefix)) == 0) {
            return true;
        }
    }
    return false;
}

bool IsRoutableAddress(const struct sockaddr* addr)
{
    // Other families return false at the end. This matters because getifaddrs on Linux also lists
    // a packet-level entry per interface, which says nothing about having an IP address.
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const struct sockaddr_in*>(addr);
        const uint32_t a = ntohl(in->sin_addr.s_addr);
        return a != 0 && (a >> 16) != 0xA9FE;  // not 0.0.0.0, not 169.254/16
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const struct sockaddr_in6*>(addr);
        const unsigned char* b = in6->sin6_addr.s6_addr;
        return !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) &&
               !(b[0] == 0xFE && (b[1] & 0xC0) == 0x80);  // not fe80::/10
    }
    return false;
}

int64_t MonotonicMillis()
{
    return cc::clock::MonotonicMicros() / 1000;
}

}  // namespace

// ---- machine record ---------------------------------------------------------

void LayzInitMachineInfo()
{
    // The record is a snapshot: while the flag stays set, later changes to the stored
    // "platform_id", the screen or the id file do not show in it.
    if (g_machineInfo.bInitialised) {
        return;
    }
    g_machineInfo.strModel = ModelText();
    g_machineInfo.strOSVersion = OSVersionText();
    g_machineInfo.strIMEI = UDIDTools::UDID();
    // Copies the id just fetched, so this must follow the strIMEI line; both fields hold the same
    // device id.
    g_machineInfo.strMacAddress = g_machineInfo.strIMEI;
    g_machineInfo.strChannelCode = CCUserDefault::sharedUserDefault()->getStringForKey("platform_id");
    g_machineInfo.strHardwareName = getSysInfoByName("hw.machine");
    g_machineInfo.strCpu = CpuFrequencyText();
    g_machineInfo.strTotalMemory = TotalMemoryText();
    g_machineInfo.strScreenSize = ScreenSizeText();
    g_machineInfo.bInitialised = true;
}

std::string getDeviceModel()
{
    LayzInitMachineInfo();
    return g_machineInfo.strModel;
}

std::string getDeviceOSVersion()
{
    LayzInitMachineInfo();
    return g_machineInfo.strOSVersion;
}

std::string getDeviceIMEI()
{
    LayzInitMachineInfo();
    return g_machineInfo.strIMEI;
}

std::string getDeviceMacAddress()
{
    LayzInitMachineInfo();
    return g_machineInfo.strMacAddress;
}

std::string getDeviceChannelCode()
{
    LayzInitMachineInfo();
    // The fallback is written into the record itself, so g_machineInfo shows it only after this
    // getter has run once.
    if (g_machineInfo.strChannelCode.empty()) {
        g_machineInfo.strChannelCode = kUnknownChannel;
    }
    return g_machineInfo.strChannelCode;
}

std::string getDeviceProviderName()
{
    // Bypasses the record and asks uname at each call for the architecture, such as "x86_64".
    return getSysInfoByName("hw.machine");
}

std::string getDeviceCpuInfo()
{
    LayzInitMachineInfo();
    return g_machineInfo.strCpu;
}

std::string getDeviceTotalMemory()
{
    LayzInitMachineInfo();
    return g_machineInfo.strTotalMemory;
}

std::string getDeviceWeithAndHeight()
{
    LayzInitMachineInfo();
    return g_machineInfo.strScreenSize;
}

std::string getSysInfoByName(const char* name)
{
    if (!name || !*name) {
        return std::string();
    }
    // This name has no counterpart under /proc/sys, so uname answers it.
    if (strcmp(name, "hw.machine") == 0) {
        struct utsname u;
        return uname(&u) == 0 ? std::string(u.machine) : std::string();
    }
    // Only plain dotted names: no path can be built that leaves /proc/sys.
    for (const char* p = name; *p; ++p) {
        // A slash is refused here, so path separators come only from the dots replaced below.
        if (!isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-' && *p != '.') {
            return std::string();
        }
    }
    if (name[0] == '.' || strstr(name, "..")) {
        return std::string();
    }
    std::string path = std::string("/proc/sys/") + name;
    // The prefix "/proc/sys/" is 10 characters long and is left alone: "kernel.ostype" becomes
    // /proc/sys/kernel/ostype. A name with no readable file gives an empty string.
    std::replace(path.begin() + 10, path.end(), '.', '/');
    return ReadFirstLine(path.c_str());
}

std::string GetLocalMacAddress()
{
    // Returns the device id; no interface is asked for its hardware address.
    return UDIDTools::UDID();
}

std::string getClientID()
{
    return g_strClientID;
}

std::string getExternalStoragePath()
{
    return WritableFolder();
}

namespace {
std::string g_strOpenURLProgram = "xdg-open";
}  // namespace

void SetOpenURLProgram(const std::string& program)
{
    // An empty program name turns OpenURL into a no-op.
    g_strOpenURLProgram = program;
}

void OpenURL(const char* url)
{
    if (!url || !*url || g_strOpenURLProgram.empty()) {
        return;
    }
    // Everything the child needs is prepared before the fork. The child forks
    // the opener and leaves at once, so the opener is never left a zombie.
    std::string program = g_strOpenURLProgram;
    std::string address = url;
    // execvp wants writable char pointers, hence the local copies. The URL is a single argument
    // and no shell parses it.
    char* argv[] = {&program[0], &address[0], nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // The inner child becomes the opener. Its parent exits at once, so the opener is handed to
        // init or a subreaper, which collects it when it ends.
        if (fork() == 0) {
            execvp(argv[0], argv);
            // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers
            // inherited from the game, which must not run or be flushed a second time.
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0) {
        int status = 0;
        // Reaps only the short-lived middle process, so the game does not wait for the opener
        // itself.
        waitpid(child, &status, 0);
    }
}

void Vibrator(int /*milliseconds*/) {}

int GetCurNetType()
{
    static int64_t s_lastRead = 0;
    static bool s_bHaveAnswer = false;
    static int s_netType = -1;
    const int64_t now = MonotonicMillis();
    // The flag is needed besides the time: soon after boot the monotonic clock can be under 5000,
    // and the initial -1 would pass for a real answer. An answer read at 12000 is reused until
    // 17000.
    if (!s_bHaveAnswer || now - s_lastRead >= kNetTypeRefreshMillis) {
        switch (CReachability::currentReachabilityStatus()) {
            case CReachability::ReachableViaWiFi:
                s_netType = 0;
                break;
            case CReachability::ReachableViaWWAN:
                s_netType = 1;
                break;
            default:
                s_netType = -1;
                break;
        }
        s_lastRead = now;
        s_bHaveAnswer = true;
    }
    return s_netType;
}

// ---- device id ---------------------------------------------------------------

std::string UDIDTools::UDID()
{
    // An id that could not be stored still serves for the rest of the run.
    static std::string s_unstoredId;
    // The file is consulted first, so a valid id that appears there later wins over the unstored
    // one.
    std::string udid = getUDIDFromKeyChain();
    if (!udid.empty()) {
        return udid;
    }
    if (!s_unstoredId.empty()) {
        return s_unstoredId;
    }
    udid = NewUuid();
    // Once storing has failed, later calls return the remembered id without trying to write again.
    if (!settUDIDToKeyChain(udid)) {
        s_unstoredId = udid;
    }
    return udid;
}

std::string UDIDTools::getUDIDFromKeyChain()
{
    const std::string path = DeviceIdPath();
    // O_NOFOLLOW makes open fail on a symbolic link, which then takes the error branch rather than
    // the not-found one.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) {
            CCLog("KeyChain Item not found");
        } else {
            CCLog("KeyChain Item query Error!!! Error code:%ld", static_cast<long>(errno));
        }
        return std::string();
    }
    char buf[64];
    // The 36 characters and a line end fit well within the 63 bytes read; the text is checked only
    // after trimming.
    ssize_t n = read(fd, buf, sizeof(buf) - 1);
    close(fd);
    if (n < 0) {
        CCLog("KeyChain Item query Error!!! Error code:%ld", static_cast<long>(errno));
        return std::string();
    }
    std::string udid = TrimLine(std::string(buf, static_cast<size_t>(n)));
    // Damaged content is treated like a missing file: UDID() then makes a new id, and
    // settUDIDToKeyChain replaces the file through the update path.
    if (!IsUuidText(udid)) {
        CCLog("KeyChain Item not found");
        return std::string();
    }
    CCLog("KeyChain Item: %s", udid.c_str());
    return udid;
}

bool UDIDTools::settUDIDToKeyChain(const std::string& udid)
{
    // Adding and updating store the id in the same way; the check decides which messages are
    // logged.
    if (access(DeviceIdPath().c_str(), F_OK) == 0) {
        return updateUDIDInKeyChain(udid);
    }
    long err = 0;
    if (!StoreDeviceId(udid, &err)) {
        CCLog("Add KeyChain Item Error!!! Error Code:%ld", err);
        return false;
    }
    CCLog("Add KeyChain Item Success!!!");
    return true;
}

bool UDIDTools::updateUDIDInKeyChain(const std::string& udid)
{
    // Updating requires an existing file and never creates the first one.
    if (access(DeviceIdPath().c_str(), F_OK) != 0) {
        return false;
    }
    long err = 0;
    if (!StoreDeviceId(udid, &err)) {
        CCLog("Update KeyChain Item Error!!! Error Code:%ld", err);
        return false;
    }
    CCLog("Update KeyChain Item Success!!!");
    return true;
}

bool UDIDTools::removeUDIDFromKeyChain()
{
    // The machine record, if already filled, keeps the id it copied earlier.
    if (unlink(DeviceIdPath().c_str()) != 0) {
        CCLog("delete UUID from KeyChain Error!!! Error code:%ld", static_cast<long>(errno));
        return false;
    }
    CCLog("delete success!!!");
    return true;
}

// ---- reachability -------------------------------------------------------------

int CReachability::networkStatusForFlags(uint32_t flags)
{
    if (!(flags & kFlagReachable)) {
        return NotReachable;
    }
    int status = NotReachable;
    // The tests run in order and later ones override earlier ones. Reachable with a connection
    // still required stays NotReachable unless it can be made on demand or on traffic without the
    // user stepping in; the WWAN flag then outranks either result.
    if (!(flags & kFlagConnectionRequired)) {
        status = ReachableViaWiFi;
    }
    if ((flags & (kFlagConnectionOnDemand | kFlagConnectionOnTraffic)) && !(flags & kFlagInterventionRequired)) {
        status = ReachableViaWiFi;
    }
    if (flags & kFlagIsWWAN) {
        status = ReachableViaWWAN;
    }
    return status;
}

int CReachability::localWiFiStatusForFlags(uint32_t flags)
{
    return (flags & kFlagReachable) && (flags & kFlagIsDirect) ? ReachableViaWiFi : NotReachable;
}

// Walks the list without changing or freeing it; it stays with the caller. An interface can appear
// several times, once per address, which does no harm since only two yes-or-no facts are
// collected.
uint32_t CReachability::flagsForInterfaces(const struct ifaddrs* list)
{
    bool bAnyLink = false;
    bool bNonMobileLink = false;
    for (const struct ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        if (!ifa->ifa_addr || !ifa->ifa_name) {
            continue;
        }
        const unsigned int up = IFF_UP | IFF_RUNNING;
        // Both bits must be set: IFF_UP alone means enabled, while IFF_RUNNING also tells that the
        // link is operational, so an unplugged cable does not count.
        if ((ifa->ifa_flags & up) != up || (ifa->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        if (!IsRoutableAddress(ifa->ifa_addr)) {
            continue;
        }
        bAnyLink = true;
        if (!IsMobileInterface(ifa->ifa_name)) {
            bNonMobileLink = true;
        }
    }
    if (!bAnyLink) {
        return 0;
    }
    // One non-mobile link is enough to drop the WWAN flag. With "eth0" and "wwan0" both up the
    // result is kFlagReachable, which networkStatusForFlags reports as ReachableViaWiFi, so wired
    // links count as WiFi.
    return bNonMobileLink ? kFlagReachable : (kFlagReachable | kFlagIsWWAN);
}

int CReachability::currentReachabilityStatus()
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NotReachable;
    }
    const uint32_t flags = flagsForInterfaces(list);
    // The flags are plain bits with no pointers into the list, so it can be freed before they are
    // interpreted.
    freeifaddrs(list);
    return networkStatusForFlags(flags);
}

}  // namespace cc
