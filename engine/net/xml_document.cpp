/*
 * Wraps a pugixml tree: the constructor parses the text and records any error, and the queries
 * then walk the finished tree. ElementsByName and Text each pass a walker to traverse, which calls
 * for_each in document order, while FirstChild looks at direct children only. An XmlElement holds
 * just a pointer into the tree and owns nothing.
 */
#include "engine/net/xml_document.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// Whitespace-only text is kept: an element's text is everything written inside it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

bool IsElementNamed(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

// pugixml's traversal keeps its place through parent links, not the call stack.
class ElementCollector : public pugi::xml_tree_walker {
public:
    ElementCollector(std::string_view name, std::vector<pugi::xml_node>& found)
        : name_(name), found_(found) {}
    bool for_each(pugi::xml_node& node) override {
        if (IsElementNamed(node, name_)) found_.push_back(node);
        // Returning false would end the whole walk; going on also finds matches nested inside
        // other matches.
        return true;
    }

private:
    std::string_view name_;
    std::vector<pugi::xml_node>& found_;
};

class TextCollector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        // Other node types add nothing themselves, but their children are still visited: x, then a
        // child element holding y, then z gives xyz.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        return true;
    }
    std::string text;
};

}  // namespace

XmlElement XmlElement::FirstChild(std::string_view name) const {
    for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child; child = child.next_sibling())
        if (IsElementNamed(child, name)) return XmlElement(child.internal_object());
    return {};
}

std::string XmlElement::Text() const {
    if (!node_) return {};
    TextCollector collector;
    pugi::xml_node(node_).traverse(collector);
    return std::move(collector.text);
}

XmlDocument::XmlDocument(std::string_view text) : document_(std::make_unique<pugi::xml_document>()) {
    // load_buffer works on its own copy, so the caller's text need not outlive the constructor.
    const pugi::xml_parse_result result =
        document_->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    // Parsed() tests this string for emptiness; the offset suffix keeps it non-empty on every
    // failure.
    if (!result) error_ = std::string(result.description()) + " at offset " + std::to_string(result.offset);
}

XmlDocument::~XmlDocument() = default;

std::vector<XmlElement> XmlDocument::ElementsByName(std::string_view name) const {
    if (!Parsed()) return {};
    std::vector<pugi::xml_node> nodes;
    ElementCollector collector(name, nodes);
    document_->traverse(collector);
    std::vector<XmlElement> elements;
    elements.reserve(nodes.size());
    for (const pugi::xml_node& node : nodes)
        elements.push_back(XmlElement(node.internal_object()));
    return elements;
}

}  // namespace engine
