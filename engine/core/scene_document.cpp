#include "engine/core/scene_document.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>
#include <unordered_map>

#include "engine/core/scene_load_error.h"

namespace engine {

// Fills a document from the parser's events: a container's children are gathered while it is
// open and written to the links when it closes, an object's sorted by key.
class SceneDocumentBuilder {
public:
    using Kind = SceneNode::Kind;

    SceneDocumentBuilder(SceneDocument& doc, std::size_t textBytes) : doc_(doc) {
        // About one value in every dozen bytes of a scene file; a guess that spares regrowing.
        doc_.nodes_.reserve(textBytes / 12 + 16);
        doc_.links_.reserve(textBytes / 8 + 16);
    }

    void Null() { Add(Scalar(Kind::Null)); }
    void Bool(bool v) {
        const std::uint32_t node = Scalar(Kind::Bool);
        doc_.nodes_[node].Flag = v;
        Add(node);
    }
    void Integer(std::int64_t v) {
        const std::uint32_t node = Scalar(Kind::Integer);
        doc_.nodes_[node].Integer = v;
        Add(node);
    }
    void Unsigned(std::uint64_t v) {
        const std::uint32_t node = Scalar(Kind::Unsigned);
        doc_.nodes_[node].Unsigned = v;
        Add(node);
    }
    void Float(double v) {
        const std::uint32_t node = Scalar(Kind::Float);
        doc_.nodes_[node].Float = v;
        Add(node);
    }
    void String(const std::string& v) { Add(StringNode(v)); }
    void Key(const std::string& k) { open_[depth_ - 1].Key = StringNode(k); }

    void Open(bool isObject) {
        const std::uint32_t node = Scalar(isObject ? Kind::Object : Kind::Array);
        if (depth_ == open_.size()) open_.emplace_back();
        Frame& frame = open_[depth_++];
        frame.Node = node;
        frame.IsObject = isObject;
        frame.Children.clear();
    }

    void Close() {
        Frame& frame = open_[--depth_];
        SceneDocument::Node& node = doc_.nodes_[frame.Node];
        node.First = static_cast<std::uint32_t>(doc_.links_.size());
        const std::size_t count =
            frame.IsObject ? WriteMembers(frame.Children) : WriteElements(frame.Children);
        node.KindAndCount = static_cast<std::uint32_t>(frame.IsObject ? Kind::Object : Kind::Array) |
                            static_cast<std::uint32_t>(count << 4);
        Add(frame.Node);
    }

    void Finish() {
        doc_.nodes_.shrink_to_fit();
        doc_.links_.shrink_to_fit();
        doc_.strings_.shrink_to_fit();
    }

private:
    struct Frame {
        std::uint32_t Node = 0;
        bool IsObject = false;
        std::uint32_t Key = 0;  // the key of the member whose value comes next
        std::vector<std::uint32_t> Children;
    };

    std::uint32_t Scalar(Kind kind) {
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        doc_.nodes_.emplace_back().KindAndCount = static_cast<std::uint32_t>(kind);
        return index;
    }

    // One node per distinct string: the keys repeat on every object, and so do most values.
    std::uint32_t StringNode(const std::string& text) {
        if (auto it = strings_.find(text); it != strings_.end()) return it->second;
        const std::uint32_t node = Scalar(Kind::String);
        SceneDocument::Node& n = doc_.nodes_[node];
        n.First = static_cast<std::uint32_t>(doc_.strings_.size());
        n.KindAndCount |= static_cast<std::uint32_t>(text.size() << 4);
        doc_.strings_ += text;
        strings_.emplace(text, node);
        return node;
    }

    [[nodiscard]] std::string_view Text(std::uint32_t stringNode) const {
        const SceneDocument::Node& node = doc_.nodes_[stringNode];
        return std::string_view(doc_.strings_).substr(node.First, node.KindAndCount >> 4);
    }

    void Add(std::uint32_t node) {
        if (depth_ == 0) {
            doc_.root_ = node;
            return;
        }
        Frame& frame = open_[depth_ - 1];
        if (frame.IsObject) frame.Children.push_back(frame.Key);
        frame.Children.push_back(node);
    }

    std::size_t WriteElements(const std::vector<std::uint32_t>& children) {
        doc_.links_.insert(doc_.links_.end(), children.begin(), children.end());
        return children.size();
    }

    // Members in the order of their keys; of a key given twice, the last value.
    std::size_t WriteMembers(const std::vector<std::uint32_t>& children) {
        order_.resize(children.size() / 2);
        std::iota(order_.begin(), order_.end(), 0u);
        auto key = [&](std::uint32_t member) { return Text(children[member * 2]); };
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        std::size_t written = 0;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (i + 1 < order_.size() && key(order_[i]) == key(order_[i + 1])) continue;
            doc_.links_.push_back(children[order_[i] * 2]);
            doc_.links_.push_back(children[order_[i] * 2 + 1]);
            ++written;
        }
        return written;
    }

    SceneDocument& doc_;
    std::vector<Frame> open_;
    std::size_t depth_ = 0;
    std::vector<std::uint32_t> order_;
    std::unordered_map<std::string, std::uint32_t> strings_;
};

namespace {

using json = nlohmann::json;

// How deep objects, templates and values may nest (JSON levels; an object under another takes two).
// The loader walks trees recursively, and no scene of ours comes near this.
constexpr std::size_t kMaxNesting = 64;

std::size_t LineAt(const std::string& text, std::size_t byte) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

// Reads the text into the document while keeping track of where it is (the object names and the
// field being read), so that a number out of range, a syntax error or nesting past the cap names
// the object path and the field. The parser itself does not recurse.
class SceneParser {
public:
    SceneParser(const std::string& file, const std::string& text, SceneDocumentBuilder& out)
        : file_(file), text_(text), out_(out) {}

    bool null() {
        out_.Null();
        return true;
    }
    bool boolean(bool v) {
        out_.Bool(v);
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        out_.Integer(v);
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        out_.Unsigned(v);
        return true;
    }
    bool number_float(json::number_float_t v, const std::string&) {
        out_.Float(v);
        return true;
    }
    bool string(std::string& v) {
        if (!levels_.empty() && levels_.back().IsObject) {
            Level& l = levels_.back();
            if (l.Key == "name") l.Name = v;
            if (l.Key == "type") l.Type = v;
        }
        out_.String(v);
        return true;
    }
    // The text parser never gives binary values; one is refused all the same.
    bool binary(json::binary_t&) { throw SceneLoadError(file_ + ": " + Where() + ": binary data"); }
    bool start_object(std::size_t) {
        Enter(true);
        out_.Open(true);
        return true;
    }
    bool key(std::string& k) {
        levels_.back().Key = k;
        out_.Key(k);
        return true;
    }
    bool end_object() {
        levels_.pop_back();
        out_.Close();
        return true;
    }
    bool start_array(std::size_t) {
        Enter(false);
        out_.Open(false);
        return true;
    }
    bool end_array() {
        levels_.pop_back();
        out_.Close();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
        const std::string line = std::to_string(LineAt(text_, byte));
        // 406: a number that does not fit a double, such as 1e400.
        if (e.id == 406)
            throw SceneLoadError(file_ + ": " + Where() + ": not a finite number (line " + line + ")");
        throw SceneLoadError(file_ + ":" + line + ": not valid JSON: " + e.what() + Near());
    }

private:
    struct Level {
        bool IsObject = false;
        std::string Key;   // the key being read, in an object
        std::string Name;  // its "name", for an object of the scene
        std::string Type;  // its "type", for a component
    };

    void Enter(bool isObject) {
        if (levels_.size() >= kMaxNesting)
            throw SceneLoadError(file_ + ": " + Where() + ": nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
        levels_.push_back({isObject, {}, {}, {}});
    }

    // "/Canvas/Panel: Image.FillAmount": the named objects down to here, then the innermost field
    // with its component's type.
    [[nodiscard]] std::string Where() const {
        std::string path;
        for (const Level& l : levels_)
            if (l.IsObject && !l.Name.empty()) path += "/" + l.Name;
        std::string field;
        for (auto l = levels_.rbegin(); l != levels_.rend(); ++l) {
            if (!l->IsObject) continue;
            field = l->Type.empty() ? l->Key : l->Type + "." + l->Key;
            break;
        }
        if (path.empty()) path = "/";
        return field.empty() ? path : path + ": " + field;
    }

    [[nodiscard]] std::string Near() const { return levels_.empty() ? "" : " (at " + Where() + ")"; }

    const std::string& file_;
    const std::string& text_;
    SceneDocumentBuilder& out_;
    std::vector<Level> levels_;
};

}  // namespace

std::shared_ptr<const SceneDocument> SceneDocument::Parse(const std::string& file, const std::string& text) {
    auto doc = std::make_shared<SceneDocument>();
    SceneDocumentBuilder builder(*doc, text.size());
    SceneParser parser(file, text, builder);
    try {
        json::sax_parse(text, &parser);
    } catch (const json::exception& e) {
        // The parser reports through parse_error; anything else is still this file's fault.
        throw SceneLoadError(file + ": not valid JSON: " + e.what());
    }
    builder.Finish();
    return doc;
}

std::size_t SceneDocument::Bytes() const noexcept {
    return sizeof(*this) + nodes_.capacity() * sizeof(Node) + links_.capacity() * sizeof(std::uint32_t) +
           strings_.capacity();
}

}  // namespace engine
