#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // square of the length needs minutes for it. An eighth of it is the yardstick: eight times the length may
    // take about eight times as long, not sixty-four. Each length is read several times in turn and its
    // quickest read counts, so that another process taking the machine for a while cannot decide the test.
    const Loot loot{{"objects/urn", {12.5f, 7, 0}}, Rarity::rare, 3, {true}, {1.5f}};
    constexpr int kLargest = 100'000;
    constexpr int kShare = 8;
    const std::string largest = ListToJson(std::vector<Loot>(kLargest, loot));
    const std::string share = ListToJson(std::vector<Loot>(kLargest / kShare, loot));
    EXPECT_GT(largest.size(), 7u << 20);
    const auto secondsToRead = [](const std::string& text, int count) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ListFromJson<Loot>(text).value().size(), std::size_t(count));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double quickestShare = 1e9, quickestLargest = 1e9;
    for (int round = 0; round < 3; ++round) {
        quickestShare = std::min(quickestShare, secondsToRead(share, kLargest / kShare));
        quickestLargest = std::min(quickestLargest, secondsToRead(largest, kLargest));
    }
    EXPECT_LT(quickestLargest, 3 * kShare * quickestShare + 0.05)
        << quickestLargest << " s for all, " << quickestShare << " s for an eighth";
}

}  // namespace
}  // namespace gm
