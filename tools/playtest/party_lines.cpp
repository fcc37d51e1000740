// The script lines for co-op. Peers keep in step through files in the working folder, which they share.

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/items/container.h"
#include "playtest/playtest.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// In seconds; the limit for a meeting, and for an agreement that names none.
constexpr float kLongestWait = 100;

/// Leaves this peer's note for the meeting, and reads everybody's.
std::vector<std::string> SwapNotes(const std::string& meeting, const std::string& note) {
    const std::filesystem::path folder = meeting + ".meeting";
    // The process id names the note, so each peer has one file and replaces it at every call.
    const std::string own = ToText(getpid());
    create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the draft is complete
    // before the rename. The rename puts it in place in one step, and no peer reads half a note.
    // Drafts lie outside the folder, where the loop below does not see them.
    std::ofstream(own + ".draft") << note;
    std::filesystem::rename(own + ".draft", folder / own);

    std::vector<std::string> notes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        notes.push_back((std::ostringstream() << std::ifstream(entry.path()).rdbuf()).str());
    }
    return notes;
}

// Empty until a floor has been built.
std::string FloorCells() {
    const Ref<Generation> builder = GenerationManager::Instance ? GenerationManager::Instance->GEN : nullptr;
    std::string cells;
    if (!builder || !builder->floor) return cells;
    for (const Cell& cell : builder->floor->Cells()) {
        if (builder->floor->IsFloor(cell)) cells += fmt::format("{},{} ", cell.x, cell.y);
    }
    return cells;
}

/// What all peers must see alike, a line for each thing.
std::string SharedState() {
    // The set sorts the lines, so the order in which each peer finds its objects does not matter.
    std::set<std::string> things;
    for (const Ref<NetworkView>& view : Scene::FindAll<NetworkView>()) {
        if (!view->IsShared()) continue;
        const std::string name = fmt::format("{} {}", view->Id(), view->object->TemplateKey());
        const Ref<Creature> creature = view->Get<Creature>();
        // For heroes only being up or knocked out is compared, not their HP. Dead creatures and
        // bosses get no HP line from the branch below.
        if (creature && creature->AsHero()) {
            things.insert(name + (creature->alive ? "" : " knocked out"));
        } else if (creature && creature->alive && creature->object->Tag() != "Boss") {
            // HP is rounded to a tenth, so peers at 10.01 and 10.04 both write 10.0 and agree.
            things.insert(fmt::format("{} HP {:.1f} of {:.1f}", name, creature->HP, creature->HP_max()));
        } else if (const Ref<Container> container = view->Get<Container>()) {
            things.insert(fmt::format("{} HP {}", name, container->hp));
        }
    }
    // The cells go in as one hash, so a different floor shows up as a single disputed line. Their
    // order counts as well.
    return fmt::format("{} at depth {}, cells {:x}\n{}\n", Scene::Name(), PrefStore::GetInt(pref::kCurDeep),
                       std::hash<std::string>()(FloorCells()), Join({things.begin(), things.end()}, "\n"));
}

void Meet(Playtest& game, const LineWords& arguments) {
    // The notes are empty, since only their number matters. They stay in the folder afterwards, so
    // a second meeting of the same name there would find them and could end at once.
    game.WaitUntil([&] { return Count(SwapNotes(arguments[0], "")) >= arguments.WholeNumber(1); },
                   "the others", kLongestWait);
}

/// The lines that some note has and another lacks.
std::string Disputed(const std::vector<std::string>& notes) {
    std::map<std::string, int> votes;
    for (const std::string& note : notes) {
        for (const std::string& line : Split(note, '\n')) ++votes[line];
    }
    std::string disputed;
    for (const auto& [line, count] : votes) {
        // With three notes, a line found in two of them is listed as "seen by 2".
        if (count < Count(notes)) disputed += fmt::format("\n  {} (seen by {})", line, count);
    }
    return disputed;
}

void Agree(Playtest& game, const LineWords& arguments) {
    // Whoever sees the agreement first says so, since it plays on and the state changes again.
    const std::filesystem::path seal = arguments[0] + ".agreed";
    // Kept outside the lambda so that the error below can show what was disputed at the last
    // check.
    std::vector<std::string> notes;
    const auto agreed = [&] {
        notes = SwapNotes(arguments[0], SharedState());
        // The number of notes must be exact: too few could agree merely because a peer has not
        // written yet. All notes are alike by then, so any of them can go into the seal.
        if (Count(notes) == arguments.WholeNumber(1) && Disputed(notes).empty())
            std::ofstream(seal) << notes[0];
        // The seal decides, not this peer's own comparison, so a peer that checks late still
        // passes.
        return exists(seal);
    };
    try {
        game.WaitUntil(agreed, "agreement", arguments.NumberOr(2, kLongestWait));
    } catch (const PlayError& error) {
        // If peers were missing but the notes present agree, nothing is added to the message.
        throw PlayError(error.what() + Disputed(notes));
    }
}

void WaitForHeroes(Playtest& game, const LineWords& arguments) {
    const auto present = [&] {
        // The order matters: the game manager is used only once there is a local hero. The number
        // of characters must match exactly.
        return GameManager::LocalHero() && GameManager::Instance->startSucc &&
               Count(Scene::FindAll<Character>()) == arguments.WholeNumber(0);
    };
    game.WaitUntil(present, "that many heroes");
}

void WaitForPlayers(Playtest& game, const LineWords& arguments) {
    game.WaitUntil([&] { return Network::PlayerCount() == arguments.WholeNumber(0); }, "that many players");
}

const bool kAdded = AddScriptLines({
    {"meet NAME PEERS", Meet},
    {"agree NAME PEERS [SECONDS]", Agree},
    {"wait players N", WaitForPlayers},
    {"wait heroes N", WaitForHeroes},
});

}  // namespace
}  // namespace gm
