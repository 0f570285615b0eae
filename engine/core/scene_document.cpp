#include "engine/core/scene_document.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string_view>
#include <system_error>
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

// How deep objects, templates and values may nest (JSON levels; an object under another takes two).
// The loader walks trees recursively, and no scene of ours comes near this.
constexpr std::size_t kMaxNesting = 64;

std::size_t LineAt(const std::string& text, std::size_t byte) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

// Keeps track of where the reading is (the object names and the field being read), so that a
// number out of range, a syntax error or nesting past the cap names the object path and the field,
// and hands each value on to the document.
class SceneParser {
public:
    SceneParser(const std::string& file, const std::string& text, SceneDocumentBuilder& out)
        : file_(file), text_(text), out_(out) {}

    void Null() { out_.Null(); }
    void Bool(bool v) { out_.Bool(v); }
    void Integer(std::int64_t v) { out_.Integer(v); }
    void Unsigned(std::uint64_t v) { out_.Unsigned(v); }
    void Float(double v) { out_.Float(v); }
    void String(const std::string& v) {
        if (!levels_.empty() && levels_.back().IsObject) {
            Level& l = levels_.back();
            if (l.Key == "name") l.Name = v;
            if (l.Key == "type") l.Type = v;
        }
        out_.String(v);
    }
    void Open(bool isObject) {
        if (levels_.size() >= kMaxNesting)
            throw SceneLoadError(file_ + ": " + Where() + ": nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
        levels_.push_back({isObject, {}, {}, {}});
        out_.Open(isObject);
    }
    void Key(const std::string& k) {
        levels_.back().Key = k;
        out_.Key(k);
    }
    void Close() {
        levels_.pop_back();
        out_.Close();
    }
    [[noreturn]] void NotFinite(std::size_t byte) const {
        throw SceneLoadError(file_ + ": " + Where() + ": not a finite number (line " +
                             std::to_string(LineAt(text_, byte)) + ")");
    }
    [[noreturn]] void Broken(std::size_t byte, const std::string& what) const {
        throw SceneLoadError(file_ + ":" + std::to_string(LineAt(text_, byte)) + ": not valid JSON: " + what +
                             Near());
    }

private:
    struct Level {
        bool IsObject = false;
        std::string Key;   // the key being read, in an object
        std::string Name;  // its "name", for an object of the scene
        std::string Type;  // its "type", for a component
    };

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

// JSON text (RFC 8259, UTF-8, a byte order mark allowed at the start) read in one pass over its
// bytes. A general parser keeps every token's text for its messages and reads through an input
// adapter a byte at a time; a scene of megabytes is mostly short keys and numbers, read here
// straight from the text. Nesting is capped by the parser's levels, so the recursion is too.
class JsonReader {
public:
    JsonReader(const std::string& text, SceneParser& out)
        : text_(text), at_(text.data()), end_(text.data() + text.size()), out_(out) {}

    void Read() {
        if (end_ - at_ >= 3 && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3;
        SkipSpace();
        Value();
        SkipSpace();
        if (at_ != end_) Broken("text after the end of the value");
    }

private:
    [[noreturn]] void Broken(const std::string& what) const {
        out_.Broken(static_cast<std::size_t>(at_ - text_.data()), what);
    }

    [[nodiscard]] std::string Found() const {
        if (at_ == end_) return "the end of the text";
        const auto c = static_cast<unsigned char>(*at_);
        if (c >= 0x20 && c < 0x7F) return std::string("'") + *at_ + "'";
        return "byte " + std::to_string(c);
    }

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    void Value() {
        if (at_ == end_) Broken("a value expected, found the end of the text");
        switch (*at_) {
            case '{':
                return Container(true);
            case '[':
                return Container(false);
            case '"':
                ReadString(string_);
                return out_.String(string_);
            case 't':
                return Literal("true", [&] { out_.Bool(true); });
            case 'f':
                return Literal("false", [&] { out_.Bool(false); });
            case 'n':
                return Literal("null", [&] { out_.Null(); });
            default:
                if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return Number();
                Broken("a value expected, found " + Found());
        }
    }

    template <class Give>
    void Literal(std::string_view word, Give give) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            Broken("a value expected, found " + Found());
        at_ += word.size();
        give();
    }

    // Past the character when it is next.
    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    // An object's members or an array's elements, at the opening bracket.
    void Container(bool isObject) {
        const char close = isObject ? '}' : ']';
        out_.Open(isObject);
        ++at_;
        SkipSpace();
        if (Take(close)) return out_.Close();
        for (;;) {
            if (isObject) Member();
            Value();
            SkipSpace();
            if (Take(',')) {
                SkipSpace();
                continue;
            }
            if (Take(close)) return out_.Close();
            Broken((isObject ? "',' or '}' expected, found " : "',' or ']' expected, found ") + Found());
        }
    }

    // A member's key and colon, up to its value.
    void Member() {
        if (at_ == end_ || *at_ != '"') Broken("a key expected, found " + Found());
        ReadString(string_);
        out_.Key(string_);
        SkipSpace();
        if (!Take(':')) Broken("':' expected after a key, found " + Found());
        SkipSpace();
    }

    // At the opening quote; leaves the string's value in `out` and stops past the closing one.
    void ReadString(std::string& out) {
        ++at_;
        const char* plain = at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++at_;
        }
        out.assign(plain, at_);
        for (;;) {
            if (at_ == end_) Broken("a string not closed before the end of the text");
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) Broken("a control character (byte " + std::to_string(c) + ") in a string");
            if (c == '\\') {
                Escape(out);
            } else if (c >= 0x80) {
                MultiByte(out);
            } else {
                out += static_cast<char>(c);
                ++at_;
            }
        }
    }

    void Escape(std::string& out) {
        ++at_;
        if (at_ == end_) Broken("a string not closed before the end of the text");
        const char c = *at_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                return Unicode(out);
            default:
                --at_;
                Broken("an escape that JSON does not have: \\" + Found());
        }
    }

    std::uint32_t Hex4() {
        if (end_ - at_ < 4) Broken("four hexadecimal digits expected after \\u");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = *at_;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                Broken("four hexadecimal digits expected after \\u, found " + Found());
        }
        return v;
    }

    // After "\u": a code point, or a surrogate pair written as two escapes.
    void Unicode(std::string& out) {
        std::uint32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF)
            Broken("a low surrogate \\u escape without a high one before it");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                Broken("a high surrogate \\u escape without a low one after it");
            at_ += 2;
            const std::uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                Broken("a high surrogate \\u escape without a low one after it");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One character of two to four bytes, well formed (RFC 3629: no overlong forms, no surrogates,
    // nothing past U+10FFFF), copied as it is.
    void MultiByte(std::string& out) {
        const auto lead = static_cast<unsigned char>(*at_);
        int follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            Broken("text that is not UTF-8 in a string (" + Found() + ")");
        }
        if (end_ - at_ <= follow) Broken("text that is not UTF-8 in a string (cut short)");
        for (int i = 1; i <= follow; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                Broken("text that is not UTF-8 in a string (byte " + std::to_string(c) + ")");
        }
        const auto length = static_cast<std::size_t>(follow) + 1;
        out.append(at_, length);
        at_ += length;
    }

    [[nodiscard]] bool Digit() const { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; }

    void Digits(const char* what) {
        if (!Digit()) Broken(std::string("a digit expected ") + what + ", found " + Found());
        while (Digit())
            ++at_;
    }

    void Number() {
        const char* begin = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ != end_ && *at_ == '0') {
            ++at_;
        } else {
            Digits("in a number");
        }
        bool integer = true;
        if (at_ != end_ && *at_ == '.') {
            integer = false;
            ++at_;
            Digits("after a decimal point");
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            Digits("in an exponent");
        }
        // An integer past 64 bits is kept as a double, as a number with a fraction would be.
        if (integer && negative) {
            std::int64_t v = 0;
            if (std::from_chars(begin, at_, v).ec == std::errc()) return out_.Integer(v);
        } else if (integer) {
            std::uint64_t v = 0;
            if (std::from_chars(begin, at_, v).ec == std::errc()) return out_.Unsigned(v);
        }
        double v = 0;
        const std::from_chars_result read = std::from_chars(begin, at_, v);
        if (read.ec == std::errc::result_out_of_range) {
            if (Overflows(begin, at_)) out_.NotFinite(static_cast<std::size_t>(begin - text_.data()));
            // Too small for a double: it rounds to zero.
            v = negative ? -0.0 : 0.0;
        } else if (read.ec != std::errc() || read.ptr != at_) {
            Broken("a number that cannot be read");
        }
        out_.Float(v);
    }

    // Whether a number that does not fit a double is too large rather than too small: the power of
    // ten of its first significant digit is above zero.
    static bool Overflows(const char* begin, const char* end) {
        const char* p = begin;
        if (*p == '-') ++p;
        long power = -1;
        bool seen = false;
        for (; p != end && *p != 'e' && *p != 'E' && *p != '.'; ++p) {
            if (*p != '0') seen = true;
            if (seen) ++power;
        }
        if (p != end && *p == '.') {
            for (++p; p != end && *p != 'e' && *p != 'E'; ++p) {
                if (seen) continue;
                --power;
                if (*p != '0') seen = true;
            }
            if (!seen) return false;
            if (power < 0) ++power;
        }
        long exponent = 0;
        if (p != end) {
            ++p;
            const bool down = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            for (; p != end; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
            if (down) exponent = -exponent;
        }
        return power + exponent > 0;
    }

    const std::string& text_;
    const char* at_;
    const char* end_;
    SceneParser& out_;
    std::string string_;  // the string being read, its storage kept from one to the next
};

}  // namespace

std::shared_ptr<const SceneDocument> SceneDocument::Parse(const std::string& file, const std::string& text) {
    auto doc = std::make_shared<SceneDocument>();
    SceneDocumentBuilder builder(*doc, text.size());
    SceneParser parser(file, text, builder);
    JsonReader(text, parser).Read();
    builder.Finish();
    return doc;
}

std::size_t SceneDocument::Bytes() const noexcept {
    return sizeof(*this) + nodes_.capacity() * sizeof(Node) + links_.capacity() * sizeof(std::uint32_t) +
           strings_.capacity();
}

}  // namespace engine
