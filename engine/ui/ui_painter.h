#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/gl_shader.h"
#include "engine/render/texture.h"
#include "engine/render/texture_library.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sliced_picture.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Text;
class World;

// Draws the widget trees of the running scene over the 3D view, each canvas scaled from its
// reference pixels to the window by CanvasSpace's one scale, in the same order the hit test reads them:
// images as their pictures in their tint (assets/textures/<name>.png, sliced by their border; a fill
// amount below one shows the filled part), or as rectangles of their tint when they name none; pictures
// made at run time as textures; texts in the interface font placed by their alignment within their rect.
// A button shows its state: framed thinly at rest, lighter with a light frame under the pointer,
// darker while pressed, ringed outside its frame while it has the keyboard's focus (so the pointer's
// button and the focused one never look alike), greyed and faded while not interactable, and lit with
// a tick while it marks the setting in force. The frame and the tick are the pictures "ui/outline" and
// "ui/tick". The vertices of a frame go to the GPU in one buffer that is reused from frame to frame.
// Needs a current GL context for its whole life.
class UiPainter {
public:
    // The pictures are read as the materials' textures are, by the window's decoder. Throws
    // std::runtime_error when no font for the interface is found (see FontLocator).
    explicit UiPainter(TextureLibrary::PictureReader readPicture);
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    // The pointer's state decides how buttons show: the one under the pointer is lit, and darkened
    // while the pointer is held down on it.
    struct PointerState {
        const Button* Hovered = nullptr;
        bool Held = false;
        // The keyboard's or gamepad's focus, ringed.
        const Button* Focused = nullptr;
    };

    void Draw(const World& world, int width, int height, PointerState pointer);

    // The stand-in network's rewarded video over everything: moving colour across the whole
    // screen, what it is and the seconds to its reward, a bar of the share played, and its close
    // control at `close` (reference pixels: x, y, width, height), lit while the pointer is over it.
    struct VideoAdState {
        float Played = 0;
        int SecondsLeft = 0;
        UiRect Close;
        bool CloseHovered = false;
    };
    void DrawVideoAd(int width, int height, const VideoAdState& video);

private:
    struct Vertex {
        float X, Y, U, V;
        Color Tint;
    };
    struct Batch {
        GLuint Texture;
        GLint First;
        GLsizei Count;
    };

    struct Corner {
        float X, Y, U, V;
    };
    void Widget(const GameObject& o);
    void Picture(const UiRect& r, const class Image& image, Color tint);
    void ButtonState(const UiRect& r, const Button& button, float border);
    // A hollow picture (a frame) leaves out its middle piece, which it would only fill with
    // transparent texels, and its edges past the depth their ink reaches (`shape`). A middle piece
    // of plain colours is drawn in them, without reading the texture.
    enum class Middle { Drawn, Left };
    void Sliced(const UiRect& r, float border, Color tint, GLuint texture, Middle middle = Middle::Drawn,
                const SlicedPicture* shape = nullptr);
    const SlicedPicture* ShapeOf(std::string_view name) const;
    void RadialPart(const UiRect& r, float amount, Color tint, GLuint texture);
    void Fill(float x, float y, float w, float h, Color tint);
    void Corners(const Corner& a, const Corner& b, const Corner& c, const Corner& d, Color tint,
                 GLuint texture);
    // The first two corners in `top`, the last two in `bottom`.
    void Corners(const Corner& a, const Corner& b, const Corner& c, const Corner& d, Color top, Color bottom,
                 GLuint texture);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color tint,
              GLuint texture);
    void Label(const UiRect& r, const Text& text, Color tint);
    const TextLayout& LayoutOf(const Text& text, std::string_view shown, const UiRect& r);
    GLuint SpriteTexture(const Sprite& sprite);
    bool IsSpriteTexture(GLuint texture) const;
    void Begin(int width, int height);
    void Flush(int width, int height);

    // A batch's texture for rectangles of plain colour, drawn by the shader that reads none.
    static constexpr GLuint kNoTexture = 0;

    // One of the interface's shaders, all of which take the window's size as uScreen.
    struct Program {
        Program(const char* vertex, const char* fragment);
        GlShader Shader;
        GLint Screen = -1;
    };

    Program pictures_;
    Program fills_;
    Program texts_;
    FontAtlas font_;
    TextureLibrary named_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint pictureSampler_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    // The turn of the nearest turned widget being drawn: its centre (reference pixels) and the
    // cosine and sine of its angle; none while upright.
    struct Turn {
        float X = 0, Y = 0, Cos = 1, Sin = 0;
    };
    Turn turn_;
    PointerState pointer_;
    // How much of their opacity the widgets being drawn keep: less inside a button that cannot be
    // pressed.
    float fade_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<const Canvas*> canvases_;
    std::string videoCaption_;
    // Each text widget's lines as last laid out, with what they were laid out from.
    struct LaidLabel {
        std::string Value;
        float Size = 0, MinSize = 0, Width = 0, Height = 0;
        bool Done = false;
        TextLayout Layout;
    };
    static constexpr std::size_t kMostLayouts = 4096;
    std::unordered_map<const Text*, LaidLabel> layouts_;
    // Pictures made at run time (downloads), uploaded the first time they show; the sprite is held
    // so that its address is not reused by another picture while the texture is kept.
    std::map<const Texture*, std::pair<Sprite, GLuint>> sprites_;
    // The named pictures' shapes as slices, noted as each is read.
    std::map<std::string, SlicedPicture, std::less<>> shapes_;
};

}  // namespace engine
