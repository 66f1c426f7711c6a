/*
 * Tests SystemInfo::CodeFor, which maps a filled OsVersionInfo to an integer code from the
 * platform id, the version, the product type, the service-pack text, the suite mask, the
 * architecture and the R2 flag. When the extended query fails, it falls back on productTypeText.
 * Combinations the table does not list, such as an NT 4 domain controller, 6.2 or 10.0, give 0. On
 * Linux, a built SystemInfo reports OS_LINUX and kPlatformLinux.
 */
#include "widgets/systeminfo.h"

#include <gtest/gtest.h>

namespace {
// Only the platform, version and product type are set; every other field keeps the OsVersionInfo
// default unless a case changes it.
OsVersionInfo Windows(int platform, int major, int minor, int productType = SystemInfo::kVerNtWorkstation)
{
    OsVersionInfo v;
    v.platformId = platform;
    v.majorVersion = major;
    v.minorVersion = minor;
    v.productType = productType;
    return v;
}
} // namespace

TEST(SystemInfo, TheVersionTable)
{
    struct Case {
        const char* what;
        OsVersionInfo info;
        int code;
    };
    // with copies v, applies change to the copy and returns it, so each case changes one field
    // inline.
    auto with = [](OsVersionInfo v, auto change) {
        change(v);
        return v;
    };
    const int ws = SystemInfo::kVerNtWorkstation, server = SystemInfo::kVerNtServer,
              dc = SystemInfo::kVerNtDomainController;
    // A pack text starting with a blank stays plain 95 (2) while "B" gives 3. Suite mask 0x8000
    // alone gives 13, but 0x8010 gives 14. With the query failed, WINNT gives 8 at 4.0 and 0 at
    // 5.0, SERVERNT 5.0 gives 10, and LANMANNT gives 14 at 5.2 and 8 at 4.0.
    const Case cases[] = {
        {"Win32s", Windows(0, 3, 10), 1},
        {"95", Windows(1, 4, 0), 2},
        {"95, pack text starting with a blank", with(Windows(1, 4, 0), [](auto& v) { v.servicePack = " C"; }), 2},
        {"95 OSR2 B", with(Windows(1, 4, 0), [](auto& v) { v.servicePack = "B"; }), 3},
        {"98", Windows(1, 4, 10), 4},
        {"98 SE", with(Windows(1, 4, 10), [](auto& v) { v.servicePack = "A"; }), 5},
        {"Me", Windows(1, 4, 90), 6},
        {"NT 3.51", Windows(2, 3, 51), 7},
        {"NT 4 workstation", Windows(2, 4, 0, ws), 8},
        {"NT 4 server", Windows(2, 4, 0, server), 9},
        {"NT 4 domain controller", Windows(2, 4, 0, dc), 0},
        {"2000", Windows(2, 5, 0, server), 10},
        {"XP", Windows(2, 5, 1), 11},
        {"XP x64", with(Windows(2, 5, 2, ws), [](auto& v) { v.processorArchitecture = 9; }), 12},
        {"Home Server", with(Windows(2, 5, 2, server), [](auto& v) { v.suiteMask = 0x8000; }), 13},
        {"Home Server mask plus more", with(Windows(2, 5, 2, server), [](auto& v) { v.suiteMask = 0x8010; }), 14},
        {"Server 2003", Windows(2, 5, 2, server), 14},
        {"Server 2003 R2", with(Windows(2, 5, 2, server), [](auto& v) { v.serverR2 = true; }), 15},
        {"Vista", Windows(2, 6, 0, ws), 16},
        {"Server 2008", Windows(2, 6, 0, server), 17},
        {"Server 2008 R2", Windows(2, 6, 1, dc), 18},
        {"7", Windows(2, 6, 1, ws), 19},
        {"8 and later", Windows(2, 6, 2, ws), 0},
        {"10", Windows(2, 10, 0, ws), 0},
        {"query failed, WINNT", with(Windows(2, 4, 0), [](auto& v) { v.extendedQueryOk = false; v.productTypeText = "WINNT"; }), 8},
        {"query failed, WINNT 5", with(Windows(2, 5, 0), [](auto& v) { v.extendedQueryOk = false; v.productTypeText = "WINNT"; }), 0},
        {"query failed, LANMANNT 5.2", with(Windows(2, 5, 2), [](auto& v) { v.extendedQueryOk = false; v.productTypeText = "LANMANNT"; }), 14},
        {"query failed, SERVERNT 5.0", with(Windows(2, 5, 0), [](auto& v) { v.extendedQueryOk = false; v.productTypeText = "SERVERNT"; }), 10},
        {"query failed, LANMANNT 4", with(Windows(2, 4, 0), [](auto& v) { v.extendedQueryOk = false; v.productTypeText = "LANMANNT"; }), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemInfo::CodeFor(c.info), c.code) << c.what;
}

TEST(SystemInfo, LinuxHasItsOwnCode)
{
    SystemInfo info;
    // A default-built SystemInfo fills its own info, and on this platform that is Linux's code and
    // platform id.
    EXPECT_EQ(info.GetOSCode(), SystemInfo::OS_LINUX);
    EXPECT_EQ(info.Info().platformId, SystemInfo::kPlatformLinux);
}
