#pragma once
// Confinement of the files that commands name when they run for an automation client: reading
// only below a read root, writing only below a write root. Paths are resolved against the file
// system (links followed) before they are compared, so neither ".." nor a link leads out.

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_engine::file_access {

enum class Mode : std::uint8_t { Read, Write };

struct AccessRoot {
  std::filesystem::path canonical;  // links followed
  std::string display;              // as the root was given, for messages

  // The root for an existing folder; the error names the folder and the system's text.
  static std::expected<AccessRoot, std::string> make(std::string_view folder);
};

// Immutable once built, shared by every thread that serves one client.
struct FileAccessPolicy {
  std::optional<AccessRoot> read, write;
};

// Nothing when the access is allowed, else the refusal text.
std::expected<void, std::string> check_path(const FileAccessPolicy& policy, std::string_view path, Mode mode);
// The same against the calling thread's policy; a thread without one is not confined.
std::expected<void, std::string> check_read(std::string_view path);
std::expected<void, std::string> check_write(std::string_view path);

std::shared_ptr<const FileAccessPolicy> current_policy();
void set_current_policy(std::shared_ptr<const FileAccessPolicy> policy);

// Installs a policy on this thread for the life of the scope, then puts the previous one back.
class PolicyScope {
 public:
  explicit PolicyScope(std::shared_ptr<const FileAccessPolicy> policy) : previous_(current_policy()) {
    set_current_policy(std::move(policy));
  }
  ~PolicyScope() { set_current_policy(std::move(previous_)); }
  PolicyScope(const PolicyScope&) = delete;
  PolicyScope& operator=(const PolicyScope&) = delete;

 private:
  std::shared_ptr<const FileAccessPolicy> previous_;
};

// Whether a path component names a reserved device (CON, NUL, COM1 ... with any extension).
bool is_device_name(std::string_view component);

}  // namespace scrivlane_engine::file_access
