// Word packages: opened plainly and with a password, or as flat XML; a document read from one
// saves in the document's JSON form and reopens from it.

#include "scrivlane/docx/encryption.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/engine/json_form/document_json.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(docx) {
  namespace form = scrivlane_engine::json_form;
  auto doc = input.starts_with('<') ? scrivlane_docx::read_flat_opc(input)
                                    : scrivlane_docx::read_docx_package(input);
  if (doc) {
    auto again = form::read_document(form::write_document(*doc));
    ZEL_FUZZ_REQUIRE(again, "a read package's document does not reopen from its JSON form");
  } else if (!input.starts_with('<')) {
    (void)scrivlane_docx::read_docx_package_with_password(input, "heron");
  }
}
