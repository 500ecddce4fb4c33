#include "core/client/session.h"

#include "lib/json/json.h"
#include "lib/platform/credentials.h"

core_client::Held::~Held() {
  platform::wipe(refresh);
}

template <>
const json::Record<core_client::Held>& json::describe() {
  using core_client::Held;
  static const auto record = json::Record<Held>("Held")
                                 .required("device", &Held::device)
                                 .required("session", &Held::session)
                                 .required("refresh", &Held::refresh)
                                 .required("name", &Held::name)
                                 .required("rotated", &Held::rotated);
  return record;
}

template <>
const json::Record<core_client::Provider>& json::describe() {
  using core_client::Provider;
  static const auto record = json::Record<Provider>("Provider")
                                 .required("name", &Provider::name)
                                 .required("display_name", &Provider::display_name)
                                 .required("authorization_endpoint", &Provider::authorization_endpoint)
                                 .required("client_id", &Provider::client_id)
                                 .required("scopes", &Provider::scopes);
  return record;
}

template <>
const json::Record<core_client::Options>& json::describe() {
  using core_client::Options;
  static const auto record = json::Record<Options>("Options")
                                 .defaulted("providers", &Options::providers)
                                 .defaulted("password", &Options::password)
                                 .defaulted("audience", &Options::audience);
  return record;
}

namespace core_client {

std::expected<Held, json::Error> read_held(std::string_view text) {
  return json::read<Held>(text);
}

std::string write_held(const Held& held) {
  std::string text;
  text.reserve(128);
  text = json::write(held);
  return text;
}

std::expected<Options, json::Error> read_options(std::string_view text) {
  return json::read<Options>(text);
}

}  // namespace core_client
