/*
 * Formats and parses numbers in the C locale whatever the process locale is. Formatting switches
 * the calling thread to a shared C locale for the call, while parsing passes that locale to
 * strtod_l and strtoll_l directly. Integers saturate at the int range instead of overflowing.
 */
#include "platform/cnumber.h"

#include <QByteArray>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace vm {
namespace {

locale_t CLocale()
{
    // Created once, on first use, and then shared by every thread.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Switches this thread to the C locale for the lifetime of the object.
class CLocaleScope {
public:
    // uselocale changes only the calling thread, so other threads keep their locale; the
    // destructor puts back the previous one.
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

std::string VFormat(const char* fmt, va_list args)
{
    CLocaleScope scope;
    char buf[256];
    va_list copy;
    // The first pass uses a copy, so args is still intact for the second pass when the text needs
    // more than 255 characters.
    va_copy(copy, args);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buf)
        return std::string(buf, static_cast<size_t>(n));
    // n excludes the terminator; one more byte holds it, and the resize drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

std::string CFormatStd(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = VFormat(fmt, args);
    va_end(args);
    return s;
}

QString CFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = VFormat(fmt, args);
    va_end(args);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

double CAtof(const char* text)
{
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, CLocale());
}

double CAtof(QStringView text)
{
    // Non-Latin-1 characters can only end the number, so '?' is fine.
    return CAtof(text.toLatin1().constData());
}

int CAtoi(QStringView text)
{
    const QByteArray bytes = text.toLatin1();
    errno = 0;
    const long long v = strtoll_l(bytes.constData(), nullptr, 10, CLocale());
    // strtoll_l stops at the long long range; this narrows the value to int, so "99999999999"
    // gives INT_MAX.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int SaturateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace vm
