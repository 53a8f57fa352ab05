/*
 * Parses "key=value" texts with SettingValue::Parse and checks that WriteTo passes the value to
 * the setter for its type.
 */
#include "engine/data/SettingValue.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

// Keeps each value in a variant, so the alternative held shows which setter was called.
struct FakeStore {
    std::map<std::string, std::variant<int, float, std::string>> values;
    void SetInt(const std::string& k, int v) { values[k] = v; }
    void SetFloat(const std::string& k, float v) { values[k] = v; }
    void SetString(const std::string& k, std::string v) { values[k] = std::move(v); }
};

TEST(SimPref, ValuesAreIntsThenFloatsThenStrings) {
    using Value = std::variant<int, float, std::string>;
    // 3000000000 is above the largest int, 2147483647, so it becomes a float. "eq=a=b" splits at
    // the first equals sign. "nan" and "+3" stay strings.
    const std::pair<const char*, Value> cases[] = {
        {"difficulty=3", 3},
        {"offset=-2", -2},
        {"volume=0.5", 0.5f},
        {"big=3000000000", 3e9f},
        {"tiny=1e-3", 1e-3f},
        {"name=Zarbo", std::string("Zarbo")},
        {"empty=", std::string()},
        {"odd=nan", std::string("nan")},
        {"eq=a=b", std::string("a=b")},
        {"plus=+3", std::string("+3")},
    };
    for (const auto& [text, value] : cases) {
        auto parsed = SettingValue::Parse(text);
        ASSERT_TRUE(parsed) << text;
        // Variants are equal only if they hold the same type, so 3 would not match 3.0f.
        EXPECT_EQ(parsed->value, value) << text;
        FakeStore store;
        parsed->WriteTo(store);
        EXPECT_EQ(store.values.at(parsed->key), value) << text;
    }
    EXPECT_FALSE(SettingValue::Parse("=3"));
    EXPECT_FALSE(SettingValue::Parse("difficulty"));
}

} // namespace
} // namespace engine
