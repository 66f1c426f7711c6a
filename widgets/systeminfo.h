#pragma once
// SystemInfo: the operating-system probe. Gives a code by the Windows version
// table (0 for a system not in it); Linux reports its own code.

#include <QString>

// What the probe learns of the system (named as the Windows version query
// names it).
struct OsVersionInfo {
    bool extendedQueryOk = true; // false: the code comes from the product-type text
    int platformId = 0;          // 0 Win32s, 1 Windows 9x, 2 NT, kPlatformLinux
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    QString servicePack;         // "B", "C", "A", "Service Pack 1" ...
    int servicePackMajor = 0;
    int servicePackMinor = 0;
    unsigned suiteMask = 0;
    int productType = 0;         // 1 workstation, 2 domain controller, 3 server
    int processorArchitecture = 0; // 9 AMD64
    bool serverR2 = false;       // the R2 system metric
    QString productTypeText;     // "WINNT", "LANMANNT", "SERVERNT" (used when the query fails)
};

class SystemInfo {
public:
    enum OsCode {
        OS_UNKNOWN = 0,
        OS_WIN32S = 1,
        OS_WIN95 = 2,
        OS_WIN95_OSR2 = 3,
        OS_WIN98 = 4,
        OS_WIN98_SE = 5,
        OS_WINME = 6,
        OS_WINNT3 = 7,
        OS_WINNT4_WORKSTATION = 8,
        OS_WINNT4_SERVER = 9,
        OS_WIN2000 = 10,
        OS_WINXP = 11,
        OS_WINXP_X64 = 12,
        OS_WIN_HOME_SERVER = 13,
        OS_WIN_SERVER_2003 = 14,
        OS_WIN_SERVER_2003_R2 = 15,
        OS_WIN_VISTA = 16,
        OS_WIN_SERVER_2008 = 17,
        OS_WIN_SERVER_2008_R2 = 18,
        OS_WIN7 = 19,
        OS_LINUX = 20,
    };
    enum : int { kPlatformLinux = 0x100, kVerNtWorkstation = 1, kVerNtDomainController = 2, kVerNtServer = 3 };
    enum : int { kArchitectureAmd64 = 9 };
    enum : unsigned { kSuiteHomeServer = 0x8000 };

    SystemInfo(); // probes this system
    explicit SystemInfo(const OsVersionInfo& info);
    virtual ~SystemInfo() = default;

    int GetOSCode() const { return m_nOSCode; }
    const OsVersionInfo& Info() const { return m_info; }

    static int CodeFor(const OsVersionInfo& info);
    static OsVersionInfo Probe();

private:
    OsVersionInfo m_info;
    int m_nOSCode = OS_UNKNOWN;
};
