// The document's JSON form: read whole or refused; what reads writes a text that reads again.

#include "scrivlane/engine/json_form/document_json.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(document_json) {
  namespace form = scrivlane_engine::json_form;
  if (auto doc = form::read_document(input)) {
    const std::string text = form::write_document(*doc);
    auto again = form::read_document(text);
    ZEL_FUZZ_REQUIRE(again, "a read document writes a text that does not read");
    ZEL_FUZZ_REQUIRE(form::write_document(*again) == text, "a written document reads back as another");
  }
}
