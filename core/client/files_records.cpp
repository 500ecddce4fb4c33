#include "core/client/files.h"
#include "lib/json/json.h"

namespace files = core_client::files;

#define ZEL_DESCRIBE(Type) \
  template <>              \
  const json::Record<files::Type>& json::describe()

ZEL_DESCRIBE(Crumb) {
  using R = files::Crumb;
  static const auto r = json::Record<R>("Crumb").required("id", &R::id).required("name", &R::name);
  return r;
}

ZEL_DESCRIBE(Alarm) {
  using R = files::Alarm;
  static const auto r = json::Record<R>("Alarm")
                            .required("id", &R::id)
                            .defaulted("since", &R::since)
                            .required("who", &R::who)
                            .defaulted("mine", &R::mine);
  return r;
}

ZEL_DESCRIBE(DriveItem) {
  using R = files::DriveItem;
  static const auto r = json::Record<R>("DriveItem")
                            .required("id", &R::id)
                            .required("folder", &R::folder)
                            .required("name", &R::name)
                            .defaulted("bytes", &R::bytes)
                            .defaulted("at", &R::at)
                            .defaulted("by", &R::by)
                            .defaulted("check", &R::check)
                            .defaulted("label", &R::label)
                            .defaulted("confidential", &R::confidential)
                            .defaulted("inherited", &R::inherited)
                            .defaulted("may_mark", &R::may_mark);
  return r;
}

ZEL_DESCRIBE(Drive) {
  using R = files::Drive;
  static const auto r = json::Record<R>("Drive")
                            .required("folder", &R::folder)
                            .required("top", &R::top)
                            .required("path", &R::path)
                            .required("items", &R::items)
                            .defaulted("alarm", &R::alarm);
  return r;
}

ZEL_DESCRIBE(Recent) {
  using R = files::Recent;
  static const auto r = json::Record<R>("Recent")
                            .required("id", &R::id)
                            .required("name", &R::name)
                            .defaulted("at", &R::at)
                            .required("by", &R::by)
                            .defaulted("library", &R::library)
                            .defaulted("space", &R::space)
                            .required("folder", &R::folder)
                            .required("place", &R::place)
                            .defaulted("snippet", &R::snippet);
  return r;
}

ZEL_DESCRIBE(DriveVersion) {
  using R = files::DriveVersion;
  static const auto r = json::Record<R>("DriveVersion")
                            .required("version", &R::version)
                            .required("bytes", &R::bytes)
                            .defaulted("at", &R::at)
                            .required("by", &R::by)
                            .defaulted("device", &R::device);
  return r;
}

ZEL_DESCRIBE(Places) {
  using R = files::Places;
  static const auto r = json::Record<R>("Places")
                            .required("library", &R::library)
                            .required("folder", &R::folder)
                            .required("path", &R::path)
                            .required("folders", &R::folders);
  return r;
}

ZEL_DESCRIBE(Named) {
  using R = files::Named;
  static const auto r = json::Record<R>("Named").required("id", &R::id).required("name", &R::name);
  return r;
}

ZEL_DESCRIBE(Policy) {
  using R = files::Policy;
  static const auto r = json::Record<R>("Policy").required("labels", &R::labels);
  return r;
}

ZEL_DESCRIBE(DriveLink) {
  using R = files::DriveLink;
  static const auto r = json::Record<R>("DriveLink")
                            .required("id", &R::id)
                            .required("gives", &R::gives)
                            .required("password", &R::password)
                            .defaulted("expires", &R::expires)
                            .required("by", &R::by);
  return r;
}

ZEL_DESCRIBE(Granted) {
  using R = files::Granted;
  static const auto r = json::Record<R>("Granted")
                            .required("grant", &R::grant)
                            .required("kind", &R::kind)
                            .required("id", &R::id)
                            .required("name", &R::name)
                            .required("access", &R::access);
  return r;
}

ZEL_DESCRIBE(Sharing) {
  using R = files::Sharing;
  static const auto r = json::Record<R>("Sharing")
                            .defaulted("confidential", &R::confidential)
                            .defaulted("inherited", &R::inherited)
                            .defaulted("named", &R::named)
                            .defaulted("may_share", &R::may_share);
  return r;
}

ZEL_DESCRIBE(Nameable) {
  using R = files::Nameable;
  static const auto r = json::Record<R>("Nameable")
                            .required("kind", &R::kind)
                            .required("id", &R::id)
                            .required("name", &R::name);
  return r;
}

ZEL_DESCRIBE(Nameables) {
  using R = files::Nameables;
  static const auto r = json::Record<R>("Nameables").required("people", &R::people);
  return r;
}

ZEL_DESCRIBE(Story) {
  using R = files::Story;
  static const auto r =
      json::Record<R>("Story").defaulted("at", &R::at).required("who", &R::who).required("what", &R::what);
  return r;
}

ZEL_DESCRIBE(HoldRow) {
  using R = files::HoldRow;
  static const auto r = json::Record<R>("HoldRow")
                            .required("id", &R::id)
                            .defaulted("name", &R::name)
                            .defaulted("whole", &R::whole)
                            .required("reason", &R::reason)
                            .required("by", &R::by)
                            .defaulted("at", &R::at);
  return r;
}

ZEL_DESCRIBE(Keeping) {
  using R = files::Keeping;
  static const auto r = json::Record<R>("Keeping")
                            .defaulted("manage", &R::manage)
                            .defaulted("library", &R::library)
                            .defaulted("holds", &R::holds)
                            .defaulted("retention", &R::retention);
  return r;
}

ZEL_DESCRIBE(Binned) {
  using R = files::Binned;
  static const auto r = json::Record<R>("Binned")
                            .required("id", &R::id)
                            .required("folder", &R::folder)
                            .required("name", &R::name)
                            .defaulted("at", &R::at)
                            .required("by", &R::by)
                            .defaulted("until", &R::until);
  return r;
}

ZEL_DESCRIBE(Placed) {
  using R = files::Placed;
  static const auto r = json::Record<R>("Placed").required("library", &R::library);
  return r;
}

#undef ZEL_DESCRIBE

namespace core_client::files {

template <class T>
std::expected<T, std::string> read_record(std::string_view body) {
  auto read = json::read<T>(body);
  if (!read)
    return std::unexpected(read.error().text());
  return std::move(*read);
}

template std::expected<Drive, std::string> read_record<Drive>(std::string_view);
template std::expected<Places, std::string> read_record<Places>(std::string_view);
template std::expected<Policy, std::string> read_record<Policy>(std::string_view);
template std::expected<Keeping, std::string> read_record<Keeping>(std::string_view);
template std::expected<Sharing, std::string> read_record<Sharing>(std::string_view);
template std::expected<Nameables, std::string> read_record<Nameables>(std::string_view);
template std::expected<Placed, std::string> read_record<Placed>(std::string_view);
template std::expected<Recent, std::string> read_record<Recent>(std::string_view);
template std::expected<std::vector<DriveVersion>, std::string> read_record<std::vector<DriveVersion>>(
    std::string_view);
template std::expected<std::vector<Story>, std::string> read_record<std::vector<Story>>(std::string_view);
template std::expected<std::vector<DriveLink>, std::string> read_record<std::vector<DriveLink>>(
    std::string_view);
template std::expected<std::vector<Binned>, std::string> read_record<std::vector<Binned>>(std::string_view);
template std::expected<DriveItem, std::string> read_record<DriveItem>(std::string_view);
template std::expected<HoldRow, std::string> read_record<HoldRow>(std::string_view);

std::expected<Recent, std::string> Recent::from_value(const json::Value& value) {
  auto read = json::from_value<Recent>(value);
  if (!read)
    return std::unexpected(read.error().text());
  return std::move(*read);
}

std::string DriveOwner::text() const {
  return std::visit(
      [](const auto& owner) -> std::string {
        using T = std::decay_t<decltype(owner)>;
        if constexpr (std::is_same_v<T, Me>)
          return "me";
        else if constexpr (std::is_same_v<T, Space>)
          return std::to_string(owner.id);
        else
          return "team-" + std::to_string(owner.id);
      },
      value);
}

}  // namespace core_client::files
