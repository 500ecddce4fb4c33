#pragma once

#include <string>

#include "lib/json/record.h"

namespace zel_model {

// One invited attendee of a meeting.
struct Guest {
  std::string email;  // shown in place of a blank name
  std::string name;
  // "accepted", "tentative" or "declined"; anything else, the empty text included, is no answer yet.
  std::string partstat;

  friend bool operator==(const Guest&, const Guest&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Guest>& json::describe<zel_model::Guest>();
