#pragma once

#include "lib/json/record.h"

namespace zel_model {

// How notifications of one kind reach the user.
enum class Delivery {
  Banner,  // a banner, and the activity feed
  Feed,    // the activity feed only
  Off,     // not announced
};

}  // namespace zel_model

template <>
const json::Enum<zel_model::Delivery>& json::describe<zel_model::Delivery>();
