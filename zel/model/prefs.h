#pragma once

#include "lib/json/record.h"
#include "zel/model/delivery.h"

namespace zel_model {

// How each kind of event notifies the user. A reply must give all five; the member values are
// the defaults that a settings record without "notify" carries.
struct Prefs {
  Delivery mentions = Delivery::Banner;
  Delivery replies = Delivery::Feed;
  Delivery reactions = Delivery::Feed;
  Delivery chat = Delivery::Banner;
  Delivery calls = Delivery::Banner;

  friend bool operator==(const Prefs&, const Prefs&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Prefs>& json::describe<zel_model::Prefs>();
