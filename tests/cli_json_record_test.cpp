// The description of a --json record: the JSON it writes and the help it
// gives come from the same fields, in the same order.
#include "cli/json_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct Item {
  int number = 0;
  std::string name;
};

struct Sample {
  int count = 0;
  std::string label;
  std::optional<int> extra;  // nothing: the "extra" key is left out
  std::vector<Item> items;

  const Sample* Extra() const { return extra ? this : nullptr; }
};

using ItemRecord = fleetcli::JsonRecord<Item>;
using SampleRecord = fleetcli::JsonRecord<Sample>;

const ItemRecord kItem({
    ItemRecord::Value("number", &Item::number),
    ItemRecord::Value("name", &Item::name, "may be empty"),
});

const SampleRecord kExtra({
    SampleRecord::Value("value", [](const Sample& s) { return *s.extra; }),
});

const SampleRecord kSample({
    SampleRecord::Value("label", &Sample::label),
    SampleRecord::Value("count", &Sample::count, "in the unit"),
    SampleRecord::Object("extra", kExtra, &Sample::Extra, "when given"),
    SampleRecord::Array("items", kItem, &Sample::items),
    SampleRecord::Shaped("names", " [text]",
                         [](const Sample& s) {
                           Json names = Json::array();
                           for (const Item& item : s.items) names.push_back(item.name);
                           return names;
                         }),
});

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(JsonRecord, WritesEveryFieldInItsOrderAndLeavesOutWhatIsAbsent) {
  const Sample full{3, "zone", 7, {{1, "pilot"}, {2, ""}}};
  const Json json = kSample.Json(full);
  EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"label", "count", "extra", "items", "names"}));
  EXPECT_EQ(json["count"], 3);
  EXPECT_EQ(json["label"], "zone");
  EXPECT_EQ(json["extra"]["value"], 7);
  ASSERT_EQ(json["items"].size(), 2u);
  EXPECT_EQ(KeysOf(json["items"][0]), (std::vector<std::string>{"number", "name"}));
  EXPECT_EQ(json["items"][1]["number"], 2);
  EXPECT_EQ(json["names"], Json::array({"pilot", ""}));

  const Sample bare{0, "", std::nullopt, {}};
  const Json without = kSample.Json(bare);
  EXPECT_EQ(KeysOf(without), (std::vector<std::string>{"label", "count", "items", "names"}));
  EXPECT_TRUE(without["items"].is_array() && without["items"].empty());
}

TEST(JsonRecord, WriteIntoAddsAfterTheKeysAlreadyThere) {
  Json out = {{"first", true}};
  kItem.WriteInto(out, Item{4, "x"});
  EXPECT_EQ(KeysOf(out), (std::vector<std::string>{"first", "number", "name"}));
}

TEST(JsonRecord, HelpListsTheSameKeysInTheSameOrderWithShapesAndNotes) {
  EXPECT_EQ(kItem.Help(), "{number, name (may be empty)}");
  EXPECT_EQ(kSample.Keys(),
            "label, count (in the unit), extra {value} (when given), items [{number, name (may be empty)}], "
            "names [text]");
}

// Every word of TEXT in order, whatever the blanks and line breaks.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(WrapHelp, KeepsEveryWordAndFillsEachLineAsFarAsTheWidthAllows) {
  const std::string prose =
      "--json prints one object, its keys in this order: aircraft, aircraftType, caption, "
      "spec {maxBusinessPax, maxEconomyPax}, unit (\"kg\" or \"lb\"), a-very-long-word-"
      "that-is-wider-than-the-narrowest-width-of-the-cases-below, end.";
  struct Case {
    std::size_t width;
    std::string indent;
  } const cases[] = {{104, ""}, {104, "  "}, {40, ""}, {40, "    "}, {12, "  "}, {1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", indent \"" + c.indent + "\"");
    const std::string wrapped = fleetcli::WrapHelp(prose, c.width, c.indent);
    EXPECT_EQ(Words(wrapped), Words(prose));
    const std::vector<std::string> lines = Lines(wrapped);
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_NE(line.back(), ' ') << line;
      if (i > 0) {
        EXPECT_EQ(line.compare(0, c.indent.size(), c.indent), 0) << line;
      }
      const std::vector<std::string> words = Words(line);
      ASSERT_FALSE(words.empty());
      if (words.size() > 1) {
        EXPECT_LE(line.size(), c.width) << line;
      }
      // Greedy: the next line's first word would not have fitted here.
      if (i + 1 < lines.size()) {
        EXPECT_GT(line.size() + 1 + Words(lines[i + 1]).front().size(), c.width) << line;
      }
    }
  }
  EXPECT_EQ(fleetcli::WrapHelp("", 10, "  "), "");
}

}  // namespace
