#pragma once

// The one redaction of everything telemetry writes or sends: journal lines,
// crash records, reports and the diagnostics bundle.

#include <optional>
#include <string>
#include <string_view>

#include "lib/json/value.h"

namespace core_telemetry {

inline constexpr std::string_view kRedacted = "[redacted]";

// Names that are, or end in "_" or "." followed by, password, secret, token,
// authorization, cookie, key, passphrase or dpop (ASCII case ignored).
bool is_sensitive_key(std::string_view name);

// Bearer and DPoP credentials, sensitive key=value values and long prefixed tokens
// ("abc_" and 40 more characters) replaced by "[redacted]".
std::string redact_text(std::string_view text);
// The same, or nothing (and no allocation) when nothing matched.
std::optional<std::string> redact_changed(std::string_view text);

// Strings through redact_text; members with a sensitive key become "[redacted]".
json::Value redact_value(const json::Value& value);

}  // namespace core_telemetry
