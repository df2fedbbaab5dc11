// The paper the user's locale names (LC_PAPER): A4 in most of the world, Letter in a few places.
#pragma once

namespace platform {

// The width and height in millimetres; false when the locale does not say.
bool locale_paper_mm(double& width_mm, double& height_mm);

}  // namespace platform
