#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

// A line laid flush with its rect may pass it by a rounding error.
constexpr float kSlack = 0.5f;
// Each smaller size tried is this much of the one before.
constexpr float kShrinkStep = 0.95f;

}  // namespace

float TextLayout::Height() const noexcept {
    return face_ ? face_->LineHeight() * size_ * static_cast<float>(lines_.size()) : 0;
}

void TextLayout::Lay(const FontFace& face, std::string_view utf8, float size, float minSize, float width,
                     float height) {
    face_ = &face;
    text_ = utf8;
    glyphs_.clear();
    paragraphs_.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = utf8.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? utf8.size() : end;
        const std::size_t first = glyphs_.size();
        face.Shape(utf8.substr(start, stop - start), glyphs_);
        paragraphs_.push_back({first, glyphs_.size(), start});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (minSize <= 0 || minSize > size) minSize = size;
    for (float s = size;; s = std::max(minSize, s * kShrinkStep)) {
        Break(s, width);
        fits_ = widest_ <= width + kSlack && Height() <= height + kSlack;
        if (fits_ || s <= minSize) return;
    }
}

// Greedy: each line takes words while they fit the width.
void TextLayout::Break(float size, float width) {
    size_ = size;
    lines_.clear();
    widest_ = 0;
    const float limit = (width + kSlack) / size;
    for (const Paragraph& p : paragraphs_) {
        std::size_t lineStart = p.First;
        while (true) {
            // The glyphs up to the last space at which the line still fits, or the first word.
            std::size_t lineEnd = lineStart, next = p.End;
            float pen = 0, kept = 0;
            bool found = false;
            for (std::size_t i = lineStart; i <= p.End; ++i) {
                const bool space = i == p.End || text_[p.Byte + glyphs_[i].Cluster] == ' ';
                if (space && i > lineStart) {
                    if (pen > limit && found) break;
                    lineEnd = i;
                    kept = pen;
                    next = i == p.End ? p.End : i + 1;
                    found = true;
                    if (pen > limit) break;
                }
                if (i < p.End) pen += glyphs_[i].Advance;
            }
            if (!found) {
                lineEnd = p.End;
                next = p.End;
                kept = pen;
            }
            lines_.push_back({lineStart, lineEnd, kept * size});
            widest_ = std::max(widest_, kept * size);
            if (next >= p.End) break;
            lineStart = next;
        }
    }
}

}  // namespace engine
