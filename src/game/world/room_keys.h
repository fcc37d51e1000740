#pragma once

/// The names of a co-op room's properties and of its players'. Other peers read them: never respell one.
namespace gm::room_key {

inline constexpr char kLocation[] = "C0";
inline constexpr char kHostGuildLvl[] = "hostGuildLvl";
inline constexpr char kHostCharLvl[] = "hostCharLvl";
inline constexpr char kHostClass[] = "hostClass";
inline constexpr char kMinJoinLvl[] = "minJoinLvl";
inline constexpr char kStartFloor[] = "startFloor";
/// Set as the run starts, to the host's own preference.
inline constexpr char kEndless[] = "Endless";

inline constexpr char kPlayerGuildLvl[] = "playerGuildLvl";
inline constexpr char kPlayerCharLvl[] = "playerCharLvl";
inline constexpr char kPlayerClass[] = "playerClass";

}  // namespace gm::room_key
