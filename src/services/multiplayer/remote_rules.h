#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace gm {

/// Who may send a remote call: the one that could have done what it tells.
enum class RemoteSender {
    /// The owner of the object's view; for a hero, its own player.
    owner,
    host,
    /// Any player in the room, such as the one whose hero touched or hit the object.
    anyMember,
};

struct RemoteRule {
    RemoteSender sender = RemoteSender::owner;
    /// What the call claims, checked against the object here; null when the sender is check enough.
    bool (*believable)(const Component& target, int sender, Arguments arguments) = nullptr;
};

/// Each remote method declares its rule here; the network layer drops, and counts, a call that its rule
/// refuses, and a call of a method that declares none.
namespace RemoteRules {

/// By the names of the class that lists the method and of the method. False when it was declared already.
bool Declare(std::string_view className, std::string_view method, RemoteRule rule);
/// That of the most derived class that declares one for the method; null for none.
const RemoteRule* Find(const ComponentClass& type, std::string_view method);
/// Whether a call of the method from that player may run on the component.
bool Allows(const Component& target, int sender, std::string_view method, Arguments arguments);
/// Whether the method's rule weighs what the call claims against this peer's picture of the room, such as
/// where the sender's creatures are, which lags behind the sender.
bool JudgesByThePicture(const Component& target, std::string_view method);

/// The game's objects that a peer may make on every other: the templates in that folder, or that one
/// template. Anything else, such as a second floor with its own game manager, is no peer's to make.
void DeclareSharedTemplates(std::string_view folderOrKey);
bool IsSharedTemplate(std::string_view key);
/// What the host lays out on a floor for every peer to run by itself, such as traps, which have no view:
/// only the host may make these.
void DeclareHostsTemplates(std::string_view folderOrKey);
bool IsHostsTemplate(std::string_view key);

/// Why a member (a player that is not the host) may not make that object there; none when its own play makes
/// such a thing in such a place. The game declares the one rule; without it a member makes nothing.
struct CreateRefusal {
    const char* why = nullptr;
    /// It weighs where this peer last saw the member's creatures, which the member's next state may move.
    bool byThePicture = false;
};
using MemberCreateRule = CreateRefusal (*)(const SceneObject& original, int member, Vec2 position);
void DeclareMemberCreates(MemberCreateRule rule);
CreateRefusal RefusedMemberCreate(const SceneObject& original, int member, Vec2 position);

}  // namespace RemoteRules
}  // namespace gm
