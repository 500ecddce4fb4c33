#include "zel/model/filed.h"

using zel_model::Devices;
using zel_model::Filed;
using zel_model::FileHits;
using zel_model::SyncDevice;
using zel_model::Version;

template <>
const json::Record<Filed>& json::describe<Filed>() {
  static const auto record = json::Record<Filed>("Filed")
                                 .required("file", &Filed::file)
                                 .required("name", &Filed::name)
                                 .required("bytes", &Filed::bytes)
                                 .required("mime", &Filed::mime)
                                 .required("thread", &Filed::thread)
                                 .required("author", &Filed::author)
                                 .required("at", &Filed::at)
                                 .defaulted("space", &Filed::space)
                                 .defaulted("space_id", &Filed::space_id);
  return record;
}

template <>
const json::Record<FileHits>& json::describe<FileHits>() {
  static const auto record = json::Record<FileHits>("FileHits")
                                 .required("library", &FileHits::library)
                                 .required("attached", &FileHits::attached);
  return record;
}

template <>
const json::Record<SyncDevice>& json::describe<SyncDevice>() {
  static const auto record = json::Record<SyncDevice>("SyncDevice")
                                 .required("id", &SyncDevice::id)
                                 .required("name", &SyncDevice::name)
                                 .defaulted("enrolled", &SyncDevice::enrolled);
  return record;
}

template <>
const json::Record<Devices>& json::describe<Devices>() {
  static const auto record = json::Record<Devices>("Devices").required("devices", &Devices::devices);
  return record;
}

template <>
const json::Record<Version>& json::describe<Version>() {
  static const auto record =
      json::Record<Version>("Version").required("body", &Version::body).required("at", &Version::at);
  return record;
}
