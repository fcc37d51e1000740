/*
 * Keeps the declarations of who may call which remote method and make which templates, and answers
 * the network layer's questions against them. The tables fill through the `Declare` functions and
 * are then looked up by key, so whatever was not declared is refused. Nothing here locks the
 * tables.
 */
#include "services/multiplayer/remote_rules.h"

#include <map>
#include <set>
#include <string>

#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Being local to the function, the table is built on first use, so declarations made during static
// initialization find it ready whatever the order of the source files.
std::map<std::string, RemoteRule, std::less<>>& Rules() {
    static std::map<std::string, RemoteRule, std::less<>> rules;
    return rules;
}

using Folders = std::set<std::string, std::less<>>;

Folders& SharedTemplates() {
    static Folders folders;
    return folders;
}

Folders& HostsTemplates() {
    static Folders folders;
    return folders;
}

// Only the part before the first slash counts as the folder: "a/b/c" matches a declared "a/b/c" or
// "a", but not "a/b".
bool IsIn(const Folders& folders, std::string_view key) {
    if (folders.contains(key)) return true;
    const size_t folderEnd = key.find('/');
    return folderEnd != std::string_view::npos && folders.contains(key.substr(0, folderEnd));
}

std::string KeyOf(std::string_view className, std::string_view method) {
    return std::string(className) + "." + std::string(method);
}

RemoteRules::MemberCreateRule& MemberCreates() {
    static RemoteRules::MemberCreateRule rule = nullptr;
    return rule;
}

bool IsRightSender(RemoteSender rule, const Component& target, int sender) {
    switch (rule) {
        case RemoteSender::owner: {
            // Without a view there is no owner to compare, so the call is refused.
            const Ref<NetworkView> view = target.object->Get<NetworkView>();
            return view && view->Owner() == sender;
        }
        case RemoteSender::host: return sender == Network::HostPlayer();
        case RemoteSender::anyMember: return true;
    }
    return false;
}

}  // namespace

namespace RemoteRules {

bool Declare(std::string_view className, std::string_view method, RemoteRule rule) {
    // `emplace` leaves an existing entry as it was: the first declaration stands.
    return Rules().emplace(KeyOf(className, method), rule).second;
}

const RemoteRule* Find(const ComponentClass& type, std::string_view method) {
    // Goes from the derived class towards the base, so a subclass's own rule hides the one it
    // would inherit.
    for (const ComponentClass* level = &type; level != nullptr; level = level->base) {
        const auto found = Rules().find(KeyOf(level->name, method));
        if (found != Rules().end()) return &found->second;
    }
    return nullptr;
}

bool Allows(const Component& target, int sender, std::string_view method, Arguments arguments) {
    const RemoteRule* rule = Find(target.Class(), method);
    // The order matters: `believable` runs only for a sender that has already passed.
    return rule != nullptr && IsRightSender(rule->sender, target, sender) &&
           (rule->believable == nullptr || rule->believable(target, sender, arguments));
}

bool JudgesByThePicture(const Component& target, std::string_view method) {
    const RemoteRule* rule = Find(target.Class(), method);
    // An owner's or host's rule gives false here even when it has a `believable` check.
    return rule != nullptr && rule->sender == RemoteSender::anyMember && rule->believable != nullptr;
}

void DeclareSharedTemplates(std::string_view folderOrKey) {
    SharedTemplates().emplace(folderOrKey);
}

bool IsSharedTemplate(std::string_view key) {
    return IsIn(SharedTemplates(), key);
}

void DeclareHostsTemplates(std::string_view folderOrKey) {
    HostsTemplates().emplace(folderOrKey);
}

bool IsHostsTemplate(std::string_view key) {
    return IsIn(HostsTemplates(), key);
}

void DeclareMemberCreates(MemberCreateRule rule) {
    MemberCreates() = rule;
}

CreateRefusal RefusedMemberCreate(const SceneObject& original, int member, Vec2 position) {
    // The refusal used without a declared rule leaves `byThePicture` false.
    return MemberCreates() ? MemberCreates()(original, member, position)
                           : CreateRefusal{"nothing is a member's to make"};
}

}  // namespace RemoteRules
}  // namespace gm
