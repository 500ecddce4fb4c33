#include "scrivlane/docx/error.h"

#include <spdlog/spdlog.h>

#include <atomic>

namespace scrivlane_docx {

std::string DocxError::text() const {
  switch (kind) {
    case Kind::InvalidZip:
      return "not a valid zip package: " + detail;
    case Kind::MissingPart:
      return "missing part: " + detail;
    case Kind::MalformedXml:
      return "malformed XML: " + detail;
    case Kind::LimitExceeded:
      return "limit exceeded: " + detail;
    case Kind::NotWord:
      return "not a Word document: " + detail;
    case Kind::NotWordXml:
      return "not a Word XML document";
    case Kind::PasswordProtected:
      return "this document is protected with a password";
    case Kind::IncorrectPassword:
      return "the password is incorrect";
    case Kind::Encrypted:
      return "encrypted document: " + detail;
  }
  return detail;
}

namespace {
std::atomic<WarningObserver> g_observer{nullptr};
}

void warn(std::string_view target, std::string_view text) {
  spdlog::warn("[{}] {}", target, text);
  if (auto observer = g_observer.load())
    observer(target, text);
}

void set_warning_observer(WarningObserver observer) {
  g_observer.store(observer);
}

}  // namespace scrivlane_docx
