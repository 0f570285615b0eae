#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

// An element of an XmlDocument; valid while its document lives. A default one is null.
class XmlElement {
public:
    XmlElement() = default;

    [[nodiscard]] explicit operator bool() const noexcept { return node_ != nullptr; }
    // The first direct child element named exactly `name`; null when there is none.
    [[nodiscard]] XmlElement FirstChild(std::string_view name) const;
    // All text inside the element (text and CDATA at any depth), joined in document order and
    // neither trimmed nor otherwise changed beyond XML's own line-end and reference rules.
    [[nodiscard]] std::string Text() const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) noexcept : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// A parsed XML document, read from text that may come from the network. The reader (pugixml) expands
// no entity beyond XML's predefined ones and character references, loads nothing that the document
// names (no DTD, no external entity), and neither parsing nor the walks below recurse, so a deeply
// nested document costs heap, not stack. Names compare exactly, prefix included.
class XmlDocument {
public:
    explicit XmlDocument(std::string_view text);
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    // False when the text is not a document with a root element; Error says why and where.
    [[nodiscard]] bool Parsed() const noexcept { return error_.empty(); }
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }

    // Every element named `name`, at any depth, in document order. Empty when not parsed.
    [[nodiscard]] std::vector<XmlElement> ElementsByName(std::string_view name) const;

private:
    std::unique_ptr<pugi::xml_document> document_;
    std::string error_;
};

}  // namespace engine
