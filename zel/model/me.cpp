#include "zel/model/me.h"

using zel_model::Me;
using zel_model::Settings;

namespace {

// A settings value that is present starts from the defaults of its own table, whose status is
// empty; only a `Me` without settings keeps the default settings with the status "available".
struct PresentSettings {
  static bool read(json::Reader& r, Settings& out) {
    out = Settings{};
    return json::Codec<Settings>::read(r, out);
  }
  static bool read(json::ValueReader& c, const json::Value& v, Settings& out) {
    out = Settings{};
    return json::Codec<Settings>::read(c, v, out);
  }
  static void write(json::Writer& w, const Settings& v) { json::Codec<Settings>::write(w, v); }
};

}  // namespace

template <>
const json::Record<Me>& json::describe<Me>() {
  static const auto record = json::Record<Me>("Me")
                                 .required("id", &Me::id)
                                 .required("domains", &Me::domains)
                                 .defaulted("quiet_from", &Me::quiet_from)
                                 .defaulted("quiet_to", &Me::quiet_to)
                                 .defaulted("plemun", &Me::plemun)
                                 .defaulted("editor", &Me::editor)
                                 .defaulted("admin", &Me::admin)
                                 .defaulted<PresentSettings>("settings", &Me::settings);
  return record;
}
