#pragma once
// Numbers in files, profiles, job texts and on screen always use the C
// locale, whatever the user's locale is.

#include <QString>
#include <QStringView>
#include <string>

namespace vm {

// printf in the C locale.
std::string CFormatStd(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
QString CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The leading-number rule of atof: leading blanks skipped, the longest
// number prefix taken, 0 when there is none ("2.0mm" gives 2.0).
double CAtof(QStringView text);
double CAtof(const char* text);
// The leading-number rule of atoi (saturating instead of overflowing).
int CAtoi(QStringView text);

// Saturating conversion of a double to int; NaN gives 0.
int SaturateToInt(double v);

} // namespace vm
