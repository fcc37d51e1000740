/*
 * Checks the editor's map storage at two levels. The first two tests treat the file wrapper as raw
 * bytes: a text must serialize to exactly the expected bytes, and damaged bytes must yield no
 * text. The MapRecord tests work on the map inside, with real tiles taken from the editor's
 * tileset: drawing rules, the JSON form, and the single error type for unreadable records.
 */
#include "game/editor/map_file.h"

#include "engine/platform/json.h"
#include "game/editor/gravemire_map.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using namespace std::string_literals;
using ObjectSerializationExtension::Deserialize;
using ObjectSerializationExtension::SerializeToByteArray;

// The s suffix keeps the zero bytes; as a plain C string the literal would end at its first one.
const std::string kHead =
    "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00"s;

TEST(MapFile, MatchesBytesWrittenByHand) {
    std::string cyrillic;
    std::string cyrillicBytes;
    for (int i = 0; i < 100; ++i) {
        cyrillic += "Яр";
        cyrillicBytes += "\xD0\xAF\xD1\x80";
    }
    // The lengths count bytes, not letters, seven bits at a time with the lowest first. The
    // Cyrillic text is 100 * 4 = 400 bytes, so 0x90 0x03 reads as 16 + 3 * 128. "abc" is a
    // separate literal because its letters are hex digits and would be swallowed by the \x03
    // escape.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "\x03"s + "abc"},
        {std::string(127, 'x'), "\x7F" + std::string(127, 'x')},
        {cyrillic, "\x90\x03" + cyrillicBytes},
        {std::string(16384, 'x'), "\x80\x80\x01" + std::string(16384, 'x')},
    };
    for (const auto& [text, body] : cases) {
        EXPECT_EQ(SerializeToByteArray(text), kHead + body + "\x0B");
        EXPECT_EQ(Deserialize(kHead + body + "\x0B"), text);
    }
}

TEST(MapFile, RefusesEveryCutAndEveryChangeToTheWrapper) {
    const std::string bytes = SerializeToByteArray(std::string(200, 'x'));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Deserialize(bytes.substr(0, size))) << size;
    // The two places past the head are the length bytes of 200. Flipping bit 2 in them gives 202
    // or 456, which no longer fits the body.
    for (size_t place = 0; place < kHead.size() + 2; ++place) {
        std::string changed = bytes;
        changed[place] ^= 2;
        EXPECT_FALSE(Deserialize(changed)) << place;
    }
    EXPECT_FALSE(Deserialize(kHead + "\xFF\xFF\xFF\xFF\x7Fx\x0B"));
    // Six bytes spell the length 1, which matches the single x, so only the overlong spelling can
    // be the reason to refuse.
    EXPECT_FALSE(Deserialize(kHead + "\x81\x80\x80\x80\x80\x00x\x0B"s));
}

class MapRecord : public EngineTest {
protected:
    const TileTable tiles = Scene::Template("editor/tileset")->Get<GravemireTileset>()->SortTilesByIndex();
};

TEST_F(MapRecord, TileTableHasNoGapsAndFloorsFirst) {
    for (int i = 0; i < Count(tiles); ++i) EXPECT_EQ(tiles[i]->index, i);
    EXPECT_TRUE(std::ranges::is_partitioned(tiles, [](const auto& tile) { return !tile->IsWall(); }));
}

TEST_F(MapRecord, OnlyWallsGoOnTheBorderAndOnlyLowerFloorsStayUnderneath) {
    const InEditor_Tile &low = *tiles[2], &high = *tiles[6], &wall = *tiles.back();
    GravemireMap map(26, 32, low);
    EXPECT_EQ(Cell(map.SizeX(), map.SizeY()), Cell(38, 44));
    // The constructor adds 6 cells on each side, so x runs inside from 6 to 31, while 5 and 32 are
    // border.
    for (const int x : {5, 6, 31, 32}) {
        map.DrawOnMap(high, x, 10);
        EXPECT_EQ(map.At(x, 10), x == 6 || x == 31 ? &high : &low) << x;
    }
    EXPECT_EQ(map.MapUndertiles.size(), 2u);
    EXPECT_EQ(map.MapUndertiles.at({6, 10, 1}), &low);

    map.DrawOnMap(wall, 0, 0);
    EXPECT_EQ(map.At(0, 0), &wall);
    map.FillMap(8, 8, 1, 1, wall);
    // Emptied so that only the next two draws count: neither high over the wall nor low over high
    // may leave an entry.
    map.MapUndertiles.clear();
    map.DrawOnMap(high, 8, 8);
    map.DrawOnMap(low, 8, 8);
    EXPECT_TRUE(map.MapUndertiles.empty());
}

TEST_F(MapRecord, KeepsItsJsonForm) {
    const std::string rest =
        R"("mapWrapper":[{"indexes":[0,-1]},{"indexes":[16,15]}],"undertile_indexes":[2],)"
        R"("undertile_keys":[{"x":1,"y":1,"z":1}],"savingObjects":[],"SpawnPosition":[{"x":0.5,"y":1.0}],)"
        R"("SpawnRotation":[90.0]})";
    GravemireMap map = GravemireMap::Parse(R"({"MapTitle":"Яма","deeps":[9],)" + rest, tiles);
    // The outer list is y and the inner one x; an index of -1 is a cell with no tile.
    EXPECT_EQ(map.At(1, 0), nullptr);
    EXPECT_EQ(map.At(0, 1), tiles[16].Peek());
    EXPECT_EQ(map.deeps.size(), tiles.size());
    // Parse has padded the single entry to one per tile, so the list is emptied to give a short,
    // known output.
    map.deeps.clear();
    map.PrepareToSaveMap();
    EXPECT_EQ(ToJson(map), R"({"MapTitle":"Яма","deeps":[],)" + rest);
}

TEST_F(MapRecord, AnyFaultInTheRecordIsADamagedMap) {
    const std::string head = R"({"mapWrapper":[{"indexes":[0,0]},{"indexes":[0,0]}],"savingObjects":[)";
    // "arrow" names more than one template, and so no template at all.
    for (const char* object : {R"({"path":"arrow"})", R"({"path":"nothing_of_the_kind"})"}) {
        EXPECT_THROW(GravemireMap::Parse(head + object + "]}", tiles), MapError) << object;
    }
    EXPECT_THROW(GravemireMap::Parse(head + "]", tiles), MapError);
}

}  // namespace
}  // namespace gm
