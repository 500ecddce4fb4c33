// The conversations group's handlers of the account: the user, branding and updates, status, settings,
// reports, pictures and the domain's people.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::LoadMe&) {
  auto reply = transfer::get_me(run.context, run.base);
  if (!reply)
    return failure(reply.error());
  if (reply->status == 401 && run.context.access) {
    const auto& access = *run.context.access;
    auto fresh = core_client::access::fresh_token(*access.ended_flag(), access.device(), "zel", "");
    if (std::holds_alternative<core_client::access::Ended>(fresh))
      return NetEvent{ev::SessionEnded{}};
    if (std::holds_alternative<core_client::access::Token>(fresh)) {
      reply = transfer::get_me(run.context, run.base);
      if (!reply)
        return failure(reply.error());
    }
  }
  auto text = transfer::check_status(*reply);
  if (!text)
    return failure(text.error());
  auto me = transfer::read_reply<zel_model::Me>(*text);
  if (!me)
    return failure(me.error());
  return NetEvent{ev::MeLoaded{std::make_shared<const zel_model::Me>(std::move(*me))}};
}

Outcome Handlers::operator()(c::LoadBranding&) {
  std::optional<std::string> logo;
  if (auto text = get_text(run.context, run.url("/core/branding"))) {
    if (auto value = core_client::parse_value(*text)) {
      if (const json::Value* branding = value->find("branding"))
        logo = string_member(*branding, "logo");
    }
  }
  return NetEvent{ev::Branding{std::move(logo)}};
}

Outcome Handlers::operator()(c::LoadUpdateRing&) {
  if (auto text = get_text(run.context, run.url("/core/updates/ring"))) {
    if (auto value = core_client::parse_value(*text)) {
      if (auto ring = string_member(*value, "ring"))
        zel_model::release::set_ring(*ring);
    }
  }
  return {};
}

Outcome Handlers::operator()(c::SetStatus& k) {
  return post(run, run.url("/api/status"), object({{"status", k.status}, {"until", optional(k.until)}}));
}

Outcome Handlers::operator()(c::SendProblemReport& k) {
  auto reply = transfer::post_json(run.context, run.url("/api/reports"), k.report);
  k.report = json::Value();
  if (!reply)
    return NetEvent{ev::ReportSent{reply.error()}};
  return NetEvent{ev::ReportSent{std::nullopt}};
}

Outcome Handlers::operator()(c::SendCrashReport&) {
  const auto& build = transfer::build_info();
  auto report = run.context.logs.empty() ? core_telemetry::take_crash_report(build)
                                         : core_telemetry::take_crash_report_from(run.context.logs, build);
  if (!report)
    return {};
  auto reply = transfer::post_json(run.context, run.url("/api/crashes"), report->body);
  if (!reply)
    return failure(reply.error());
  report->remove();
  return NetEvent{ev::Notice{std::string(core_i18n::tr("A crash report was sent"))}};
}

Outcome Handlers::operator()(c::SetStatusNote& k) {
  return post(run, run.url("/api/status"), object({{"note", k.note}, {"note_until", optional(k.until)}}));
}

Outcome Handlers::operator()(c::SetNotifySetting& k) {
  return settings(run, "/api/settings", object({{"notify", object({{k.name, k.value}})}}));
}

Outcome Handlers::operator()(c::SetReadReceipts& k) {
  return settings(run, "/api/settings", object({{"receipts", k.on}}));
}

Outcome Handlers::operator()(c::SetSettingFlag& k) {
  return settings(run, "/api/settings", object({{k.key, k.on}}));
}

Outcome Handlers::operator()(c::SetStripApps& k) {
  auto apps = json::parse(json::write(k.apps));
  return settings(run, "/api/settings", object({{"apps", apps ? std::move(*apps) : json::Value::array()}}));
}

Outcome Handlers::operator()(c::SetPersonPriority& k) {
  json::Value list = json::Value::array();
  list.push_back(object({{"who", number(k.person)}, {"on", k.on}}));
  return settings(run, "/api/settings", object({{"priority", std::move(list)}}));
}

Outcome Handlers::operator()(c::SetWorkTime& k) {
  return settings(run, "/api/settings", object({{"work", array({k.first, k.second, k.third})}}));
}

Outcome Handlers::operator()(c::SetOutOfOffice& k) {
  if (!k.period)
    return settings(run, "/api/ooo", object());
  return settings(
      run, "/api/ooo",
      object({{"from", number(k.period->from)}, {"to", number(k.period->to)}, {"note", k.period->note}}));
}

Outcome Handlers::operator()(c::LoadDomainPeople& k) {
  return load<std::vector<zel_model::Person>>(run, run.url("/api/people?domain=" + run.id(k.domain)),
                                              [&](auto list) {
                                                return ev::DomainPeople{std::move(list), k.domain};
                                              });
}

Outcome Handlers::operator()(c::FetchPicture& k) {
  auto rewritten = drive::files_item_url(run.context, run.base, k.url);
  if (!rewritten)
    return {};
  const std::string address = rewritten->value_or(k.url);
  auto request = transfer::get_request(run.context, address);
  request.max_body = kBytesLimit;
  auto reply = run.context.http->send(request);
  if (!reply) {
    warn_picture(reply.error().text, k.url);
    return {};
  }
  auto bytes = reply_bytes(*reply);
  if (!bytes) {
    warn_picture(bytes.error(), k.url);
    return {};
  }
  return NetEvent{ev::PictureFetched{k.url, std::move(*bytes)}};
}

Outcome Handlers::operator()(c::SetMyPhoto& k) {
  return send_picture(run, transfer::put_request(run.context, run.url("/core/me/photo")), std::move(k.photo),
                      true, NetEvent{ev::PhotoChanged{}});
}

Outcome Handlers::operator()(c::RemoveMyPhoto&) {
  return send_picture(run, transfer::delete_request(run.context, run.url("/core/me/photo")), std::nullopt,
                      true, NetEvent{ev::PhotoChanged{}});
}

}  // namespace zel_model::net::cmd::conversations
