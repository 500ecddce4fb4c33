#include <chrono>

#include "core/client/native.h"
#include "core/i18n/i18n.h"
#include "lib/json/json.h"
#include "zel/model/library_place.h"
#include "zel/model/net/download.h"
#include "zel/model/net/drive_places.h"
#include "zel/model/net/files_transport.h"
#include "zel/model/net/people.h"

namespace zel_model::net::drive {
namespace {

namespace c = command;
namespace ev = event;
namespace files = core_client::files;

std::int64_t reply_count(const json::Value& reply, std::string_view key) {
  const auto* value = reply.is_object() ? reply.find(key) : nullptr;
  if (!value || !value->is_integer())
    return 0;
  return value->as_i64().value_or(0);
}

std::string save_failed_text(std::string_view why) {
  return core_i18n::tr("nelze uložit: {e}", {{"e", std::string(why)}});
}

struct Drive {
  const NetContext& context;
  std::string_view base;
  std::string_view who;
  WorkerState& state;
  transfer::EngineFilesTransport transport{context};

  // Resolve the scope, run one operation on its library, then answer with what `then` makes.
  template <class Operation, class Then>
  Outcome on_library(DriveScope scope, Operation operation, Then then) {
    auto library = resolve_library(context, base, scope, state);
    if (!library)
      return Failure{library.error()};
    if (auto done = operation(library->id); !done)
      return Failure{done.error()};
    return then();
  }

  // The re-read after a change: the folder shown, the bin, the keeping overview, the links, the sharing.
  Outcome folder(DriveScope scope, std::string_view shown) {
    auto listing = list_scope_folder(context, base, who, scope, shown, state);
    if (!listing)
      return Failure{listing.error()};
    return NetEvent{ev::DriveFolder{scope.kind, scope.id, std::move(*listing)}};
  }
  Outcome trash(DriveScope scope) {
    auto library = scope_library_id(context, base, scope, state);
    if (!library)
      return Failure{library.error()};
    auto entries = files::list_trash(transport, base, *library, who);
    if (!entries)
      return Failure{entries.error()};
    return NetEvent{ev::DriveTrash{scope.kind, scope.id, std::move(*entries)}};
  }
  Outcome keeping(DriveScope scope) {
    auto overview = scope_keeping(context, base, who, scope, state);
    if (!overview)
      return Failure{overview.error()};
    return NetEvent{ev::DriveKeeping{std::move(*overview), scope.kind, scope.id}};
  }
  std::expected<std::vector<files::DriveLink>, std::string> links(DriveScope scope, std::string_view item) {
    auto library = scope_library_id(context, base, scope, state);
    if (!library)
      return std::unexpected(library.error());
    return files::list_links(transport, base, *library, item, who);
  }
  Outcome sharing(DriveScope scope, const std::string& item) {
    auto library = scope_library_id(context, base, scope, state);
    if (!library)
      return Failure{library.error()};
    auto reply = files::sharing(transport, base, *library, item);
    if (!reply)
      return Failure{reply.error()};
    return NetEvent{ev::DriveSharing{item, std::move(reply->first), std::move(reply->second)}};
  }

  template <class Read, class Make>
  Outcome read(DriveScope scope, Read read, Make make) {
    auto library = resolve_library(context, base, scope, state);
    if (!library)
      return Failure{library.error()};
    auto got = read(library->id);
    if (!got)
      return Failure{got.error()};
    return make(std::move(*got));
  }

  Outcome operator()(c::DriveHome&) {
    auto reply =
        transfer::send(context, transfer::get_request(context, std::string(base) + "/api/libraries"));
    if (!reply)
      return Failure{reply.error()};
    auto text = transfer::check_status(*reply);
    if (!text)
      return Failure{text.error()};
    auto reached = transfer::read_reply<zel_model::Reached>(*text);
    if (!reached)
      return Failure{reached.error()};
    json::Value rows = json::Value::array();
    std::vector<std::string> seen;
    for (const auto& reach : reached->libraries) {
      if (std::find(seen.begin(), seen.end(), reach.library) != seen.end())
        continue;
      seen.push_back(reach.library);
      json::Value row = json::Value::object();
      row["team"] = reach.team ? json::Value(*reach.team) : json::Value(nullptr);
      row["name"] = reach.name;
      row["domain"] = reach.domain;
      row["space"] = reach.space;
      row["private"] = reach.private_;
      rows.push_back(std::move(row));
    }
    std::vector<files::Recent> recent;
    for (auto& file : files::home(transport, base)) {
      auto pair = std::find_if(reached->libraries.begin(), reached->libraries.end(),
                               [&](const zel_model::Reach& r) { return r.library == file.library; });
      if (pair != reached->libraries.end()) {
        file.space = pair->space;
      } else if (file.place == "Moje plikant") {
        file.space.reset();
      } else {
        continue;
      }
      recent.push_back(std::move(file));
    }
    return NetEvent{ev::DriveHome{std::move(rows), std::move(recent)}};
  }
  Outcome operator()(c::DriveOpenFolder& k) { return folder(k.scope, k.folder); }
  Outcome operator()(c::DriveUpload& k) {
    for (const auto& path : k.paths) {
      if (auto readable = files::read_upload(path); !readable)
        return Failure{readable.error()};
      auto library = resolve_library(context, base, k.scope, state);
      if (!library)
        return Failure{library.error()};
      auto parent = folder_or_root(context, base, k.scope, k.folder, state);
      if (!parent)
        return Failure{parent.error()};
      if (auto sent = files::upload(transport, base, library->id, who, *parent, path); !sent) {
        return Failure{sent.error()};
      }
    }
    return folder(k.scope, k.folder);
  }
  Outcome operator()(c::DriveNewFolder& k) {
    auto parent = folder_or_root(context, base, k.scope, k.folder, state);
    if (!parent)
      return Failure{parent.error()};
    return on_library(
        k.scope,
        [&](const std::string& lib) { return files::create_folder(transport, base, lib, *parent, k.name); },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DriveRename& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::rename(transport, base, lib, k.item, k.name); },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DriveTrashItem& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::trash(transport, base, lib, k.item); },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DriveRestoreItem& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::restore_item(transport, base, lib, k.item); },
        [&] { return trash(k.scope); });
  }
  Outcome operator()(c::DriveOpenTrash& k) { return trash(k.scope); }
  Outcome operator()(c::DriveVersions& k) {
    return read(
        k.scope, [&](const std::string& lib) { return files::versions(transport, base, lib, k.item, who); },
        [&](auto versions) {
          return Outcome{NetEvent{ev::DriveVersions{std::move(k.item), std::move(versions)}}};
        });
  }
  Outcome operator()(c::DriveLinks& k) {
    return read(
        k.scope, [&](const std::string& lib) { return files::list_links(transport, base, lib, k.item, who); },
        [&](auto links) {
          return Outcome{NetEvent{ev::DriveLinks{k.item, std::move(links)}}};
        });
  }
  Outcome operator()(c::DriveSharing& k) {
    return read(
        k.scope, [&](const std::string& lib) { return files::sharing(transport, base, lib, k.item); },
        [&](auto reply) {
          return Outcome{NetEvent{ev::DriveSharing{k.item, std::move(reply.first), std::move(reply.second)}}};
        });
  }
  Outcome operator()(c::DriveGrant& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) {
          return files::grant(transport, base, lib, k.item, k.kind, k.grantee, k.edit);
        },
        [&] { return sharing(k.scope, k.item); });
  }
  Outcome operator()(c::DriveRevokeGrant& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) { return files::revoke_share(transport, base, lib, k.item, k.grant); },
        [&] { return sharing(k.scope, k.item); });
  }
  Outcome operator()(c::DriveConfidential& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) { return files::set_confidential(transport, base, lib, k.item, k.on); },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DrivePlaces& k) {
    return read(
        k.scope, [&](const std::string& lib) { return files::places(transport, base, lib, who, k.folder); },
        [](auto places) { return Outcome{NetEvent{ev::DrivePlaces{std::move(places)}}}; });
  }
  Outcome operator()(c::DriveKeeping& k) { return keeping(k.scope); }
  Outcome operator()(c::DriveEdit& k) {
    auto library = resolve_library(context, base, k.scope, state);
    if (!library)
      return Failure{library.error()};
    auto url = files::edit_url(transport, base, library->id, k.item);
    if (!url)
      return Failure{url.error()};
    if (!*url)
      return Failure{"Editor neodpověděl."};
    if (!core_client::open_browser(**url)) {
      return Failure{std::string(core_i18n::tr("Prohlížeč se nepodařilo otevřít."))};
    }
    return {};
  }
  Outcome operator()(c::FileConversation& k) {
    if (k.scope.kind != 1)
      return Failure{std::string(core_i18n::tr("Konverzace jsou u souborů kanálů."))};
    auto reply = transfer::post_json(context,
                                     std::string(base) + "/api/spaces/" + std::to_string(k.scope.id) +
                                         "/library/items/" + percent_encode(k.item) + "/conversation",
                                     json::Value::object());
    if (!reply)
      return Failure{reply.error()};
    auto value = transfer::read_reply<json::Value>(*reply);
    if (!value)
      return Failure{value.error()};
    const auto* thread = value->is_object() ? value->find("thread") : nullptr;
    auto id = thread && thread->is_integer() ? thread->as_i64() : std::nullopt;
    if (!id)
      return {};
    return NetEvent{ev::FileConversation{k.scope.id, *id}};
  }
  Outcome operator()(c::DriveHistory& k) {
    return read(
        k.scope, [&](const std::string& lib) { return files::history(transport, base, lib, k.item, who); },
        [&](auto history) {
          return Outcome{NetEvent{ev::DriveHistory{std::move(k.item), std::move(history)}}};
        });
  }
  Outcome operator()(c::DriveResolveAlarm& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) {
          return files::resolve_alarm(transport, base, lib, k.alarm, k.restore);
        },
        [&] { return folder(k.scope, ""); });
  }
  Outcome operator()(c::DrivePlaceHold& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) { return files::place_hold(transport, base, lib, k.item, k.reason); },
        [&] { return keeping(k.scope); });
  }
  Outcome operator()(c::DriveLiftHold& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::lift_hold(transport, base, lib, k.hold); },
        [&] { return keeping(k.scope); });
  }
  Outcome operator()(c::DriveSetRetention& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::set_retention(transport, base, lib, k.days); },
        [&] { return keeping(k.scope); });
  }
  Outcome operator()(c::DrivePurge& k) {
    return on_library(
        k.scope, [&](const std::string& lib) { return files::purge(transport, base, lib, k.item); },
        [&] { return trash(k.scope); });
  }
  Outcome operator()(c::DriveRestoreLibrary& k) {
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::uint64_t since = now.count() < 0 ? 0 : static_cast<std::uint64_t>(now.count());
    const auto at = static_cast<std::int64_t>(since - static_cast<std::uint64_t>(k.seconds_back));
    auto library = resolve_library(context, base, k.scope, state);
    if (!library)
      return Failure{library.error()};
    auto reply = files::restore_library(transport, base, library->id, at);
    if (!reply)
      return Failure{reply.error()};
    const std::int64_t changes = reply_count(*reply, "versions") + reply_count(*reply, "moved") +
                                 reply_count(*reply, "trashed") + reply_count(*reply, "untrashed");
    const std::int64_t conflicts = reply_count(*reply, "conflicts");
    std::string summary;
    if (conflicts != 0) {
      summary = core_i18n::tr("Obnoveno, změn: {c}, kvůli obsazenému jménu se nevrátilo: {k}",
                              {{"c", std::to_string(changes)}, {"k", std::to_string(conflicts)}});
    } else if (changes != 0) {
      summary = core_i18n::tr("Obnoveno, změn: {c}", {{"c", std::to_string(changes)}});
    } else {
      summary = core_i18n::tr("Plikant už takhle vypadaly");
    }
    auto listing = list_scope_folder(context, base, who, k.scope, "", state);
    if (!listing)
      return Failure{listing.error()};
    return NetEvent{ev::DriveRestored{k.scope.kind, k.scope.id, std::move(*listing), std::move(summary)}};
  }
  Outcome operator()(c::DriveMoveCopy& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) {
          return files::move_or_copy(transport, base, lib, k.item, k.target, k.copy);
        },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DriveCreateLink& k) {
    json::Value body = json::Value::object();
    body["gives"] = k.gives;
    body["days"] = k.days ? json::Value(*k.days) : json::Value(nullptr);
    body["password"] = k.password;
    body["consent"] = k.consent ? json::Value(*k.consent) : json::Value(nullptr);
    auto library = resolve_library(context, base, k.scope, state);
    if (!library)
      return Failure{library.error()};
    auto reply = files::create_link(transport, base, library->id, k.item, body);
    if (auto* refused = std::get_if<files::PolicyReply::Refused>(&reply.value))
      return Failure{refused->text};
    if (auto* denied = std::get_if<files::PolicyReply::Denied>(&reply.value)) {
      return NetEvent{ev::DriveLinkRefused{k.item, denied->policy, denied->why}};
    }
    auto url = std::get<files::PolicyReply::Body>(reply.value).text;
    auto list = links(k.scope, k.item);
    if (!list)
      return Failure{list.error()};
    return NetEvent{ev::DriveLinkCreated{k.item, std::move(url), std::move(*list)}};
  }
  Outcome operator()(c::DrivePolicy&) {
    auto policy = files::policy(transport, base, who);
    if (!policy)
      return Failure{policy.error()};
    return NetEvent{ev::DrivePolicy{std::move(*policy)}};
  }
  Outcome devices(std::string path, json::Value body) {
    auto reply = transfer::post_json(context, std::string(base) + path, body);
    if (!reply)
      return Failure{reply.error()};
    auto list = transfer::read_reply<zel_model::Devices>(*reply);
    if (!list)
      return Failure{list.error()};
    return NetEvent{ev::DeviceList{std::move(*list)}};
  }
  Outcome operator()(c::ListDevices&) {
    json::Value body = json::Value::object();
    body["app"] = "zel";
    return devices("/core/device/mine", std::move(body));
  }
  Outcome operator()(c::SignOutDevice& k) {
    json::Value body = json::Value::object();
    body["app"] = "zel";
    body["id"] = k.device;
    return devices("/core/device/mine/out", std::move(body));
  }
  Outcome operator()(c::DriveLabel& k) {
    return on_library(
        k.scope,
        [&](const std::string& lib) { return files::set_label(transport, base, lib, k.item, k.label); },
        [&] { return folder(k.scope, k.folder); });
  }
  Outcome operator()(c::DriveRevokeLink& k) {
    auto library = resolve_library(context, base, k.scope, state);
    if (!library)
      return Failure{library.error()};
    if (auto revoked = files::revoke_link(transport, base, library->id, k.link); !revoked) {
      return Failure{revoked.error()};
    }
    auto list = links(k.scope, k.item);
    if (!list)
      return Failure{list.error()};
    return NetEvent{ev::DriveLinks{k.item, std::move(*list)}};
  }
  Outcome operator()(c::DriveDownload& k) {
    auto library = resolve_library(context, base, k.scope, state);
    if (!library)
      return Failure{library.error()};
    auto content = files::item_url(transport, base, library->id, k.item, who, k.version);
    if (!content)
      return Failure{content.error()};
    auto saved = transfer::save_new_file(transfer::downloads_dir(context), k.name, *content);
    if (!saved)
      return Failure{save_failed_text(saved.error())};
    // The drive's "saved" event is the one the UI opens the folder for.
    return NetEvent{ev::FileReadyToOpen{saved->string()}};
  }
};

}  // namespace

Outcome run_drive_command(const NetContext& context,
                          std::string_view base,
                          std::string_view who,
                          GroupCommand<HandlerGroup::Drive> command,
                          WorkerState& state) {
  Drive drive{context, base, who, state};
  return std::visit(drive, command);
}

}  // namespace zel_model::net::drive
