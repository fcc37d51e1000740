/*
 * Compares the lair's digging with a plain second account of the same rules. Both start from one
 * random seed, so the maps match cell by cell only if each draw is made under the same condition
 * and in the same order. LairByTheRules therefore must not gain, lose or reorder a draw, even one
 * whose result is unused. The test stops the running cycle, lets the real lair dig one, then seeds
 * again and replays it.
 */
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using c::TileTypes;
using LairTest = EngineTest;

/// The lair's rules written out plainly, to replay a cycle from the same seed: every draw, in its order.
struct LairByTheRules {
    // Filled by position in the test below, so the order of these fields matters. floor is built
    // from W and H and has to stay after them.
    int W, H, m, mw, mh, miners, length, size;
    Floor floor{W, H};
    // Returns the number of dug cells, or -1 when the area is refused. Cells outside the margin m
    // cost one draw each, made before the edge is tested, and the first refusal ends the count and
    // with it the draws. With ignoreNull such cells are skipped without a draw, so the result is
    // never -1.
    int Count(Cell low, int w, int h, bool ignoreNull) {
        int n = 0;
        for (int x = low.x; x < low.x + w; ++x)
            for (int y = low.y; y < low.y + h; ++y) {
                const bool inner = m < x && x < W - m && m < y && y < H - m;
                const bool dug = floor.map.Get({x, y}) == TileTypes::floor;
                if (inner) {
                    n += dug;
                    continue;
                }
                if (ignoreNull) continue;
                const float v = Random::Value();
                if (x < 3 || y < 3 || x >= W - 3 || y >= H - 3 || v < 0.6f) return -1;
                n += dug;
            }
        return n;
    }
    void Mine(Cell a, Cell b) {
        Cell A = a;
        while (A != b) {
            auto jit = [](int c) {
                // At coordinate 0 the short circuit skips both draws. Elsewhere the second is made
                // only if the first fails, so -1 comes up in 30 percent of cases and 1 in 21.
                if (c != 0 && Random::Value() < 0.3f) return -1;
                if (c != 0 && Random::Value() < 0.3f) return 1;
                return 0;
            };
            int jx = jit(A.x);
            int jy = jit(A.y);
            if (!(m < A.x + jx && A.x + jx < mw)) jx = 0;
            if (!(m < A.y + jy && A.y + jy < mh)) jy = 0;
            floor.FillArea({{A.x + jx, A.y + jy}, {1 + jx + (A.x != 0), 1 + jy + (A.y != 0)}},
                           TileTypes::floor);
            // The jitter shifts the target too: with A.x and b.x both 10 and jx 1, the walk moves
            // on to 11. It ends only when both coordinates match after the same step.
            A.x += std::clamp(b.x + jx - A.x, -1, 1);
            A.y += std::clamp(b.y + jy - A.y, -1, 1);
        }
    }
    void Run() {
        Random::Int(4 * m, mw);  // the start that is only logged
        Random::Int(4 * m, mh);
        floor.ClearMap();
        std::vector<Vec2> trails;
        Cell st{Random::Int(4 * m, mw), 0};
        st.y = Random::Int(4 * m, mh);
        for (int k = 0; k < miners; ++k) {
            Cell cur = st, dir{0, 0};
            Vec2 last;
            for (int step = 0; step < length;) {
                floor.FillArea({cur, {size, size}}, TileTypes::floor);
                const Cell rem = cur;
                // Taken before the move, so a trail ends at the last place dug, not at the cell
                // chosen after it.
                last = Vec2(cur) + Vec2(size * 0.25f);
                bool stop = false;
                for (int i = 1;; ++i) {
                    Cell c = rem;
                    const bool has = dir != Cell{0, 0};
                    if (has && Random::Value() < 0.7f)
                        c.x += dir.x * size / 2;
                    else
                        c.x += Random::Int(-1, 2) * size / 2;
                    if (has && Random::Value() < 0.7f) c.y += dir.y * size / 2;
                    // Unlike x, y gets the random shift in either case, on top of any step along
                    // dir.
                    c.y += Random::Int(-1, 2) * size / 2;
                    const int cnt = Count(c, size, size, false);
                    // The draw is made only if neither earlier case applies. From step 8 on, an
                    // area with 5 dug cells is tried again unless the 3 percent draw turns it into
                    // 0.
                    const int h = cnt == -1                ? -1
                                  : (cnt >= 1 && step < 8) ? 0
                                                           : (Random::Value() < 0.03f ? 0 : cnt);
                    // Tested after the draws of the fifteenth try, which therefore still count in
                    // the sequence.
                    if (i > 14) {
                        cur = rem;
                        stop = true;
                        break;
                    }
                    if (h == -1 || h >= 3) continue;
                    cur = c;
                    break;
                }
                if (stop) break;
                if (step == 0) {
                    int best = 999;
                    dir = {1, 0};
                    for (int j = -1; j <= 1; ++j)
                        for (int q = -1; q <= 1; ++q) {
                            if (j == 0 && q == 0) continue;
                            const int cnt = Count({cur.x + 6 * j - 6, cur.y + 6 * q - 6}, 10, 10, true);
                            // An area has at most 100 cells, so the first direction always beats
                            // 999; on a tie the earlier one stays.
                            if (cnt < best) {
                                best = cnt;
                                dir = {j, q};
                            }
                        }
                }
                ++step;
            }
            trails.push_back(last);
        }
        const size_t n = trails.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                if (i == j) continue;
                const Vec2 A = trails[i], B = trails[j];
                const float dx = std::abs(std::abs(A.x) - std::abs(B.x)),
                            dy = std::abs(std::abs(A.y) - std::abs(B.y));
                // Each pair comes up in both orders and so has two chances. A draw is made only
                // when the ends are close on one axis and far on the other: 5 and 30 draw, 30 and
                // 30 do not.
                if (((dx < 20 && dy > 20) || (dx > 20 && dy < 20)) && Random::Value() < 0.08f)
                    Mine({int(A.x), int(A.y)}, {int(B.x), int(B.y)});
            }
        floor.NormalizeMap();
    }
};

TEST_F(LairTest, ACycleDrawsAndDigsByTheRules) {
    engine->LoadScene("_lair");
    Frames(2);
    auto& lair = *Scene::Find<GenerateLair>();
    const GenerationManager& man = *GenerationManager::Instance;
    for (std::uint64_t seed : {3u, 17u, 12345u, 777u}) {
        lair.StopAllRoutines();
        // Without this, walls left from the previous cycle would end the wait below at once.
        lair.floor->ClearMap();
        Random::Seed(seed);
        lair.Generate();
        ASSERT_TRUE(PlayUntil([&] { return lair.floor->Count(lair.floor->Cells(), TileTypes::wall) > 0; }));
        Random::Seed(seed);
        LairByTheRules ref{lair.sizeX,
                           lair.sizeY,
                           man.offset,
                           man.Size().x,
                           man.Size().y,
                           lair.countOfMiners,
                           lair.defaultMineLength,
                           lair.defaultMineSize};
        ref.Run();
        int bad = 0;
        for (const Cell c : ref.floor.Cells()) bad += ref.floor.map.Get(c) != lair.floor->map.Get(c);
        EXPECT_EQ(bad, 0) << seed;
    }
    EXPECT_TRUE(Logged("Default Position : ") && Logged("POSITION : "));
}

}  // namespace
}  // namespace gm
