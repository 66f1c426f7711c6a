/*
 * Maps an OsVersionInfo to an OS code by a fixed table of platform, version, service pack, product
 * type and suite. The default constructor probes the running system. The probe reports it as
 * Linux, with the kernel version split into major, minor and build.
 */
#include "widgets/systeminfo.h"

#include <QStringList>
#include <QSysInfo>

SystemInfo::SystemInfo() : SystemInfo(Probe()) {}

SystemInfo::SystemInfo(const OsVersionInfo& info) : m_info(info), m_nOSCode(CodeFor(info)) {}

OsVersionInfo SystemInfo::Probe()
{
    OsVersionInfo info;
    info.platformId = kPlatformLinux;
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    // A missing part, or one with trailing text such as "0-generic", reads as 0, so kernel "6.5"
    // yields build 0.
    info.majorVersion = parts.value(0).toInt();
    info.minorVersion = parts.value(1).toInt();
    info.buildNumber = parts.value(2).toInt();
    info.productType = kVerNtWorkstation;
    if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
        info.processorArchitecture = kArchitectureAmd64;
    return info;
}

int SystemInfo::CodeFor(const OsVersionInfo& v)
{
    const int major = v.majorVersion;
    const int minor = v.minorVersion;
    // When the extended query failed, only the upper-cased product-type text and the version
    // decide.
    if (!v.extendedQueryOk) {
        const QString type = v.productTypeText.toUpper();
        if (type == QLatin1String("WINNT"))
            return major <= 4 ? OS_WINNT4_WORKSTATION : OS_UNKNOWN;
        if (type == QLatin1String("LANMANNT") || type == QLatin1String("SERVERNT")) {
            if (major == 5 && minor == 2)
                return OS_WIN_SERVER_2003;
            if (major == 5 && minor == 0)
                return OS_WIN2000;
            if (major <= 4)
                return OS_WINNT4_WORKSTATION;
        }
        return OS_UNKNOWN;
    }

    // Only the first character of the service-pack text counts: "B" or "C" marks 4.0 as OSR2, and
    // "A" marks 4.10 as SE.
    const QChar sp = v.servicePack.isEmpty() ? QChar() : v.servicePack.at(0);
    switch (v.platformId) {
    case 0: return OS_WIN32S;
    case 1:
        if (major == 4 && minor == 0)
            return sp == u'B' || sp == u'C' ? OS_WIN95_OSR2 : OS_WIN95;
        if (major == 4 && minor == 10)
            return sp == u'A' ? OS_WIN98_SE : OS_WIN98;
        if (major == 4 && minor == 90)
            return OS_WINME;
        return OS_UNKNOWN;
    case 2: {
        const bool workstation = v.productType == kVerNtWorkstation;
        if (major == 3)
            return OS_WINNT3;
        if (major == 4) {
            if (workstation)
                return OS_WINNT4_WORKSTATION;
            return v.productType == kVerNtServer ? OS_WINNT4_SERVER : OS_UNKNOWN;
        }
        if (major == 5 && minor == 0)
            return OS_WIN2000;
        if (major == 5 && minor == 1)
            return OS_WINXP;
        if (major == 5 && minor == 2) {
            // Version 5.2 is tried in order: a workstation on AMD64, then the home-server suite,
            // then the R2 flag.
            if (workstation && v.processorArchitecture == kArchitectureAmd64)
                return OS_WINXP_X64;
            // The mask must equal the suite exactly; any other bit set alongside it falls through
            // to the server codes.
            if (v.suiteMask == kSuiteHomeServer)
                return OS_WIN_HOME_SERVER;
            return v.serverR2 ? OS_WIN_SERVER_2003_R2 : OS_WIN_SERVER_2003;
        }
        if (major == 6 && minor == 0)
            return workstation ? OS_WIN_VISTA : OS_WIN_SERVER_2008;
        if (major == 6 && minor == 1)
            return workstation ? OS_WIN7 : OS_WIN_SERVER_2008_R2;
        return OS_UNKNOWN;
    }
    // The platform id that Probe sets.
    case kPlatformLinux: return OS_LINUX;
    default: return OS_UNKNOWN;
    }
}
