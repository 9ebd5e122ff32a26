// The strict JSON reader that the file readers share: a repeated key is
// refused with the place of its object, and of a document only the paths
// asked for are kept, the rest read and dropped.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "strict_json.hpp"

namespace psr::app {
namespace {

using nlohmann::json;

const JsonFault* FaultOf(const std::variant<json, JsonFault>& read) { return std::get_if<JsonFault>(&read); }

TEST(StrictJson, ARepeatedKeyIsRefusedWithThePlaceOfItsObject) {
  const auto read = ReadStrictJson(R"({"a": [0, {"b": {"c": 1, "c": 2}}]})");
  ASSERT_NE(FaultOf(read), nullptr);
  EXPECT_EQ(FaultOf(read)->kind, JsonFault::Kind::RepeatedKey);
  EXPECT_EQ(FaultOf(read)->key, "c");
  EXPECT_EQ(FaultOf(read)->place, (JsonPlace{std::string("a"), std::size_t{1}, std::string("b")}));
}

TEST(StrictJson, TextThatIsNoJsonGivesTheParsersMessage) {
  for (const char* text : {"", "{", "{\"a\": 1e999}", "[1,]"}) {
    const auto read = ReadStrictJson(text);
    ASSERT_NE(FaultOf(read), nullptr) << text;
    EXPECT_EQ(FaultOf(read)->kind, JsonFault::Kind::Syntax) << text;
    EXPECT_NE(FaultOf(read)->syntax, "") << text;
  }
}

TEST(StrictJson, OnlyTheKeptPathsAreKept) {
  const std::vector<std::string> kept = {"m.core.shape", "m.coil", "inputs.topology"};
  const auto read = ReadStrictJson(
      R"({"m": {"core": {"shape": {"name": "E", "d": [1, 2]}, "gap": 1}, "coil": [{"n": 3}], "x": {"y": 1}},)"
      R"( "inputs": [{"topology": "t"}], "outputs": {"big": [1, 2, 3]}, "other": 5})",
      {&kept});
  ASSERT_EQ(FaultOf(read), nullptr);
  // The array on the way keeps none of its elements; the rest off the paths is gone.
  EXPECT_EQ(std::get<json>(read),
            json::parse(R"({"m": {"core": {"shape": {"name": "E", "d": [1, 2]}}, "coil": [{"n": 3}]}, "inputs": []})"));
}

TEST(StrictJson, ARepeatedKeyCountsOnlyWhereTheValueIsKept) {
  const std::vector<std::string> kept = {"m.coil"};
  EXPECT_EQ(FaultOf(ReadStrictJson(R"({"outputs": {"a": 1, "a": 2}, "m": {"coil": 1}})", {&kept})), nullptr);
  const auto on_the_way = ReadStrictJson(R"({"m": {"coil": 1}, "m": {"coil": 2}})", {&kept});
  ASSERT_NE(FaultOf(on_the_way), nullptr);
  EXPECT_EQ(FaultOf(on_the_way)->key, "m");
  EXPECT_TRUE(FaultOf(on_the_way)->place.empty());
  const auto inside = ReadStrictJson(R"({"m": {"coil": [{"w": 1, "w": 2}]}})", {&kept});
  ASSERT_NE(FaultOf(inside), nullptr);
  EXPECT_EQ(FaultOf(inside)->place, (JsonPlace{std::string("m"), std::string("coil"), std::size_t{0}}));
}

// The values kept are counted, those dropped are not: a document of any
// length off the paths reads, and one that holds too much on them is
// refused at the container it was filling.
TEST(StrictJson, TheValuesKeptAreBounded) {
  const std::vector<std::string> kept = {"m.coil"};
  std::string many = "[0";
  for (int k = 0; k < 1000; ++k) many += ",0";
  many += "]";
  EXPECT_EQ(FaultOf(ReadStrictJson(R"({"outputs": )" + many + R"(, "m": {"coil": 1}})", {&kept, 10})), nullptr);
  const auto read = ReadStrictJson(R"({"m": {"coil": {"x": )" + many + "}}}", {&kept, 10});
  ASSERT_NE(FaultOf(read), nullptr);
  EXPECT_EQ(FaultOf(read)->kind, JsonFault::Kind::TooManyValues);
  EXPECT_EQ(FaultOf(read)->place, (JsonPlace{std::string("m"), std::string("coil"), std::string("x")}));
}

TEST(StrictJson, NestingIsCountedOutsideStrings) {
  EXPECT_EQ(JsonNesting(R"({"a": [[1]], "b": "[[[[{{"})"), 3);
  EXPECT_EQ(JsonNesting(R"("\"[")"), 0);
  EXPECT_EQ(JsonNesting(std::string(1000, '[')), 1000);
}

}  // namespace
}  // namespace psr::app
