#pragma once
// The JSON views of formatting as it takes effect (after defaults, style chains and direct
// properties are merged), with which the style inspector and the paragraph query answer. Values
// only: nearly every member is always written, and some keys differ from the properties' own form.

#include "lib/json/value.h"
#include "scrivlane/doc/resolve.h"

namespace scrivlane_engine::json_form {

json::Value inspect_value(const scrivlane_doc::CharFormat& props);
json::Value inspect_value(const scrivlane_doc::ParaFormat& props);

}  // namespace scrivlane_engine::json_form
