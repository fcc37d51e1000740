#pragma once

#include <string>
#include <vector>

#include "engine/core.h"

namespace gm {

class DialogueNode;

/// An integer preference and a value for it: a condition, or an assignment. Without a name it is neither.
struct SerializedVarialbe {
    std::string variable;
    int value = 0;
    FIELDS(variable, value)

    bool Holds() const;
    void Assign() const;
};

/// The full key of a node. It is looked up when followed, so that a conversation may lead back to its start.
struct DialogueLink {
    std::string key;

    void Read(const Node& node, ReadContext& context);
    /// Empty for no key.
    Asset<DialogueNode> Follow() const;
};

/// Something that the hero can say.
struct DialogueAnswerNode {
    std::string answerRU, answerEN;
    /// None ends the conversation.
    DialogueLink nextNode;
    /// A scene object, and the method of its components that choosing the answer calls.
    std::string targetObjectName, targetObjectEvent;
    /// When the answer is offered, and what choosing it sets.
    SerializedVarialbe condition, value;
    FIELDS(answerRU, answerEN, nextNode, targetObjectName, targetObjectEvent, condition, value)

    Ref<SceneObject> targetObject() const { return Scene::FindByName(targetObjectName); }
};

/// A line of an NPC. One without answers is never shown: it ends the conversation.
class DialogueNode : public Definition {
public:
    std::string dialogueRU, dialogueEN;
    std::vector<DialogueAnswerNode> answersList;
    /// Only carried along.
    SerializedVarialbe condition;
    FIELDS(dialogueRU, dialogueEN, answersList, condition)

    /// Reads the XML form from the application's "DialoguesData" folder; empty when the file is no node.
    static Asset<DialogueNode> Load(const std::string& path);
    /// Writes the XML form below the application's folder, to `path` plus the English line.
    static bool Save(const DialogueNode& node, const std::string& path);
};

}  // namespace gm
