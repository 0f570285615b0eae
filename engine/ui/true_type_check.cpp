/*
 * Walks a font's tables ahead of stb_truetype and throws std::runtime_error at the first structure
 * that would lead a read astray. CheckTrueType tests the signature, then builds a Font, whose
 * constructor checks the table directory, the metrics, the glyph locations and the choice of
 * character map. Each wanted character is then followed from the map to its glyph's metrics and
 * outline, and through the parts of composite glyphs. Table data is read through Span, which knows
 * its own bounds. The constructor's order matters, since later checks use the counts and tables
 * that earlier ones set.
 */
#include "engine/ui/true_type_check.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// A composite glyph names others; deeper than this is a loop (stb_truetype would recurse for ever).
constexpr int kDeepestComposite = 8;

void Append(std::string& text, std::string_view part) {
    text.append(part);
}
// The 32-bit counts and glyph numbers widen to this overload.
void Append(std::string& text, std::uint64_t number) {
    text.append(std::to_string(number));
}

// Built by appending, one piece after another: g++ 12 misreads chains of string + in this file as
// writing past a buffer.
template <class... Parts>
[[noreturn]] void Fault(const Parts&... parts) {
    std::string text;
    (Append(text, parts), ...);
    // Since this never returns, functions with a result can end in a Fault without a return after
    // it.
    throw std::runtime_error(text);
}

// A span of the font's bytes whose every read is checked against its end.
struct Span {
    // The whole file in every span; only Start and Size narrow it, so Start is an offset from the
    // file's beginning.
    std::string_view Bytes;
    std::uint64_t Start = 0;
    std::uint64_t Size = 0;

    [[nodiscard]] bool Holds(std::uint64_t at, std::uint64_t length) const {
        // Comparing against what is left avoids at + length, which could wrap round; the first
        // test keeps the subtraction from doing so. In 10 bytes, two at 9 fail, and none at 10
        // pass.
        return at <= Size && length <= Size - at;
    }
    [[nodiscard]] std::uint32_t Byte(std::uint64_t at, const char* what) const {
        if (!Holds(at, 1)) Fault(what, " lies past its table's end");
        // Where char is signed, a byte such as 0xff would otherwise widen to 0xffffffff.
        return static_cast<unsigned char>(Bytes[Start + at]);
    }
    [[nodiscard]] std::uint32_t U16(std::uint64_t at, const char* what) const {
        if (!Holds(at, 2)) Fault(what, " lies past its table's end");
        // Fonts store the high byte first: 1 then 2 reads as 258.
        return Byte(at, what) << 8 | Byte(at + 1, what);
    }
    [[nodiscard]] std::uint32_t U32(std::uint64_t at, const char* what) const {
        return U16(at, what) << 16 | U16(at + 2, what);
    }
    // `at` counts from this span's start, and the result cannot reach past this span's end.
    [[nodiscard]] Span Sub(std::uint64_t at, std::uint64_t length, const char* what) const {
        if (!Holds(at, length)) Fault(what, " lies past its table's end");
        return {Bytes, Start + at, length};
    }
};

// Once constructed, a Font has its tables found and measured; the characters are checked on
// request and change nothing in it.
class Font {
public:
    explicit Font(std::string_view bytes) : file_{bytes, 0, bytes.size()} {
        const std::uint32_t count = file_.U16(4, "the table directory");
        // The records follow a 12-byte header at 16 bytes each, so 20 tables need 332 bytes.
        if (!file_.Holds(12, std::uint64_t{16} * count))
            Fault("the table directory of ", count, " tables lies past the file's end (", file_.Size,
                  " bytes)");
        // Every record is checked before Table is called, which builds its spans straight from the
        // records.
        for (std::uint32_t i = 0; i < count; ++i)
            CheckRecord(12 + std::uint64_t{16} * i);
        // The least sizes cover the fields read at fixed places, such as head's format at byte 50.
        // Tables asked for with 0 are measured later, against the glyph count or at each read.
        head_ = Table("head", 54);
        hhea_ = Table("hhea", 36);
        maxp_ = Table("maxp", 6);
        hmtx_ = Table("hmtx", 0);
        loca_ = Table("loca", 0);
        glyf_ = Table("glyf", 0);
        cmap_ = Table("cmap", 4);
        // CheckMetrics and CheckLocations both size their tables by this count.
        glyphs_ = maxp_.U16(4, "maxp's glyph count");
        CheckMetrics();
        CheckLocations();
        indexMap_ = IndexMap();
    }

    // Metrics past the long ones take two bytes each: with 10 long metrics, glyph 12 needs the two
    // bytes at 4 * 10 + 2 * 2 = 44.
    void CheckCharacter(std::uint32_t codepoint) const {
        // A character the map lacks gives glyph 0, so the glyph drawn in its place is checked as
        // well.
        const std::uint32_t glyph = GlyphOf(codepoint);
        // The metrics are read for any glyph number the map gives, the outline only below the count.
        if (glyph >= longMetrics_ &&
            !hmtx_.Holds(4 * std::uint64_t{longMetrics_} + 2 * (glyph - longMetrics_), 2))
            Fault("character ", codepoint, " maps to glyph ", glyph, ", past the metrics of ", glyphs_,
                  " glyphs");
        if (glyph < glyphs_) CheckGlyph(glyph, 0);
    }

private:
    // stb_truetype takes the first table of each name; every one must lie inside the file.
    void CheckRecord(std::uint64_t at) const {
        const std::string tag(file_.Bytes.substr(at, 4));
        const std::uint64_t offset = file_.U32(at + 8, "a table record");
        const std::uint64_t length = file_.U32(at + 12, "a table record");
        if (!file_.Holds(offset, length))
            Fault("the table '", tag, "' (", length, " bytes at ", offset, ") lies past the file's end (",
                  file_.Size, " bytes)");
    }

    [[nodiscard]] Span Table(std::string_view tag, std::uint64_t least) const {
        const std::uint32_t count = file_.U16(4, "the table directory");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = 12 + std::uint64_t{16} * i;
            if (file_.Bytes.substr(at, 4) != tag) continue;
            // No bounds test is needed here, as CheckRecord has already passed this record.
            const Span table{file_.Bytes, file_.U32(at + 8, "a table record"),
                             file_.U32(at + 12, "a table record")};
            if (table.Size < least)
                Fault("the table '", tag, "' is ", table.Size, " bytes, fewer than its ", least);
            return table;
        }
        Fault("the font has no '", tag, "' table (only TrueType outlines are read)");
    }

    void CheckMetrics() {
        longMetrics_ = hhea_.U16(34, "hhea's metric count");
        // Glyphs past the long metrics share the last one's advance, so there must be at least
        // one.
        if (longMetrics_ == 0) Fault("hhea holds no horizontal metrics");
        // A font may have more metrics than glyphs; the unsigned subtraction would then wrap.
        const std::uint64_t shortMetrics = glyphs_ > longMetrics_ ? glyphs_ - longMetrics_ : 0;
        // Long metrics take four bytes and short ones two: 100 glyphs with 80 long metrics need
        // 320 + 40 = 360 bytes.
        if (hmtx_.Size < std::uint64_t{4} * longMetrics_ + 2 * shortMetrics)
            Fault("the table 'hmtx' is too short for its ", glyphs_, " glyphs");
    }

    void CheckLocations() {
        longLocations_ = head_.U16(50, "head's location format");
        if (longLocations_ > 1) Fault("head's location format ", longLocations_, " is unknown");
        const std::uint64_t entry = longLocations_ ? 4 : 2;
        // One location more than there are glyphs, because each outline ends where the next
        // begins: 100 glyphs need 202 bytes in the short format and 404 in the long.
        if (loca_.Size < entry * (std::uint64_t{glyphs_} + 1))
            Fault("the table 'loca' is too short for its ", glyphs_, " glyphs");
    }

    // A glyph's bytes in glyf; empty for a glyph without an outline.
    [[nodiscard]] Span Outline(std::uint32_t glyph) const {
        // Short locations hold half the offset, so a stored 150 means byte 300.
        const auto location = [&](std::uint32_t g) -> std::uint64_t {
            return longLocations_ ? loca_.U32(4 * std::uint64_t{g}, "a glyph location")
                                  : 2 * std::uint64_t{loca_.U16(2 * std::uint64_t{g}, "a glyph location")};
        };
        // The glyph must be below the glyph count, which both paths into CheckGlyph test; the
        // extra location then serves the last glyph.
        const std::uint64_t from = location(glyph), to = location(glyph + 1);
        if (from == to) return {glyf_.Bytes, 0, 0};
        // Tested before the subtraction below, which would wrap to a huge length.
        if (to < from) Fault("glyph ", glyph, " ends before it begins");
        return glyf_.Sub(from, to - from, "a glyph's outline");
    }

    void CheckGlyph(std::uint32_t glyph, int depth) const {
        // Characters start at depth 0 and each nesting adds one, so depth 8 is still read and 9 is
        // refused. This is what ends a cycle of composites.
        if (depth > kDeepestComposite) Fault("glyph ", glyph, " is built of itself");
        const Span outline = Outline(glyph);
        if (outline.Size == 0) return;
        // The contour count and the glyph's box.
        if (outline.Size < 10) Fault("glyph ", glyph, " is shorter than its header");
        // The count is signed: 0xffff reads as -1, which marks a composite. A count of zero has no
        // points to check.
        const auto contours = static_cast<std::int16_t>(outline.U16(0, "a glyph's header"));
        if (contours > 0)
            CheckSimple(outline, static_cast<std::uint32_t>(contours));
        else if (contours < 0)
            CheckComposite(outline, depth);
    }

    // The flags, then the x and y coordinates, each as long as the flags say, inside the glyph.
    static void CheckSimple(const Span& outline, std::uint32_t contours) {
        std::uint64_t at = 10;
        std::uint32_t points = 0;
        for (std::uint32_t c = 0; c < contours; ++c, at += 2) {
            // The field holds the index of the contour's last point, so ends of 3 and 7 mean 4 and
            // then 8 points in all.
            const std::uint32_t end = outline.U16(at, "a contour's end") + 1;
            if (end <= points) Fault("a glyph's contours run backwards");
            points = end;
        }
        // Steps over the length field and the instructions it counts, to the first flag.
        at += 2 + outline.U16(at, "a glyph's instructions");
        std::uint64_t xBytes = 0, yBytes = 0;
        for (std::uint32_t i = 0; i < points;) {
            const std::uint32_t flags = outline.Byte(at++, "a glyph's flags");
            std::uint32_t repeat = 1;
            // Bit 8 says the next byte tells how many more points share these flags: a 3 there
            // covers four points.
            if (flags & 8) repeat += outline.Byte(at++, "a glyph's flags");
            // An x takes one byte with bit 2 set; without it, none when bit 16 says it repeats the
            // last x, and two otherwise. Bits 4 and 32 do the same for y.
            xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
            yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
            i += repeat;
        }
        if (!outline.Holds(at, xBytes + yBytes)) Fault("a glyph's points lie past its outline's end");
    }

    void CheckComposite(const Span& outline, int depth) const {
        std::uint64_t at = 10;
        for (bool more = true; more;) {
            const std::uint32_t flags = outline.U16(at, "a glyph component");
            const std::uint32_t part = outline.U16(at + 2, "a glyph component");
            // stb_truetype reads a component placed by matching points as if it had no offsets,
            // and would take what follows out of step.
            if ((flags & 2) == 0) Fault("a glyph component placed by matching points is not read");
            // Flags and glyph number take four bytes, then the offsets four or two, then one
            // scale, two scales or a 2 by 2 matrix. Flags of 1 + 2 + 8 make 4 + 4 + 2 = 10 bytes.
            at += 4 + ((flags & 1) ? 4 : 2);
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!outline.Holds(0, at)) Fault("a glyph component lies past its outline's end");
            // Must come before the recursion, as Outline looks the part up in loca by its number.
            if (part >= glyphs_) Fault("a glyph component names glyph ", part, " of ", glyphs_);
            CheckGlyph(part, depth + 1);
            // The loop ends even if this bit stays set, since `at` grows with each component and
            // may not pass the outline's end.
            more = (flags & 32) != 0;
        }
    }

    // The character map stb_truetype picks: the last Unicode one among the encodings.
    [[nodiscard]] Span IndexMap() const {
        const std::uint32_t count = cmap_.U16(2, "cmap's encoding count");
        std::uint64_t chosen = 0;
        bool found = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t record = 4 + std::uint64_t{8} * i;
            const std::uint32_t platform = cmap_.U16(record, "a cmap encoding");
            const std::uint32_t encoding = cmap_.U16(record + 2, "a cmap encoding");
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                // The search goes on after a match, so a later Unicode map replaces an earlier
                // one.
                chosen = cmap_.U32(record + 4, "a cmap encoding");
                found = true;
            }
        }
        if (!found) Fault("cmap has no Unicode character map");
        if (!cmap_.Holds(chosen, 4)) Fault("the character map lies past cmap's end");
        // The span runs to the end of cmap, not to the length the map itself states, so reads are
        // bounded by the table.
        return cmap_.Sub(chosen, cmap_.Size - chosen, "the character map");
    }

    // Glyph 0 stands for a character the map does not hold.
    [[nodiscard]] std::uint32_t GlyphOf(std::uint32_t codepoint) const {
        const std::uint32_t format = indexMap_.U16(0, "the character map's format");
        switch (format) {
            case 0:
                // Six header bytes precede one byte per character: a length of 262 covers
                // characters 0 to 255.
                if (codepoint + 6 >= indexMap_.U16(2, "the character map")) return 0;
                return indexMap_.Byte(6 + std::uint64_t{codepoint}, "a character's glyph");
            case 4:
                return GlyphOfSegment(codepoint);
            case 6: {
                const std::uint32_t firstCode = indexMap_.U16(6, "the character map");
                const std::uint32_t count = indexMap_.U16(8, "the character map");
                if (codepoint < firstCode || codepoint >= firstCode + count) return 0;
                // With a first code of 32, character 65 is entry 33, at byte 10 + 66 = 76.
                return indexMap_.U16(10 + 2 * std::uint64_t{codepoint - firstCode}, "a character's glyph");
            }
            case 12:
            case 13:
                return GlyphOfGroup(codepoint, format == 12);
            default:
                Fault("the character map's format ", format, " is not read");
        }
    }

    // Format 4: stb_truetype's binary search trusts the header's search fields, so they must be the
    // ones the segment count gives; then the segment's glyph, wherever its offset points.
    [[nodiscard]] std::uint32_t GlyphOfSegment(std::uint32_t codepoint) const {
        // The header stores twice the segment count.
        const std::uint32_t segments = indexMap_.U16(6, "the character map") / 2;
        std::uint32_t range = 1, selector = 0;
        // Finds the largest power of two within the segment count and its exponent: 39 segments
        // give 32 and 5, so the header must hold 64, 5 and 14.
        while (range * 2 <= segments) {
            range *= 2;
            ++selector;
        }
        if (segments == 0 || indexMap_.U16(8, "the character map") != 2 * range ||
            indexMap_.U16(10, "the character map") != selector ||
            indexMap_.U16(12, "the character map") != 2 * (segments - range))
            Fault("the character map's search fields do not fit its segments");
        (void)indexMap_.Sub(14, std::uint64_t{8} * segments + 2, "the character map's segments");
        // Each segment's end must be above the one before, or a binary search could miss the right
        // segment.
        for (std::uint32_t s = 1; s < segments; ++s)
            if (indexMap_.U16(12 + 2 * std::uint64_t{s}, "a segment") >=
                indexMap_.U16(14 + 2 * std::uint64_t{s}, "a segment"))
                Fault("the character map's segments are out of order");
        for (std::uint32_t s = 0; s < segments; ++s) {
            if (indexMap_.U16(14 + 2 * std::uint64_t{s}, "a segment") < codepoint) continue;
            // The starts come after all the ends and two bytes of padding; the deltas and then the
            // range offsets follow, each array two bytes per segment.
            const std::uint64_t segment = 16 + 2 * std::uint64_t{segments} + 2 * s;
            const std::uint32_t start = indexMap_.U16(segment, "a segment");
            // The character falls in the gap before this segment.
            if (codepoint < start) return 0;
            const std::uint64_t rangeOffset = segment + 4 * std::uint64_t{segments};
            const std::uint32_t offset = indexMap_.U16(rangeOffset, "a segment");
            // The sum is taken modulo 65536, so a large delta acts as a negative one: 65 + 65500
            // gives glyph 29.
            if (offset == 0) return (codepoint + indexMap_.U16(segment + 2 * segments, "a segment")) & 0xffff;
            // The offset counts from the place where it is itself stored, not from the start of
            // the map.
            return indexMap_.U16(rangeOffset + offset + 2 * std::uint64_t{codepoint - start},
                                 "a character's glyph");
        }
        return 0;
    }

    // Formats 12 and 13: groups of characters in order, searched as stb_truetype does.
    [[nodiscard]] std::uint32_t GlyphOfGroup(std::uint32_t codepoint, bool counting) const {
        // Held in 64 bits so that twelve bytes times any 32-bit count cannot wrap.
        const std::uint64_t groups = indexMap_.U32(12, "the character map");
        (void)indexMap_.Sub(16, 12 * groups, "the character map's groups");
        for (std::uint64_t g = 0; g < groups; ++g) {
            const std::uint64_t at = 16 + 12 * g;
            const std::uint32_t start = indexMap_.U32(at, "a group"), end = indexMap_.U32(at + 4, "a group");
            // Eight bytes back from this group is the end of the one before, so groups may neither
            // touch the same character nor run backwards.
            if (end < start || (g > 0 && start <= indexMap_.U32(at - 8, "a group")))
                Fault("the character map's groups are out of order");
        }
        for (std::uint64_t g = 0; g < groups; ++g) {
            const std::uint64_t at = 16 + 12 * g;
            const std::uint32_t start = indexMap_.U32(at, "a group");
            if (codepoint < start || codepoint > indexMap_.U32(at + 4, "a group")) continue;
            const std::uint32_t glyph = indexMap_.U32(at + 8, "a group");
            // In a group starting at 100 with glyph 40, character 105 is glyph 45 in format 12 and
            // glyph 40 in format 13.
            return counting ? glyph + (codepoint - start) : glyph;
        }
        return 0;
    }

    // The spans view the caller's bytes without copying them, so a Font must not outlive the font
    // data.
    Span file_;
    Span head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_, indexMap_;
    std::uint32_t glyphs_ = 0;
    std::uint32_t longMetrics_ = 0;
    // Either 0 for short or 1 for long locations once CheckLocations has passed.
    std::uint32_t longLocations_ = 0;
};

}  // namespace

void CheckTrueType(std::string_view font, int first, int count) {
    if (font.size() < 12) Fault("the file is ", font.size(), " bytes, too short for a font");
    const std::string_view version = font.substr(0, 4);
    // The length is given because the literal holds zero bytes, and a view made from the pointer
    // alone would stop at the first.
    if (version != std::string_view("\0\1\0\0", 4) && version != "true")
        Fault("the file is not a TrueType font (a collection or an OpenType CFF font is not read)");
    // Even a count of zero characters has the tables checked here.
    const Font checked(font);
    for (int c = first; c < first + count; ++c)
        checked.CheckCharacter(static_cast<std::uint32_t>(c));
}

}  // namespace engine
