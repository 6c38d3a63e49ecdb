#include "basic/ClockTexts.h"

#include <locale.h>
#include <time.h>

namespace vexil {
namespace {

// The current local time formatted with strftime in the "C" locale (English month names).
vxStr* nowFormatted(const char* format) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    time_t now = time(nullptr);
    struct tm local {};
    char buffer[256];
    size_t length = 0;
    if (localtime_r(&now, &local) && cLocale) length = strftime_l(buffer, sizeof buffer, format, &local, cLocale);
    return strings::create(buffer, length);
}

}  // namespace

vxStr* CurrentDate() { return nowFormatted("%d %b %Y"); }

vxStr* CurrentTime() { return nowFormatted("%H:%M:%S"); }

}  // namespace vexil
