// Machine record, the stored device id, network type from the interface list,
// and the engine log line.

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/LinuxPaths.h"
#include "support/user_default/CCUserDefault.h"

namespace {

// A version 4 UUID in upper case: the third group starts with 4 and the fourth with 8, 9, A or B.
// Lower-case digits don't match.
const std::regex kUuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

class DeviceTest : public ::testing::Test {
protected:
    // Gives each test an empty folder, no shared user defaults and a blank machine record. The
    // record is filled only once, so without the reset a test would see the values of the one
    // before.
    void SetUp() override
    {
        // Stops before the override is set: an empty path is what TearDown passes to lift it.
        ASSERT_FALSE(dir.path().empty());
        cc::platform::SetWritableFolderOverride(dir.path());
        cc::CCUserDefault::purgeSharedUserDefault();
        cc::g_machineInfo = cc::tagMachineInfo();
    }
    void TearDown() override
    {
        // The shared instance goes before the override is lifted, so one made for the temporary
        // folder isn't carried into the next test.
        cc::CCUserDefault::purgeSharedUserDefault();
        cc::platform::SetWritableFolderOverride("");
    }

    TempDir dir{"device"};
};

bool IsDecimal(const std::string& s)
{
    // The empty case needs its own check, because a search in an empty string also finds no wrong
    // character and would pass.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(DeviceTest, MachineRecordHasEveryFieldFilled)
{
    // Has to come before the fill, which reads the channel once and then keeps it.
    cc::CCUserDefault::sharedUserDefault()->setStringForKey("platform_id", "chan_001");
    cc::LayzInitMachineInfo();
    const cc::tagMachineInfo& m = cc::g_machineInfo;
    ASSERT_TRUE(m.bInitialised);

    struct utsname u;
    ASSERT_EQ(0, uname(&u));
    EXPECT_FALSE(m.strModel.empty());
    EXPECT_EQ(u.release, m.strOSVersion);
    EXPECT_TRUE(std::regex_match(m.strIMEI, kUuid)) << m.strIMEI;
    // The record carries the generated device id in both fields, so the address here is not that
    // of a network card.
    EXPECT_EQ(m.strIMEI, m.strMacAddress);
    EXPECT_EQ("chan_001", m.strChannelCode);
    EXPECT_EQ(u.machine, m.strHardwareName);
    EXPECT_TRUE(IsDecimal(m.strCpu)) << m.strCpu;
    EXPECT_TRUE(IsDecimal(m.strTotalMemory)) << m.strTotalMemory;
    EXPECT_GT(std::stoull(m.strTotalMemory), 0u);
    EXPECT_TRUE(std::regex_match(m.strScreenSize, std::regex("[0-9]+x[0-9]+"))) << m.strScreenSize;

    // Getters answer the record; the provider name is read again.
    EXPECT_EQ(m.strIMEI, cc::getDeviceIMEI());
    EXPECT_EQ(cc::getDeviceIMEI(), cc::getDeviceMacAddress());
    EXPECT_EQ(cc::getDeviceIMEI(), cc::GetLocalMacAddress());
    EXPECT_EQ(m.strModel, cc::getDeviceModel());
    EXPECT_EQ(m.strOSVersion, cc::getDeviceOSVersion());
    EXPECT_EQ(m.strCpu, cc::getDeviceCpuInfo());
    EXPECT_EQ(m.strTotalMemory, cc::getDeviceTotalMemory());
    EXPECT_EQ(m.strScreenSize, cc::getDeviceWeithAndHeight());
    EXPECT_EQ(u.machine, cc::getDeviceProviderName());
    EXPECT_EQ("chan_001", cc::getDeviceChannelCode());
    EXPECT_EQ(dir.folder(), cc::getExternalStoragePath());
    EXPECT_EQ("", cc::getClientID());

    // Later calls keep the first fill.
    cc::CCUserDefault::sharedUserDefault()->setStringForKey("platform_id", "other");
    cc::LayzInitMachineInfo();
    EXPECT_EQ("chan_001", cc::getDeviceChannelCode());
}

TEST_F(DeviceTest, ChannelCodeDefaultsWhenNoneIsSet)
{
    // SetUp left a fresh folder with no "platform_id" in it, so the fill has to use its default.
    cc::LayzInitMachineInfo();
    EXPECT_EQ("UnKnowChannelGet", cc::getDeviceChannelCode());
    EXPECT_EQ("UnKnowChannelGet", cc::g_machineInfo.strChannelCode);
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptPrivate)
{
    const std::string path = dir.file("device_id");
    const std::string first = cc::UDIDTools::UDID();
    ASSERT_TRUE(std::regex_match(first, kUuid)) << first;
    struct stat st1;
    ASSERT_EQ(0, stat(path.c_str(), &st1));
    // The mask leaves the permission bits. 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(0600u, st1.st_mode & 0777);
    EXPECT_EQ(first, dir.read("device_id"));

    // The second call finds the stored id and stores nothing.
    EXPECT_EQ(first, cc::UDIDTools::UDID());
    struct stat st2;
    ASSERT_EQ(0, stat(path.c_str(), &st2));
    // An equal inode number means that the stored file was not swapped for a new one.
    EXPECT_EQ(st1.st_ino, st2.st_ino);

    // A damaged file is replaced; a removed one gives a new id.
    ASSERT_TRUE(dir.write("device_id", "not-a-uuid"));
    const std::string replaced = cc::UDIDTools::UDID();
    EXPECT_TRUE(std::regex_match(replaced, kUuid));
    EXPECT_EQ(replaced, dir.read("device_id"));
    EXPECT_TRUE(cc::UDIDTools::removeUDIDFromKeyChain());
    // Reading alone answers an empty string after the removal and makes no new id; only UDID()
    // does that.
    EXPECT_EQ("", cc::UDIDTools::getUDIDFromKeyChain());
    const std::string fresh = cc::UDIDTools::UDID();
    EXPECT_NE(replaced, fresh);
    EXPECT_TRUE(cc::UDIDTools::removeUDIDFromKeyChain());
    // The file is already gone, so the second removal has nothing to delete and reports false.
    EXPECT_FALSE(cc::UDIDTools::removeUDIDFromKeyChain());
}

TEST(Reachability, StatusFromFlags)
{
    using R = cc::CReachability;
    struct Case {
        uint32_t flags;
        int status;
    };
    // Nothing counts without kFlagReachable. With it, a required connection blocks the result
    // unless it can start on demand or on traffic without intervention. kFlagIsWWAN then wins,
    // even when a connection is required, as the last case shows.
    const Case cases[] = {
        {0, R::NotReachable},
        {R::kFlagIsWWAN, R::NotReachable},
        {R::kFlagReachable, R::ReachableViaWiFi},
        {R::kFlagReachable | R::kFlagIsWWAN, R::ReachableViaWWAN},
        {R::kFlagReachable | R::kFlagConnectionRequired, R::NotReachable},
        {R::kFlagReachable | R::kFlagConnectionRequired | R::kFlagConnectionOnDemand, R::ReachableViaWiFi},
        {R::kFlagReachable | R::kFlagConnectionRequired | R::kFlagConnectionOnTraffic, R::ReachableViaWiFi},
        {R::kFlagReachable | R::kFlagConnectionRequired | R::kFlagConnectionOnTraffic | R::kFlagInterventionRequired,
         R::NotReachable},
        {R::kFlagReachable | R::kFlagConnectionRequired | R::kFlagIsWWAN, R::ReachableViaWWAN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, R::networkStatusForFlags(c.flags)) << std::hex << c.flags;
    }
    // For local Wi-Fi, being reachable is not enough; the direct flag has to be set too.
    EXPECT_EQ(R::ReachableViaWiFi, R::localWiFiStatusForFlags(R::kFlagReachable | R::kFlagIsDirect));
    EXPECT_EQ(R::NotReachable, R::localWiFiStatusForFlags(R::kFlagReachable));
}

// A hand-made interface list in getifaddrs' shape.
struct FakeInterfaces {
    // The last three vectors run in parallel, one item per Add. The entries are built from them
    // only in List, because pointers taken earlier would dangle when a vector grows.
    std::vector<ifaddrs> entries;
    std::vector<sockaddr_storage> addrs;
    std::vector<std::string> names;
    std::vector<unsigned> flags;

    void Add(const char* name, unsigned ifaFlags, const char* address)
    {
        names.emplace_back(name);
        flags.push_back(ifaFlags);
        sockaddr_storage ss = {};
        // A colon appears only in IPv6 text, so it picks the address family. The storage is
        // zeroed, which leaves port and scope at 0.
        if (strchr(address, ':')) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&ss);
            in6->sin6_family = AF_INET6;
            EXPECT_EQ(1, inet_pton(AF_INET6, address, &in6->sin6_addr));
        } else {
            auto* in = reinterpret_cast<sockaddr_in*>(&ss);
            in->sin_family = AF_INET;
            EXPECT_EQ(1, inet_pton(AF_INET, address, &in->sin_addr));
        }
        addrs.push_back(ss);
    }
    // The list points into this object's vectors, so it is valid until the next Add or List call
    // and no longer than the object itself.
    const ifaddrs* List()
    {
        // Clears the fields not set below, such as the netmask, to null.
        entries.assign(names.size(), ifaddrs{});
        for (size_t i = 0; i < names.size(); ++i) {
            entries[i].ifa_name = &names[i][0];
            entries[i].ifa_flags = flags[i];
            entries[i].ifa_addr = reinterpret_cast<sockaddr*>(&addrs[i]);
            // The last entry gets null, which is how a reader of getifaddrs' list finds its end.
            entries[i].ifa_next = i + 1 < names.size() ? &entries[i + 1] : nullptr;
        }
        return entries.empty() ? nullptr : &entries[0];
    }
};

TEST(Reachability, NetworkTypeFromInterfaceList)
{
    // An interface needs both flags to count; the "down" case has IFF_UP alone and is not
    // reachable.
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Iface {
        const char* name;
        unsigned flags;
        const char* address;
    };
    struct Case {
        const char* what;
        std::vector<Iface> ifaces;
        int status;
    };
    // Wired links are reported as ReachableViaWiFi too, as there is no separate type for them.
    // Loopback and link-local addresses (169.254.x.x, fe80::) don't count as a network. With a
    // modem and a wireless interface both up, the wireless one decides.
    const Case cases[] = {
        {"nothing", {}, cc::CReachability::NotReachable},
        {"loopback only", {{"lo", up | IFF_LOOPBACK, "127.0.0.1"}, {"lo", up | IFF_LOOPBACK, "::1"}},
         cc::CReachability::NotReachable},
        {"wired", {{"lo", up | IFF_LOOPBACK, "127.0.0.1"}, {"eth0", up, "192.168.1.20"}},
         cc::CReachability::ReachableViaWiFi},
        {"wireless ipv6", {{"wlan0", up, "2001:db8::5"}}, cc::CReachability::ReachableViaWiFi},
        {"link-local only", {{"eth0", up, "169.254.3.4"}, {"eth0", up, "fe80::1"}},
         cc::CReachability::NotReachable},
        {"down", {{"eth0", IFF_UP, "10.0.0.2"}}, cc::CReachability::NotReachable},
        {"modem only", {{"wwan0", up, "10.64.1.2"}}, cc::CReachability::ReachableViaWWAN},
        {"modem and wifi", {{"rmnet0", up, "10.64.1.2"}, {"wlp2s0", up, "192.168.0.9"}},
         cc::CReachability::ReachableViaWiFi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeInterfaces fake;
        for (const Iface& i : c.ifaces) {
            fake.Add(i.name, i.flags, i.address);
        }
        // Runs the two steps together, interfaces to flags and flags to status, so a case covers
        // them as a pair.
        EXPECT_EQ(c.status,
                  cc::CReachability::networkStatusForFlags(cc::CReachability::flagsForInterfaces(fake.List())));
    }

    // The machine's own answer is one of the three types and is cached.
    const int now = cc::GetCurNetType();
    // The result depends on the machine running the test, so only its range can be checked.
    EXPECT_TRUE(now == -1 || now == 0 || now == 1);
    EXPECT_EQ(now, cc::GetCurNetType());
}

TEST(SysInfo, NamesAreReadFromTheKernel)
{
    struct utsname u;
    ASSERT_EQ(0, uname(&u));
    EXPECT_EQ(u.machine, cc::getSysInfoByName("hw.machine"));
    EXPECT_EQ(u.release, cc::getSysInfoByName("kernel.osrelease"));
    // Empty names, empty parts between dots, slashes and unknown names must answer an empty string
    // instead of reading some other path.
    for (const char* bad : {"", "..", "kernel/../../etc/passwd", "kernel..osrelease", "no.such.value"}) {
        EXPECT_EQ("", cc::getSysInfoByName(bad)) << bad;
    }
    // These two have no result to check; the test only needs them to return.
    cc::OpenURL("https://example.invalid/");
    cc::Vibrator(100);
}

TEST(Log, LinesArePrefixedAndCut)
{
    testing::internal::CaptureStdout();
    cc::CCLog("hello %d", 5);
    // The percent sign arrives as an argument, so it must be printed as it is and not formatted a
    // second time.
    cc::CCLog("%s", "100% sure %d");
    EXPECT_EQ("CC: hello 5\nCC: 100% sure %d\n", testing::internal::GetCapturedStdout());

    const std::string longText(20000, 'y');
    testing::internal::CaptureStdout();
    cc::CCLog("%s", longText.c_str());
    // The cut applies to the message alone: prefix and newline are added around 16383 characters,
    // making 4 + 16383 + 1 = 16388 in the output.
    EXPECT_EQ("CC: " + std::string(16383, 'y') + "\n", testing::internal::GetCapturedStdout());
}

}  // namespace
