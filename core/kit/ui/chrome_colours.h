#pragma once

// The eight colours of window chrome and raised controls, computed afresh from
// the look at every call so that they follow theme, accent, transparency and
// high contrast at once.

#include "core/kit/ui/looks.h"

namespace core_ui::looks {

struct ChromeColours {
  Colour ground = 0;
  Colour panel = 0;
  Colour fill = 0;
  Colour text = 0;
  Colour text_soft = 0;
  Colour line = 0;
  Colour accent = 0;
  Colour accent_fill = 0;
  bool operator==(const ChromeColours&) const = default;
};

ChromeColours chrome_colours();

}  // namespace core_ui::looks

namespace core_ui::looks {

// A caller's own colour set: the eight chrome colours, then the background of
// a raised (selected) surface and the opacity of its shadow.
struct CustomColours {
  ChromeColours chrome;
  Colour raised = 0;
  float shadow = 0;
};

}  // namespace core_ui::looks
