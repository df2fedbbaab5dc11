// Reading LC_PAPER from the environment as the C library has it, without changing the program's
// own locale.
#include "platform/linux/system/locale_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <string_view>

namespace platform {

bool locale_paper_mm(double& width_mm, double& height_mm) {
  locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  // The C library's own locale says A4; a user who set no locale has not said.
  const std::string_view name = nl_langinfo_l(_NL_LOCALE_NAME(LC_PAPER), locale);
  if (name == "C" || name == "POSIX" || name.starts_with("C.")) {
    freelocale(locale);
    return false;
  }
  // These two items are numbers handed back in place of a string.
  const auto width = static_cast<unsigned>(
      reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  const auto height = static_cast<unsigned>(
      reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  freelocale(locale);
  if (width == 0 || height == 0) return false;
  width_mm = width;
  height_mm = height;
  return true;
}

}  // namespace platform
