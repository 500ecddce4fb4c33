#include "scrivlane/doc/edit_error.h"

namespace scrivlane_doc {

std::string StoryRef::text() const {
  return is_body() ? std::string("Body") : "Part(" + std::to_string(id) + ")";
}

std::string EditError::text() const {
  struct Visitor {
    std::string operator()(const BadOffset& e) const {
      return "offset " + std::to_string(e.off) + " is not a character boundary in the paragraph";
    }
    std::string operator()(const BadPath& e) const { return "no paragraph at " + e.path; }
    std::string operator()(const MissingStory& e) const { return "no story " + e.story.text(); }
    std::string operator()(const Message& e) const { return e.text; }
  };
  return std::visit(Visitor{}, kind);
}

}  // namespace scrivlane_doc
