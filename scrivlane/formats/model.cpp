#include "scrivlane/formats/model.h"

namespace scrivlane_formats {

std::string Inlines::run_text() const {
  std::string out;
  for (const auto& item : items) {
    if (const auto* text = std::get_if<InlineText>(&item))
      out += text->text;
  }
  return out;
}

}  // namespace scrivlane_formats
