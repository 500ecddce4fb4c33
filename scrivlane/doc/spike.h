#pragma once
// The Spike: a document that collects pieces cut from the text one after another, so that they
// can later be inserted together.

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/fragment.h"

namespace scrivlane_doc {

struct Spike {
  // Appends the piece at the end of the Spike's body, followed by one empty paragraph that the
  // next piece replaces. The piece's text-box stories are renumbered after the Spike's highest
  // story id and the piece's references follow them.
  static void append(Document& spike, Fragment piece);
};

}  // namespace scrivlane_doc
