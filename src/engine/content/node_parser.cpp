/*
 * Turns YAML text into a tree of nodes by pulling libyaml events one at a time. ReadDocument steps
 * over the stream and document events and hands the root to ReadNode, which recurses through lists
 * and maps. They share event_: ReadNode starts with it on the first event of its node and leaves
 * it on the last, so a caller must Advance before reading the next node. Syntax errors and
 * misplaced structure end in a ContentError.
 */
#include <yaml.h>

#include <map>
#include <set>
#include <unordered_set>

#include "engine/base/strings.h"
#include "engine/content/node.h"

namespace gm {
namespace {

/// Nodes are read by recursion, and a settings file is edited by hand: a deep one must not overflow the
/// stack. Content goes a fraction as deep.
constexpr int kDeepestNesting = 100;

}  // namespace

/// Builds a node tree from libyaml's events.
class NodeParser {
public:
    NodeParser(std::string_view yaml, std::string_view fileName) {
        // Nodes are many, so they share their file's name.
        static std::set<std::string> fileNames;
        // Nodes keep this pointer after the parser is gone. The set is static and does not move
        // its elements when others are added, so the pointer stays good.
        file_ = &*fileNames.emplace(fileName).first;
        yaml_parser_initialize(&parser_);
        // An empty view may hold a null pointer, which libyaml does not accept. The text is not
        // copied and must outlive the parser.
        yaml_parser_set_input_string(
            &parser_, reinterpret_cast<const unsigned char*>(yaml.empty() ? "" : yaml.data()), yaml.size());
    }
    ~NodeParser() {
        yaml_event_delete(&event_);
        yaml_parser_delete(&parser_);
    }
    NodeParser(const NodeParser&) = delete;
    NodeParser& operator=(const NodeParser&) = delete;

    Node ReadDocument() {
        Advance();
        // Text with no document goes straight from stream start to stream end; the result is a
        // null node that still knows its file.
        if (Advance() == YAML_STREAM_END_EVENT) return NodeHere();
        Advance();
        Node root = ReadNode();
        Advance();
        if (Advance() != YAML_STREAM_END_EVENT) NodeHere().Fail("a file holds one document");
        return root;
    }

private:
    yaml_event_type_t Advance() {
        // Frees the text and anchor of the last event, so whatever is still needed must have been
        // copied. The zeroed event_ makes the first call harmless.
        yaml_event_delete(&event_);
        if (!yaml_parser_parse(&parser_, &event_)) {
            throw ContentError(fmt::format("{}:{}: {}", *file_, parser_.problem_mark.line + 1,
                                           parser_.problem ? parser_.problem : "unreadable"));
        }
        return event_.type;
    }

    Node NodeHere() const {
        Node node;
        node.file_ = file_;
        node.line_ = static_cast<int>(event_.start_mark.line) + 1;
        return node;
    }

    Node ReadNode() {
        Node node = NodeHere();
        // The root has depth 0, so a node inside 100 lists or maps is accepted and one inside 101
        // fails.
        if (depth_ > kDeepestNesting) node.Fail("nested too deeply");
        const yaml_char_t* anchor = Anchor();
        // Copied now, because reading the children frees the event that owns the anchor.
        const std::string anchorName = anchor ? reinterpret_cast<const char*>(anchor) : "";
        switch (event_.type) {
            case YAML_SCALAR_EVENT: ReadScalar(node); break;
            case YAML_SEQUENCE_START_EVENT: ReadList(node); break;
            case YAML_MAPPING_START_EVENT: ReadMap(node); break;
            default:
                if (!anchors_.contains(anchorName)) node.Fail(fmt::format("unknown alias '*{}'", anchorName));
                // An alias becomes a full copy that keeps the anchor's line, unless ReadMap gives
                // it the line of its key.
                return anchors_[anchorName];
        }
        // Stored once the node is complete, so a node cannot contain itself through its own
        // anchor. A later anchor of the same name replaces this one.
        if (!anchorName.empty()) anchors_[anchorName] = node;
        return node;
    }

    const yaml_char_t* Anchor() const {
        switch (event_.type) {
            case YAML_SCALAR_EVENT: return event_.data.scalar.anchor;
            case YAML_SEQUENCE_START_EVENT: return event_.data.sequence_start.anchor;
            case YAML_MAPPING_START_EVENT: return event_.data.mapping_start.anchor;
            default: return event_.data.alias.anchor;
        }
    }

    void ReadScalar(Node& node) const {
        node.text_.assign(reinterpret_cast<const char*>(event_.data.scalar.value), event_.data.scalar.length);
        const bool plain = event_.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
        // Quotes make the difference: a bare null is a null node, while "null" in quotes is text.
        const bool null = plain && (node.text_.empty() || node.text_ == "~" || node.text_ == "null");
        node.kind_ = null ? Node::Kind::Null : Node::Kind::Scalar;
    }

    void ReadList(Node& node) {
        node.kind_ = Node::Kind::List;
        ++depth_;
        while (Advance() != YAML_SEQUENCE_END_EVENT) node.children_.push_back(ReadNode());
        --depth_;
        node.children_.shrink_to_fit();
    }

    void ReadMap(Node& node) {
        node.kind_ = Node::Kind::Map;
        ++depth_;
        std::unordered_set<std::string> keys;
        while (Advance() != YAML_MAPPING_END_EVENT) {
            Node key = ReadNode();
            // A key such as ~ passes, since a null node keeps its text: the key is then "~".
            if (key.IsList() || key.IsMap()) key.Fail("a key must be plain text");
            if (!keys.insert(key.text_).second) key.Fail(fmt::format("duplicate key '{}'", key.text_));
            Advance();
            Node& value = node.children_.emplace_back(ReadNode());
            value.key_ = std::move(key.text_);
            if (!value.IsScalar()) value.line_ = key.line_;
        }
        --depth_;
        node.children_.shrink_to_fit();
    }

    yaml_parser_t parser_{};
    yaml_event_t event_{};
    const std::string* file_;
    std::map<std::string, Node> anchors_;
    int depth_ = 0;
};

Node Node::Parse(std::string_view yaml, std::string_view fileName) {
    return NodeParser(yaml, fileName).ReadDocument();
}

}  // namespace gm
