#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/mat4.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/translation.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
uniform mat4 uScreen;
out vec2 vUv;
out vec4 vTint;
void main() {
    vUv = aUv;
    vTint = aTint;
    gl_Position = uScreen * vec4(aPosition, 0.0, 1.0);
}
)";

// The pictures are read from the nearest of their levels at or above the size they show at (the
// bias turns the sampler's rounding into rounding down): one filtered read a pixel where blending
// two levels takes two, and the picture no softer than its own texels. A software renderer spends
// most of an interface pixel on that read.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = vTint * texture(uTexture, vUv, -0.5);
}
)";

// Text: the glyph's coverage in its tint over its outline, composed in one pass, as the outline drawn
// first and the glyph over it would leave them. The outline is black, so it adds only opacity.
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec2 glyph = texture(uTexture, vUv).rg;
    float ink = vTint.a * glyph.r;
    float alpha = ink + glyph.g * (1.0 - ink);
    fragColour = vec4(vTint.rgb * (ink / max(alpha, 1.0 / 255.0)), alpha);
}
)";

// Plain rectangles in their colour alone: a software renderer spends most of a textured pixel on
// the texture's read, which a rectangle does not need.
const char* kFillFragment = R"(#version 330 core
in vec4 vTint;
out vec4 fragColour;
void main() {
    fragColour = vTint;
}
)";

constexpr Color kFrame{0.1f, 0.1f, 0.12f, 0.85f};
constexpr float kFrameWidth = 4;  // reference pixels

constexpr Color kHighlight{0.95f, 0.72f, 0.12f, 1};
constexpr Color kHoverFrame{1, 1, 1, 0.9f};
constexpr Color kChosenFrame{0.55f, 1, 0.6f, 1};

// The frame of a button whose picture has no border of its own, and how far the focus ring stands
// outside the button (reference pixels).
constexpr float kDefaultBorder = 16;
constexpr float kFocusGap = 9;

constexpr std::string_view kOutline = "ui/outline";
constexpr std::string_view kTick = "ui/tick";

Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Grey and faded: a button that cannot be pressed keeps a trace of its colour only.
Color Greyed(Color c) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const auto toward = [grey](float v) { return (v * 0.25f + grey * 0.75f) * 0.6f; };
    return {toward(c.r), toward(c.g), toward(c.b), c.a * 0.8f};
}

}  // namespace

// Screen is looked up in the finished Shader, so Shader has to stay declared first: members are
// built in declaration order.
UiPainter::Program::Program(const char* vertex, const char* fragment)
    : Shader(vertex, fragment), Screen(Shader.Uniform("uScreen")) {}

UiPainter::UiPainter(TextureLibrary::PictureReader readPicture)
    : pictures_(kVertex, kFragment),
      fills_(kVertex, kFillFragment),
      texts_(kVertex, kTextFragment),
      named_(
          [this, read = std::move(readPicture)](std::string_view bytes, const std::string& name,
                                                std::string& error) {
              Sprite picture = read(bytes, name, error);
              if (picture) shapes_.insert_or_assign(name, SlicedPicture::Of(*picture));
              return picture;
          },
          TextureLibrary::Edges::Clamp) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Tint)));
    glBindVertexArray(0);
    vertices_.reserve(16384);
    batches_.reserve(64);
    glGenSamplers(1, &pictureSampler_);
    glSamplerParameteri(pictureSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(pictureSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(pictureSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pictureSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPainter::~UiPainter() {
    for (auto& [texture, entry] : sprites_)
        glDeleteTextures(1, &entry.second);
    glDeleteSamplers(1, &pictureSampler_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPainter::Begin(int width, int height) {
    // The canvas has the screen's aspect, so the two factors are one scale (up to rounding): the
    // interface is never stretched.
    scaleX_ = static_cast<float>(width) / CanvasSpace::Width();
    scaleY_ = static_cast<float>(height) / CanvasSpace::Height();
    vertices_.clear();
    batches_.clear();
    turn_ = {};
    fade_ = 1;
}

void UiPainter::Draw(const World& world, int width, int height, PointerState pointer) {
    if (width <= 0 || height <= 0) return;
    pointer_ = pointer;
    Begin(width, height);
    CanvasesInDrawOrder(world, canvases_);
    for (const Canvas* canvas : canvases_)
        Widget(canvas->Owner());
    Flush(width, height);
}

void UiPainter::DrawVideoAd(int width, int height, const VideoAdState& video) {
    if (width <= 0 || height <= 0) return;
    Begin(width, height);
    const float w = CanvasSpace::Width(), h = CanvasSpace::Height();
    // Bands of colour sliding down the screen as the video plays: a picture that visibly moves.
    constexpr int kBands = 8;
    const float shift = video.Played * 6;
    for (int i = -1; i < kBands; ++i) {
        const float t = static_cast<float>(i) + (shift - static_cast<float>(static_cast<int>(shift)));
        const float phase = static_cast<float>((i + static_cast<int>(shift)) % 3);
        const Color band{0.1f + 0.25f * phase, 0.2f + 0.1f * (2 - phase), 0.45f + 0.15f * phase, 1};
        Fill(0, t * h / kBands, w, h / kBands + 1, band);
    }
    Text title;
    title.Value = Translation::Of("Stand-in video ad");
    title.FontSize = 96;
    const UiRect titleRect{0, h * 0.3f, w, 140};
    Text caption;
    videoCaption_ = video.SecondsLeft > 0
                        ? Translation::Format("Reward in {} s", std::to_string(video.SecondsLeft))
                        : std::string(Translation::Of("Reward"));
    caption.Value = videoCaption_;
    caption.FontSize = 56;
    const UiRect captionRect{0, h * 0.3f + 160, w, 90};
    Label(titleRect, title, Color{1, 1, 1, 1});
    Label(captionRect, caption, Color{1, 1, 1, 1});
    Fill(0, h - 24, w, 24, Color{0, 0, 0, 0.6f});
    Fill(0, h - 24, w * video.Played, 24, kHighlight);
    const UiRect& c = video.Close;
    Fill(c.X, c.Y, c.Width, c.Height, Color{0.05f, 0.05f, 0.07f, 0.9f});
    const Color frame = video.CloseHovered ? kHighlight : Color{1, 1, 1, 1};
    Fill(c.X, c.Y, c.Width, kFrameWidth, frame);
    Fill(c.X, c.Y + c.Height - kFrameWidth, c.Width, kFrameWidth, frame);
    Fill(c.X, c.Y, kFrameWidth, c.Height, frame);
    Fill(c.X + c.Width - kFrameWidth, c.Y, kFrameWidth, c.Height, frame);
    Text cross;
    cross.Value = "X";
    cross.FontSize = 64;
    Label(c, cross, Color{1, 1, 1, 1});
    Flush(width, height);
}

void UiPainter::Widget(const GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    const UiRect r = WidgetRect(o);
    const Turn outer = turn_;
    const float outerFade = fade_;
    if (const auto* rect = o.GetComponent<RectTransform>(); rect && rect->Rotation != 0) {
        constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
        turn_ = {r.CenterX(), r.CenterY(), std::cos(rect->Rotation * kDegToRad),
                 std::sin(rect->Rotation * kDegToRad)};
    }
    const Button* button = o.GetComponent<Button>();
    const bool shown = button && button->Enabled();
    const bool live = shown && button->Interactable;
    const bool chosen = shown && !button->Interactable && button->MarksChoice;
    const bool hovered = live && button == pointer_.Hovered;
    const Image* image = o.GetComponent<Image>();
    if (image && image->Enabled()) {
        Color tint = image->Tint;
        if (shown && !live && !chosen)
            tint = Greyed(tint);
        else if (hovered && pointer_.Held)
            tint = Scaled(tint, 0.72f);
        else if (hovered)
            tint = Lighter(tint, 0.2f);
        else if (chosen)
            tint = Lighter(tint, 0.12f);
        Picture(r, *image, tint);
    }
    if (shown) ButtonState(r, *button, image && image->Border > 0 ? image->Border : kDefaultBorder);
    if (shown && !live && !chosen) fade_ *= 0.55f;
    if (const Text* text = o.GetComponent<Text>(); text && text->Enabled() && !text->Value.empty())
        Label(r, *text, text->Tint);
    for (const auto& child : o.Children())
        Widget(*child);
    turn_ = outer;
    fade_ = outerFade;
}

void UiPainter::Picture(const UiRect& r, const Image& image, Color tint) {
    const float amount = image.FillAmount();
    GLuint texture = kNoTexture;
    if (image.RuntimeSprite && image.RuntimeSprite->Width > 0)
        texture = SpriteTexture(image.RuntimeSprite);
    else if (!image.SpriteName.empty())
        texture = named_.Find(image.SpriteName);
    if (image.RadialFill && amount < 1) {
        RadialPart(r, amount, tint, texture == kNoTexture ? named_.White() : texture);
        return;
    }
    const UiRect part{r.X, r.Y, r.Width * amount, r.Height};
    if (texture == kNoTexture)
        Fill(part.X, part.Y, part.Width, part.Height, tint);
    else if (image.Border > 0)
        Sliced(part, image.Border, tint, texture, Middle::Drawn,
               image.RuntimeSprite ? nullptr : ShapeOf(image.SpriteName));
    else
        Quad(part.X, part.Y, part.X + part.Width, part.Y + part.Height, 0, 0, amount, 1, tint, texture);
}

void UiPainter::ButtonState(const UiRect& r, const Button& button, float border) {
    const bool live = button.Interactable;
    const bool chosen = !live && button.MarksChoice;
    const bool hovered = live && &button == pointer_.Hovered;
    const bool focused = live && &button == pointer_.Focused;
    const GLuint outline = named_.Find(kOutline);
    if (outline == named_.White()) {
        // Without the frame's picture, a frame of plain bars.
        const Color frame = focused || hovered ? kHighlight : kFrame;
        const float f = focused ? kFrameWidth * 2 : kFrameWidth;
        Fill(r.X, r.Y, r.Width, f, frame);
        Fill(r.X, r.Y + r.Height - f, r.Width, f, frame);
        Fill(r.X, r.Y, f, r.Height, frame);
        Fill(r.X + r.Width - f, r.Y, f, r.Height, frame);
        return;
    }
    const Color frame = chosen ? kChosenFrame : hovered ? kHoverFrame : kFrame;
    const SlicedPicture* frameShape = ShapeOf(kOutline);
    Sliced(r, chosen ? border * 1.4f : border, frame, outline, Middle::Left, frameShape);
    if (focused) {
        const UiRect ring{r.X - kFocusGap, r.Y - kFocusGap, r.Width + 2 * kFocusGap,
                          r.Height + 2 * kFocusGap};
        Sliced(ring, (border + kFocusGap) * 1.3f, kHighlight, outline, Middle::Left, frameShape);
    }
    if (chosen) {
        const float side = std::min(48.0f, r.Height * 0.45f);
        const float x = r.X + r.Width - side - side * 0.2f, y = r.Y + side * 0.2f;
        Quad(x, y, x + side, y + side, 0, 0, 1, 1, Color{1, 1, 1, 1}, named_.Find(kTick));
    }
}

// Nine pieces: the picture's corners at `border` reference pixels, its edges stretched along, its
// middle across; a rect too small for two corners shrinks them to fit.
void UiPainter::Sliced(const UiRect& r, float border, Color tint, GLuint texture, Middle middle,
                       const SlicedPicture* shape) {
    if (r.Width <= 0 || r.Height <= 0) return;
    const float b = std::min({border, r.Width / 2, r.Height / 2});
    const float xs[] = {r.X, r.X + b, r.X + r.Width - b, r.X + r.Width};
    const float ys[] = {r.Y, r.Y + b, r.Y + r.Height - b, r.Y + r.Height};
    constexpr float uvs[] = {0, 0.25f, 0.75f, 1};
    const bool hollow = middle == Middle::Left;
    const SlicedPicture::Gradient* plain =
        !hollow && shape && shape->PlainMiddle ? &*shape->PlainMiddle : nullptr;
    const float ink = hollow && shape ? shape->EdgeInk : 1;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            float x0 = xs[column], x1 = xs[column + 1], y0 = ys[row], y1 = ys[row + 1];
            float u0 = uvs[column], u1 = uvs[column + 1], v0 = uvs[row], v1 = uvs[row + 1];
            if (x1 <= x0 || y1 <= y0) continue;
            if (row == 1 && column == 1) {
                if (hollow || plain) continue;
            } else if (row == 1 && column == 0) {
                x1 = x0 + b * ink;
                u1 = 0.25f * ink;
            } else if (row == 1) {
                x0 = x1 - b * ink;
                u0 = 1 - 0.25f * ink;
            } else if (column == 1 && row == 0) {
                y1 = y0 + b * ink;
                v1 = 0.25f * ink;
            } else if (column == 1) {
                y0 = y1 - b * ink;
                v0 = 1 - 0.25f * ink;
            }
            Quad(x0, y0, x1, y1, u0, v0, u1, v1, tint, texture);
        }
    if (plain && xs[2] > xs[1] && ys[2] > ys[1]) {
        const auto times = [](Color a, Color c) { return Color{a.r * c.r, a.g * c.g, a.b * c.b, a.a * c.a}; };
        Corners({xs[1], ys[1], 0, 0}, {xs[2], ys[1], 0, 0}, {xs[2], ys[2], 0, 0}, {xs[1], ys[2], 0, 0},
                times(tint, plain->Top), times(tint, plain->Bottom), kNoTexture);
    }
}

const SlicedPicture* UiPainter::ShapeOf(std::string_view name) const {
    const auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

// The part of the picture swept clockwise from the top by `amount` of a turn: a fan of triangles
// from the centre to the rect's edge, each a quad with two corners on one point.
void UiPainter::RadialPart(const UiRect& r, float amount, Color tint, GLuint texture) {
    constexpr int kSteps = 48;
    const float cx = r.CenterX(), cy = r.CenterY();
    const auto edge = [&](float turn) {
        const float a = turn * 2 * std::numbers::pi_v<float>;
        const float dx = std::sin(a), dy = -std::cos(a);
        const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
        const float u = 0.5f + dx * k, v = 0.5f + dy * k;
        return Corner{r.X + u * r.Width, r.Y + v * r.Height, u, v};
    };
    const Corner centre{cx, cy, 0.5f, 0.5f};
    const int steps = static_cast<int>(std::ceil(amount * kSteps));
    for (int i = 0; i < steps; ++i) {
        const float from = static_cast<float>(i) / kSteps;
        const float to = std::min(amount, static_cast<float>(i + 1) / kSteps);
        const Corner a = edge(from), b = edge(to);
        Corners(centre, a, b, b, tint, texture);
    }
}

void UiPainter::Fill(float x, float y, float w, float h, Color tint) {
    if (w <= 0 || h <= 0 || tint.a <= 0) return;
    Quad(x, y, x + w, y + h, 0, 0, 0, 0, tint, kNoTexture);
}

void UiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color tint, GLuint texture) {
    Corners({x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}, tint, texture);
}

void UiPainter::Corners(const Corner& a, const Corner& b, const Corner& c, const Corner& d, Color tint,
                        GLuint texture) {
    Corners(a, b, c, d, tint, tint, texture);
}

void UiPainter::Corners(const Corner& a, const Corner& b, const Corner& c, const Corner& d, Color top,
                        Color bottom, GLuint texture) {
    if (batches_.empty() || batches_.back().Texture != texture)
        batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
    top.a *= fade_;
    bottom.a *= fade_;
    // Each corner turned about the turned widget's centre (y runs down, so a positive angle turns
    // clockwise on the screen), then scaled to the window.
    const auto corner = [&](const Corner& p, Color tint) {
        const float dx = p.X - turn_.X, dy = p.Y - turn_.Y;
        return Vertex{(turn_.X + dx * turn_.Cos - dy * turn_.Sin) * scaleX_,
                      (turn_.Y + dx * turn_.Sin + dy * turn_.Cos) * scaleY_, p.U, p.V, tint};
    };
    const Vertex va = corner(a, top), vb = corner(b, top), vc = corner(c, bottom), vd = corner(d, bottom);
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
    batches_.back().Count += 6;
}

namespace {

// Where a run of `length` starts within [start, start + span] by its alignment.
float Aligned(Text::Align align, float start, float span, float length) {
    // A run of 80 in a span of 200 from 100 starts at 100, 220 or 160. In the middle, one longer
    // than its span hangs over both ends evenly.
    switch (align) {
        case Text::Align::Start:
            return start;
        case Text::Align::End:
            return start + span - length;
        case Text::Align::Middle:
            break;
    }
    return start + (span - length) / 2;
}

}  // namespace

const TextLayout& UiPainter::LayoutOf(const Text& text, std::string_view shown, const UiRect& r) {
    // Kept by the text widget's address and checked against what it holds now, so a widget that
    // is gone and another at its address are laid out anew, never mistaken for one another.
    if (layouts_.size() > kMostLayouts) layouts_.clear();
    LaidLabel& laid = layouts_[&text];
    const float size = static_cast<float>(text.FontSize), minSize = static_cast<float>(text.MinFontSize);
    if (!laid.Done || laid.Value != shown || laid.Size != size || laid.MinSize != minSize ||
        laid.Width != r.Width || laid.Height != r.Height) {
        laid.Value.assign(shown);
        laid.Size = size;
        laid.MinSize = minSize;
        laid.Width = r.Width;
        laid.Height = r.Height;
        laid.Layout.Lay(font_.Face(), laid.Value, size, minSize, r.Width, r.Height);
        laid.Done = true;
    }
    return laid.Layout;
}

// Lines placed in the widget's rect by the text's alignment, each glyph on its dark outline, so that
// light text stays readable over light images. Glyphs are drawn at the pixel size they show at, each
// from a whole pixel, so that a texel of the sheet lands on one pixel of the screen.
void UiPainter::Label(const UiRect& r, const Text& text, Color tint) {
    const TextLayout& layout = LayoutOf(text, text.Shown(), r);
    const FontFace& face = font_.Face();
    const float size = layout.Size();
    const int pixels = static_cast<int>(std::lround(size * scaleY_));
    const auto snapX = [&](float x) { return std::round(x * scaleX_) / scaleX_; };
    const auto snapY = [&](float y) { return std::round(y * scaleY_) / scaleY_; };
    float baseline = Aligned(text.Vertical(), r.Y, r.Height, layout.Height()) + face.Ascent() * size;
    const std::vector<FontFace::Glyph>& glyphs = layout.Glyphs();
    for (const TextLayout::Line& line : layout.Lines()) {
        float pen = Aligned(text.Horizontal(), r.X, r.Width, line.Width);
        const float y = snapY(baseline);
        for (std::size_t i = line.First; i < line.End; ++i) {
            const FontFace::Glyph& shaped = glyphs[i];
            const FontAtlas::Glyph g = font_.Get(shaped.Index, pixels);
            if (g.X1 > g.X0) {
                const float x = snapX(pen + shaped.OffsetX * size), top = y + snapY(shaped.OffsetY * size);
                Quad(x + g.X0 / scaleX_, top + g.Y0 / scaleY_, x + g.X1 / scaleX_, top + g.Y1 / scaleY_, g.U0,
                     g.V0, g.U1, g.V1, tint, g.Texture);
            }
            pen += shaped.Advance * size;
        }
        baseline += face.LineHeight() * size;
    }
}

GLuint UiPainter::SpriteTexture(const Sprite& sprite) {
    // Each picture is uploaded once, so pixels changed afterwards would not show, and its texture
    // stays until the painter is destroyed. The binding made here need not be undone, as Flush
    // binds each picture batch's texture itself.
    if (auto it = sprites_.find(sprite.get()); it != sprites_.end()) return it->second.second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->Width, sprite->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->Rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sprites_.emplace(sprite.get(), std::make_pair(sprite, texture));
    return texture;
}

bool UiPainter::IsSpriteTexture(GLuint texture) const {
    return std::any_of(sprites_.begin(), sprites_.end(),
                       [texture](const auto& entry) { return entry.second.second == texture; });
}

void UiPainter::Flush(int width, int height) {
    if (vertices_.empty()) return;
    font_.Upload();
    glViewport(0, 0, width, height);
    const Mat4 screen = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
    for (const Program* p : {&fills_, &texts_, &pictures_}) {
        glUseProgram(p->Shader.Id());
        glUniformMatrix4fv(p->Screen, 1, GL_FALSE, screen.Data());
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each frame lets the driver keep drawing last frame's while this one is filled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    GLuint program = pictures_.Shader.Id();
    GLuint boundSampler = 0;
    glBindSampler(0, 0);
    for (const Batch& b : batches_) {
        const GLuint wanted = (b.Texture == kNoTexture           ? fills_
                               : font_.IsGlyphTexture(b.Texture) ? texts_
                                                                 : pictures_)
                                  .Shader.Id();
        if (wanted != program) glUseProgram(wanted);
        program = wanted;
        if (b.Texture != kNoTexture) glBindTexture(GL_TEXTURE_2D, b.Texture);
        // The named pictures have their levels; the glyph sheet and the downloaded pictures have one.
        const GLuint sampler =
            wanted == pictures_.Shader.Id() && !IsSpriteTexture(b.Texture) ? pictureSampler_ : 0;
        if (sampler != boundSampler) glBindSampler(0, sampler);
        boundSampler = sampler;
        glDrawArrays(GL_TRIANGLES, b.First, b.Count);
    }
    if (boundSampler != 0) glBindSampler(0, 0);
    glBindVertexArray(0);
}

}  // namespace engine
