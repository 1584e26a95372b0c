// One description per record of a --json output: each field's key, how its
// value is written and what --help says of it, in the order the JSON lists
// them. The JSON and the help text are both made from it, so a field can not
// be printed without being described, nor described in another place or
// order than it is printed.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fleetcli {

template <class From>
class JsonRecord {
 public:
  struct Field {
    std::string key;
    // What --help shows right after the key: " {...}" for an object, " [...]"
    // for an array, "" for a plain value.
    std::string shape;
    // Said in parentheses after the shape; "" for nothing.
    std::string note;
    // The value read from the record; nothing leaves the key out.
    std::function<std::optional<nlohmann::ordered_json>(const From&)> write;
  };

  JsonRecord(std::vector<Field> fields) : fields_(std::move(fields)) {}

  // A plain value: GET (a function or a member of the record) gives
  // anything an ordered_json is made from.
  template <class Get>
  static Field Value(std::string key, Get get, std::string note = {}) {
    return {std::move(key), {}, std::move(note), [get](const From& from) -> std::optional<nlohmann::ordered_json> {
              return nlohmann::ordered_json(std::invoke(get, from));
            }};
  }

  // A value whose help shows SHAPE after the key (such as " [text]").
  template <class Get>
  static Field Shaped(std::string key, std::string shape, Get get, std::string note = {}) {
    Field field = Value(std::move(key), std::move(get), std::move(note));
    field.shape = std::move(shape);
    return field;
  }

  // A nested object written by SUB from SELECT (a function or a member of
  // the record), which gives its source or a pointer to it; a null pointer
  // leaves the key out.
  template <class Sub, class Select>
  static Field Object(std::string key, const JsonRecord<Sub>& sub, Select select, std::string note = {}) {
    return {std::move(key), " " + sub.Help(), std::move(note),
            [sub, select](const From& from) -> std::optional<nlohmann::ordered_json> {
              const Sub* source = AddressOf(std::invoke(select, from));
              if (source == nullptr) return std::nullopt;
              return sub.Json(*source);
            }};
  }

  // An array of objects, one written by ITEM for each element that ITEMS (a
  // function or a member of the record) gives.
  template <class Item, class Items>
  static Field Array(std::string key, const JsonRecord<Item>& item, Items items, std::string note = {}) {
    return {std::move(key), " [" + item.Help() + "]", std::move(note),
            [item, items](const From& from) -> std::optional<nlohmann::ordered_json> {
              nlohmann::ordered_json out = nlohmann::ordered_json::array();
              for (const Item& element : std::invoke(items, from)) out.push_back(item.Json(element));
              return out;
            }};
  }

  // Adds the fields of FROM to OUT, in the order of the description.
  void WriteInto(nlohmann::ordered_json& out, const From& from) const {
    for (const Field& field : fields_) {
      if (std::optional<nlohmann::ordered_json> value = field.write(from)) out[field.key] = std::move(*value);
    }
  }

  nlohmann::ordered_json Json(const From& from) const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    WriteInto(out, from);
    return out;
  }

  // The fields as --help lists them: "key shape (note)", separated by ", ".
  std::string Keys() const {
    std::string out;
    for (const Field& field : fields_) {
      if (!out.empty()) out += ", ";
      out += field.key + field.shape;
      if (!field.note.empty()) out += " (" + field.note + ")";
    }
    return out;
  }

  // The record as a nested object is listed: "{" Keys() "}".
  std::string Help() const { return "{" + Keys() + "}"; }

 private:
  template <class Sub>
  static const Sub* AddressOf(const Sub& source) {
    return &source;
  }
  template <class Sub>
  static const Sub* AddressOf(const Sub* source) {
    return source;
  }

  std::vector<Field> fields_;
};

// The width of the help paragraphs made from a description, that of the
// hand-written paragraphs around them.
inline constexpr std::size_t kHelpWidth = 104;

// TEXT broken into lines of at most WIDTH characters at its blanks (a word
// longer than that stands on a line of its own), every line after the first
// begun with INDENT; no line ends in a blank.
inline std::string WrapHelp(std::string_view text, std::size_t width, std::string_view indent = {}) {
  std::string out;
  std::size_t lineLength = 0;
  bool lineHasWord = false;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (word.empty()) continue;
    if (lineHasWord && lineLength + 1 + word.size() > width) {
      out += '\n';
      out += indent;
      lineLength = indent.size();
    } else if (lineHasWord) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    lineHasWord = true;
  }
  return out;
}

}  // namespace fleetcli
