#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneDocument;

// One value of a parsed scene file: a view into its document, valid while the document lives.
// Numbers keep the kind the text gave them (a negative integer, an unsigned one, or one with a
// fraction or an exponent). An object's members come in the order of their keys, and a key given
// twice keeps its last value.
class SceneNode {
public:
    enum class Kind : std::uint8_t { Absent, Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    struct Member;
    class Elements;
    class Members;

    SceneNode() = default;

    [[nodiscard]] Kind GetKind() const noexcept;
    // False for the node Find gives for a key the object does not have.
    [[nodiscard]] bool Exists() const noexcept { return doc_ != nullptr; }
    [[nodiscard]] bool IsNull() const noexcept { return GetKind() == Kind::Null; }
    [[nodiscard]] bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
    [[nodiscard]] bool IsNumber() const noexcept;
    // A number written without a fraction or an exponent (and in range of 64 bits).
    [[nodiscard]] bool IsInteger() const noexcept;
    [[nodiscard]] bool IsUnsigned() const noexcept { return GetKind() == Kind::Unsigned; }
    [[nodiscard]] bool IsString() const noexcept { return GetKind() == Kind::String; }
    [[nodiscard]] bool IsArray() const noexcept { return GetKind() == Kind::Array; }
    [[nodiscard]] bool IsObject() const noexcept { return GetKind() == Kind::Object; }

    [[nodiscard]] bool Bool() const noexcept;
    // Any number as a double.
    [[nodiscard]] double Number() const noexcept;
    [[nodiscard]] std::int64_t Integer() const noexcept;
    [[nodiscard]] std::uint64_t Unsigned() const noexcept;
    [[nodiscard]] std::string_view String() const noexcept;

    // Elements of an array, members of an object, 0 for anything else.
    [[nodiscard]] std::size_t Size() const noexcept;
    [[nodiscard]] SceneNode operator[](std::size_t element) const noexcept;
    [[nodiscard]] Member MemberAt(std::size_t member) const noexcept;
    // The member's value, or a node that does not exist.
    [[nodiscard]] SceneNode Find(std::string_view key) const noexcept;
    [[nodiscard]] Elements Items() const noexcept;
    [[nodiscard]] Members Entries() const noexcept;

    bool operator==(const SceneNode& o) const noexcept { return doc_ == o.doc_ && index_ == o.index_; }

private:
    friend class SceneDocument;
    SceneNode(const SceneDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}

    const SceneDocument* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

struct SceneNode::Member {
    std::string_view Key;
    SceneNode Value;
};

// A range over an array's elements or an object's members, for range-for.
template <class Item, Item (SceneNode::*At)(std::size_t) const noexcept>
class SceneNodeRange {
public:
    class Iterator {
    public:
        Iterator(const SceneNode& node, std::size_t at) : node_(node), at_(at) {}
        Item operator*() const noexcept { return (node_.*At)(at_); }
        Iterator& operator++() noexcept {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& o) const noexcept { return at_ != o.at_; }

    private:
        SceneNode node_;
        std::size_t at_;
    };
    explicit SceneNodeRange(const SceneNode& node) : node_(node) {}
    [[nodiscard]] Iterator begin() const { return {node_, 0}; }
    [[nodiscard]] Iterator end() const { return {node_, node_.Size()}; }

private:
    SceneNode node_;
};

class SceneNode::Elements : public SceneNodeRange < SceneNode, &SceneNode::operator[]> {
public:
    using SceneNodeRange::SceneNodeRange;
};
class SceneNode::Members : public SceneNodeRange<SceneNode::Member, &SceneNode::MemberAt> {
public:
    using SceneNodeRange::SceneNodeRange;
};

// A scene file's text read into one compact tree: a flat array of nodes, the lists of their
// children and one pool of the strings, each string kept once. A load builds its objects from
// this, and a file is read into it once however often its scenes are built.
class SceneDocument {
public:
    // Throws SceneLoadError naming the file, the line, and the object path and field read there,
    // for text that is not JSON, a number past a double, or nesting past the loader's cap.
    [[nodiscard]] static std::shared_ptr<const SceneDocument> Parse(const std::string& file,
                                                                    const std::string& text);

    [[nodiscard]] SceneNode Root() const noexcept { return {this, root_}; }
    // What the document holds in memory, in bytes.
    [[nodiscard]] std::size_t Bytes() const noexcept;

private:
    friend class SceneNode;
    friend class SceneDocumentBuilder;

    struct Node {
        // The kind in the low four bits, above them the length of a string or the count of
        // elements or members.
        std::uint32_t KindAndCount = 0;
        // A string's offset in the pool, or a container's first entry in the links.
        std::uint32_t First = 0;
        union {
            double Float;
            std::int64_t Integer;
            std::uint64_t Unsigned;
            bool Flag;
        };
        Node() : Unsigned(0) {}
    };

    [[nodiscard]] const Node& At(std::uint32_t index) const noexcept { return nodes_[index]; }

    std::vector<Node> nodes_;
    // An array's elements as node indices; an object's members as key and value node pairs.
    std::vector<std::uint32_t> links_;
    std::string strings_;
    std::uint32_t root_ = 0;
};

// ---- The nodes' accessors, inline: a load reads every value through them.

inline SceneNode::Kind SceneNode::GetKind() const noexcept {
    return doc_ ? static_cast<Kind>(doc_->At(index_).KindAndCount & 0xFu) : Kind::Absent;
}

inline bool SceneNode::IsNumber() const noexcept {
    const Kind kind = GetKind();
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
}

inline bool SceneNode::IsInteger() const noexcept {
    const Kind kind = GetKind();
    return kind == Kind::Integer || kind == Kind::Unsigned;
}

inline bool SceneNode::Bool() const noexcept {
    return IsBool() && doc_->At(index_).Flag;
}

inline double SceneNode::Number() const noexcept {
    switch (GetKind()) {
        case Kind::Integer:
            return static_cast<double>(doc_->At(index_).Integer);
        case Kind::Unsigned:
            return static_cast<double>(doc_->At(index_).Unsigned);
        case Kind::Float:
            return doc_->At(index_).Float;
        default:
            return 0;
    }
}

inline std::int64_t SceneNode::Integer() const noexcept {
    switch (GetKind()) {
        case Kind::Integer:
            return doc_->At(index_).Integer;
        case Kind::Unsigned:
            return static_cast<std::int64_t>(doc_->At(index_).Unsigned);
        case Kind::Float:
            return static_cast<std::int64_t>(doc_->At(index_).Float);
        default:
            return 0;
    }
}

inline std::uint64_t SceneNode::Unsigned() const noexcept {
    return IsInteger() ? static_cast<std::uint64_t>(doc_->At(index_).Unsigned) : 0;
}

inline std::string_view SceneNode::String() const noexcept {
    if (!IsString()) return {};
    const SceneDocument::Node& node = doc_->At(index_);
    return std::string_view(doc_->strings_).substr(node.First, node.KindAndCount >> 4);
}

inline std::size_t SceneNode::Size() const noexcept {
    const Kind kind = GetKind();
    return kind == Kind::Array || kind == Kind::Object ? doc_->At(index_).KindAndCount >> 4 : 0;
}

inline SceneNode SceneNode::operator[](std::size_t element) const noexcept {
    if (!IsArray() || element >= Size()) return {};
    return {doc_, doc_->links_[doc_->At(index_).First + element]};
}

inline SceneNode::Member SceneNode::MemberAt(std::size_t member) const noexcept {
    if (!IsObject() || member >= Size()) return {};
    const std::uint32_t at = doc_->At(index_).First + static_cast<std::uint32_t>(member) * 2;
    return {SceneNode(doc_, doc_->links_[at]).String(), SceneNode(doc_, doc_->links_[at + 1])};
}

inline SceneNode SceneNode::Find(std::string_view key) const noexcept {
    const std::size_t size = Size();
    if (!IsObject()) return {};
    for (std::size_t i = 0; i < size; ++i)
        if (Member m = MemberAt(i); m.Key == key) return m.Value;
    return {};
}

inline SceneNode::Elements SceneNode::Items() const noexcept {
    return Elements(IsArray() ? *this : SceneNode());
}

inline SceneNode::Members SceneNode::Entries() const noexcept {
    return Members(IsObject() ? *this : SceneNode());
}

}  // namespace engine
