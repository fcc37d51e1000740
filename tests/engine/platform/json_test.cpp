#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include <chrono>

namespace gm {
namespace {

enum class Rarity { common, rare };

struct Thing {
    std::string path;
    Vec3 position;
    FIELDS(path, position)
};

struct Loot : Thing {
    Rarity rarity = Rarity::common;
    int count = 1;
    std::vector<bool> marks;
    std::vector<float> values{7};
    FIELDS_AFTER(Thing, rarity, count, marks, values)
};

TEST(Json, WritesMembersInOrderAndReadsThemBack) {
    const std::string text = R"({"Items":[{"path":"меч \"1\"","position":{"x":0.1,"y":2.0,"z":0.0},)"
                             R"("rarity":1,"count":3,"marks":[true,false],"values":[]}]})";
    const Loot loot{{"меч \"1\"", {0.1f, 2, 0}}, Rarity::rare, 3, {true, false}, {}};
    EXPECT_EQ(ListToJson<Loot>({loot}), text);
    EXPECT_EQ(ListToJson(ListFromJson<Loot>(text).value()), text);
}

TEST(Json, IgnoresExtrasAndKeepsInitialValues) {
    const Loot loot = FromJson<Loot>(R"({"colour":[1],"rarity":1,"path":null})").value();
    EXPECT_EQ(loot.rarity, Rarity::rare);
    EXPECT_EQ(loot.count, 1);
    EXPECT_EQ(loot.values, std::vector<float>{7});
}

TEST(Json, RefusesDamagedRecords) {
    const std::string bottomless = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string text : {"", "[]", R"({"count":1)", R"({"count":"1"})", R"({"count":3000000000})",
                                   R"({"rarity":2})", R"({"values":[1e99]})", bottomless.c_str()}) {
        EXPECT_FALSE(FromJson<Loot>(text)) << text.substr(0, 30);
    }
}

TEST(Json, ReadsTheLargestAllowedFileInTimeThatGrowsWithItsLength) {
    // A map file may hold 8 MiB, most of it a list of placed things. A reader whose time grows with the
    // square of the length needs minutes for it; the game itself reads it in well under a second.
    const std::vector<Loot> many(100'000,
                                 Loot{{"objects/urn", {12.5f, 7, 0}}, Rarity::rare, 3, {true}, {1.5f}});
    const std::string text = ListToJson(many);
    ASSERT_GT(text.size(), 7u << 20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ListFromJson<Loot>(text).value().size(), many.size());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace gm
