/*
 * Conversation nodes are read and written here as XML, and the links and preference conditions
 * that tie them together are resolved. Save and Load mirror each other through pairs of helpers,
 * one for an answer and one for a variable. The element names have to agree in both halves,
 * because a misspelt one reads back as empty text or 0 without any error. Links hold only a key,
 * and the node behind it is fetched when Follow is called.
 */
#include "game/base/dialogue_node.h"

#include <pugixml.hpp>
#include <sstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr char kNodeElement[] = "DialogueNode";
constexpr char kAnswerElement[] = "DialogueAnswerNode";
constexpr int kLongestFileName = 100;

// An xml_node is a light handle, so passing it by value still writes into the caller's document.
void WriteText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text() = text.c_str();
}

void WriteVariable(pugi::xml_node parent, const char* name, const SerializedVarialbe& variable) {
    const pugi::xml_node element = parent.append_child(name);
    WriteText(element, "variable", variable.variable);
    WriteText(element, "value", ToText(variable.value));
}

// A missing element is no error: pugixml then yields an empty name and 0, and a variable without a
// name holds at any time and assigns nothing.
SerializedVarialbe ReadVariable(pugi::xml_node element) {
    return {element.child_value("variable"), element.child("value").text().as_int()};
}

void WriteAnswer(pugi::xml_node element, const DialogueAnswerNode& answer) {
    WriteText(element, "answerRU", answer.answerRU);
    WriteText(element, "answerEN", answer.answerEN);
    WriteText(element, "nextNode", answer.nextNode.key);
    WriteText(element, "targetObjectName", answer.targetObjectName);
    WriteText(element, "targetObjectEvent", answer.targetObjectEvent);
    WriteVariable(element, "condition", answer.condition);
    WriteVariable(element, "value", answer.value);
}

// The key of the next node is taken as it stands; the existence check in DialogueLink::Read does
// not run for nodes that come from XML.
DialogueAnswerNode ReadAnswer(pugi::xml_node element) {
    return {.answerRU = element.child_value("answerRU"),
            .answerEN = element.child_value("answerEN"),
            .nextNode = {element.child_value("nextNode")},
            .targetObjectName = element.child_value("targetObjectName"),
            .targetObjectEvent = element.child_value("targetObjectEvent"),
            .condition = ReadVariable(element.child("condition")),
            .value = ReadVariable(element.child("value"))};
}

}  // namespace

REGISTER_DEFINITION(DialogueNode, Definition)

bool SerializedVarialbe::Holds() const {
    return variable.empty() || PrefStore::GetInt(variable) == value;
}

void SerializedVarialbe::Assign() const {
    if (!variable.empty()) PrefStore::SetInt(variable, value);
}

void DialogueLink::Read(const Node& node, ReadContext&) {
    key = node.TextOr("");
    // Only the existence of the entry is checked. Loading the node here would recurse without end
    // for two nodes that lead to each other.
    if (!key.empty() && Catalogue::Entry("definitions", key).IsNull()) node.Fail("there is no node " + key);
}

Asset<DialogueNode> DialogueLink::Follow() const {
    return key.empty() ? nullptr : Catalogue::Load<DialogueNode>(key);
}

Asset<DialogueNode> DialogueNode::Load(const std::string& path) {
    // The path is used as given, so it has to include the ".xml" that Save appends.
    const auto text = Files::Read(DataFolder::ApplicationData() + "/DialoguesData/" + path);
    pugi::xml_document document;
    if (!text || !document.load_string(text->c_str())) return {};
    const pugi::xml_node root = document.child(kNodeElement);
    if (!root) return {};

    auto node = Asset<DialogueNode>::Make();
    node->dialogueRU = root.child_value("dialogueRU");
    node->dialogueEN = root.child_value("dialogueEN");
    for (const pugi::xml_node answer : root.child("answersList").children(kAnswerElement))
        node->answersList.push_back(ReadAnswer(answer));
    node->condition = ReadVariable(root.child("condition"));
    return node;
}

bool DialogueNode::Save(const DialogueNode& node, const std::string& path) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kNodeElement);
    WriteText(root, "dialogueRU", node.dialogueRU);
    WriteText(root, "dialogueEN", node.dialogueEN);
    pugi::xml_node answers = root.append_child("answersList");
    for (const DialogueAnswerNode& answer : node.answersList)
        WriteAnswer(answers.append_child(kAnswerElement), answer);
    WriteVariable(root, "condition", node.condition);
    std::ostringstream text;
    document.save(text);

    // A slash in the line must not lead into another folder.
    const std::string name = Replace(FirstChars(node.dialogueEN, kLongestFileName), "/", "_");
    // No separator is added, so the path has to bring its own slashes: with "/DialoguesData/" the
    // file lands where Load looks. A line "Yes/No" becomes "Yes_No.xml", and two nodes whose
    // English lines share their first 100 characters get the same file name.
    const std::string file = DataFolder::ApplicationData() + path + name + ".xml";
    const FileResult result = Files::Write(file, text.str());
    if (!result) {
        Log::Warning("{}", result.error);
        return false;
    }
    Log::Info("Saved Successfully ({})", file);
    return true;
}

}  // namespace gm
