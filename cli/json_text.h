// The one way every --json output of fleetcli is printed.
#pragma once

#include "common/text.h"

#include <nlohmann/json.hpp>

#include <string>

namespace fleetcli {

// DOCUMENT as indented JSON text. Names and values from the user's files and
// paths need not be UTF-8 (aircraft.cfg files are Windows-1252 in the wild):
// every key and string is converted with common::AsUtf8 first, so the output
// is always valid UTF-8 and printing never fails.
template <class Json>
Json Utf8Json(const Json& document) {
  if (document.is_string()) return Json(common::AsUtf8(document.template get_ref<const std::string&>()));
  if (document.is_array()) {
    Json out = Json::array();
    for (const Json& item : document) out.push_back(Utf8Json(item));
    return out;
  }
  if (document.is_object()) {
    Json out = Json::object();
    for (auto it = document.begin(); it != document.end(); ++it) out[common::AsUtf8(it.key())] = Utf8Json(it.value());
    return out;
  }
  return document;
}

template <class Json>
std::string JsonText(const Json& document) {
  return Utf8Json(document).dump(2);
}

}  // namespace fleetcli
