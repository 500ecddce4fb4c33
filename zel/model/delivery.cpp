#include "zel/model/delivery.h"

using zel_model::Delivery;

template <>
const json::Enum<Delivery>& json::describe<Delivery>() {
  static const auto e = json::Enum<Delivery>("Delivery")
                            .value(Delivery::Banner, "banner")
                            .value(Delivery::Feed, "feed")
                            .value(Delivery::Off, "off");
  return e;
}
