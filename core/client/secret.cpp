#include "core/client/secret.h"

#include "lib/platform/credentials.h"

namespace core_client {

void wipe(std::string& text) {
  platform::wipe(text);
}

void wipe(json::Value& value) {
  if (const std::string* text = value.as_string()) {
    // The value itself is not const: only its accessor is.
    wipe(const_cast<std::string&>(*text));
  } else if (json::Value::Array* items = value.as_array()) {
    for (auto& item : *items)
      wipe(item);
  } else if (json::Value::Object* members = value.as_object()) {
    for (auto& member : *members)
      wipe(member.second);
  }
}

void wipe(http::Request& request) {
  wipe(request.body);
  for (auto& header : request.headers)
    wipe(header.value);
}

void wipe(http::Response& response) {
  wipe(response.body);
  for (auto& header : response.headers)
    wipe(header.value);
}

}  // namespace core_client
