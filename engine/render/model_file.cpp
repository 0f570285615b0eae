/*
 * Turns binary glTF files into flat triangle lists in the engine's frame. ReadFile loads a file's
 * bytes under a size limit and hands them to Read, which parses them with tinygltf and lets
 * SceneBaker walk one scene's node tree, multiplying transforms on the way down and writing every
 * triangle corner out in full. Elements stands between the baker and the file's raw buffers and
 * checks their bounds. Faults in a file's content leave as ModelFileError with the place in the
 * file; ListFolder and ReadFolder gather theirs as text instead, so one bad file does not stop the
 * others.
 */
#include "engine/render/model_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/base/regular_file.h"

// tinygltf is compiled here alone. Models hold no pictures we draw (their look is in the vertex
// colours), and a file names no other file: its buffers are in the .glb itself, so a hostile uri
// cannot make the reader open a path of its choosing.
// Its writer names std::ofstream even where files are not opened.
#include <fstream>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

namespace engine {
namespace {

// Far above the largest model of ours (a level's ground, a few hundred kilobytes).
constexpr std::size_t kMaxModelBytes = std::size_t{16} << 20;
// A model's nodes may draw one mesh many times; past this many vertices a file is taken as broken
// rather than let it fill the memory.
constexpr std::size_t kMaxVertices = std::size_t{4} << 20;
// Nodes nested deeper than this are taken as a loop.
constexpr int kMaxDepth = 64;

using Matrix = std::array<double, 16>;  // column order, as glTF writes it

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Applies b first and then a, so a parent goes on the left. Element (row r, column c) sits at c *
// 4 + r: a parent that scales by 2 and moves x by 5, times a child that moves x by 2, gives
// out[12] = 2 * 2 + 5 = 9.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return out;
}

// A full matrix is taken as it stands; otherwise scale, then rotation, then translation are
// combined, and a part that is absent falls back to its identity.
Matrix LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    const double tx = node.translation.size() == 3 ? node.translation[0] : 0;
    const double ty = node.translation.size() == 3 ? node.translation[1] : 0;
    const double tz = node.translation.size() == 3 ? node.translation[2] : 0;
    double qx = 0, qy = 0, qz = 0, qw = 1;
    if (node.rotation.size() == 4) {
        qx = node.rotation[0], qy = node.rotation[1], qz = node.rotation[2], qw = node.rotation[3];
        // The formula below holds only for a unit quaternion. One of length zero is left alone,
        // and its zero terms then give no rotation.
        const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        if (n > 0) qx /= n, qy /= n, qz /= n, qw /= n;
    }
    const double sx = node.scale.size() == 3 ? node.scale[0] : 1;
    const double sy = node.scale.size() == 3 ? node.scale[1] : 1;
    const double sz = node.scale.size() == 3 ? node.scale[2] : 1;
    // Each of the first three columns is a rotated axis times that axis's scale, and the fourth is
    // the translation. A half turn about y (0, 1, 0, 0) makes the first column (-sx, 0, 0) and the
    // third (0, 0, -sz).
    return {(1 - 2 * (qy * qy + qz * qz)) * sx,
            2 * (qx * qy + qz * qw) * sx,
            2 * (qx * qz - qy * qw) * sx,
            0,
            2 * (qx * qy - qz * qw) * sy,
            (1 - 2 * (qx * qx + qz * qz)) * sy,
            2 * (qy * qz + qx * qw) * sy,
            0,
            2 * (qx * qz + qy * qw) * sz,
            2 * (qy * qz - qx * qw) * sz,
            (1 - 2 * (qx * qx + qy * qy)) * sz,
            0,
            tx,
            ty,
            tz,
            1};
}

// Where the file's x (on the model's left) turns into the engine's (on its right).
Vec3 Mirrored(double x, double y, double z) {
    // Flipping one axis changes the handedness, so positions and normals both have to pass through
    // here, and the winding of the triangles has to follow (see Primitive).
    return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)};
}

// One accessor's elements, bounds-checked against its buffer once so that reading them cannot run
// past it.
class Elements {
public:
    // Follows the chain from accessor to buffer view to buffer, checking each index before it is
    // used. where_ is set first because Fail puts it in front of every message.
    Elements(const tinygltf::Model& model, int index, const std::string& where) : where_(where) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            Fail("no accessor " + std::to_string(index));
        const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) Fail("sparse accessors are not read");
        // An accessor may legally have no buffer view (index -1, meaning all zeros); such a one is
        // refused here too.
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
            Fail("no buffer view " + std::to_string(a.bufferView));
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            Fail("no buffer " + std::to_string(view.buffer));
        const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (components_ <= 0 || size <= 0) Fail("unknown element type");
        type_ = a.componentType;
        normalized_ = a.normalized;
        count_ = a.count;
        const std::size_t element = static_cast<std::size_t>(components_) * static_cast<std::size_t>(size);
        // A stride of 0 means the elements are packed tightly, one right after another.
        stride_ = view.byteStride != 0 ? view.byteStride : element;
        if (stride_ < element) Fail("byte stride " + std::to_string(stride_) + " is shorter than an element");
        // Subtracting from the size, once the offset is known to fit, avoids the wrap that adding
        // two huge numbers could cause.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            Fail("buffer view " + std::to_string(a.bufferView) + " runs past the end of its buffer");
        // The last element needs only its own bytes, not a whole stride: three elements of 12
        // bytes at a stride of 16 need 2 * 16 + 12 = 44 bytes, not 48.
        const std::size_t need = count_ == 0 ? 0 : a.byteOffset + (count_ - 1) * stride_ + element;
        // The count and the offset are also held against the view on their own, since with huge
        // values the sum in need could wrap round to a small number.
        if (count_ > view.byteLength || a.byteOffset > view.byteLength || need > view.byteLength)
            Fail(std::to_string(count_) + " elements run past the end of buffer view " +
                 std::to_string(a.bufferView));
        // Points into the model's own buffer, so the model must outlive this object.
        first_ = data.data() + view.byteOffset + a.byteOffset;
    }

    [[nodiscard]] std::size_t Count() const noexcept { return count_; }
    [[nodiscard]] int Components() const noexcept { return components_; }
    [[nodiscard]] int Type() const noexcept { return type_; }
    [[nodiscard]] bool Normalized() const noexcept { return normalized_; }

    // Component c of element i as a number (a normalized integer from 0 to 1, or -1 to 1).
    [[nodiscard]] double Number(std::size_t i, int c) const {
        // Neither i nor c is checked here: callers must keep i below Count() and c below
        // Components().
        const unsigned char* p = first_ + i * stride_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return Read<float>(p, c);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return Scaled(Read<std::uint8_t>(p, c), 255.0);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return Scaled(Read<std::uint16_t>(p, c), 65535.0);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return Read<std::uint32_t>(p, c);
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // The signed range has one more step below zero than above: -128 / 127 is about
                // -1.008, which the max brings back to -1.
                return std::max(-1.0, Scaled(Read<std::int8_t>(p, c), 127.0));
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                return std::max(-1.0, Scaled(Read<std::int16_t>(p, c), 32767.0));
            default:
                return 0;
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ModelFileError(where_ + ": " + what); }

private:
    template <typename T>
    static double Read(const unsigned char* p, int c) {
        T v;
        // Copied rather than read through a cast pointer, because an element in the file need not
        // be aligned for T.
        std::memcpy(&v, p + static_cast<std::size_t>(c) * sizeof(T), sizeof(T));
        return static_cast<double>(v);
    }
    [[nodiscard]] double Scaled(double v, double top) const { return normalized_ ? v / top : v; }

    std::string where_;
    const unsigned char* first_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stride_ = 0;
    int components_ = 0;
    int type_ = 0;
    bool normalized_ = false;
};

// Walks one scene and flattens it into out_: Bake starts at the root nodes, Node carries the
// transform down, Mesh splits into primitives and Primitive writes the vertices. The names passed
// along as from and where serve only the error messages.
class SceneBaker {
public:
    // Keeps references to both arguments, so they must live until Bake has returned.
    SceneBaker(const tinygltf::Model& model, const std::string& file) : model_(model), file_(file) {}

    std::vector<MeshVertex> Bake() {
        if (model_.scenes.empty()) throw ModelFileError(file_ + ": no scene to draw");
        // A default scene that is unset (-1) or out of range falls back to the first one.
        const std::size_t scene =
            model_.defaultScene >= 0 && static_cast<std::size_t>(model_.defaultScene) < model_.scenes.size()
                ? static_cast<std::size_t>(model_.defaultScene)
                : 0;
        for (int node : model_.scenes[scene].nodes)
            Node(node, kIdentity, 0, "scenes[" + std::to_string(scene) + "]");
        if (out_.empty()) throw ModelFileError(file_ + ": its scene has no triangles");
        // The member is moved out, which leaves out_ unspecified: a baker is good for one Bake.
        return std::move(out_);
    }

private:
    // Goes depth first. A mesh named by several nodes is written out once for each of them, with
    // that node's own transform.
    void Node(int index, const Matrix& parent, int depth, const std::string& from) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size())
            throw ModelFileError(file_ + ": " + from + ": no node " + std::to_string(index));
        const std::string where = "nodes[" + std::to_string(index) + "]";
        // Root nodes have depth 0, so 65 levels pass and the next one throws. This is also what
        // ends the recursion when a node is its own descendant.
        if (depth > kMaxDepth)
            throw ModelFileError(file_ + ": " + where + ": nested over " + std::to_string(kMaxDepth) +
                                 " deep (do its children lead back to it?)");
        const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
        const Matrix world = Multiply(parent, LocalMatrix(node));
        if (node.mesh >= 0) Mesh(node.mesh, world, where);
        for (int child : node.children)
            Node(child, world, depth + 1, where);
    }

    // The index is not negative here, because Node leaves out the nodes without a mesh; only the
    // upper end needs a check.
    void Mesh(int index, const Matrix& m, const std::string& from) {
        if (static_cast<std::size_t>(index) >= model_.meshes.size())
            throw ModelFileError(file_ + ": " + from + ": no mesh " + std::to_string(index));
        const tinygltf::Mesh& mesh = model_.meshes[static_cast<std::size_t>(index)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
            Primitive(mesh.primitives[p], m,
                      file_ + ": meshes[" + std::to_string(index) + "] (" + mesh.name + "): primitives[" +
                          std::to_string(p) + "]");
    }

    // Everything about the primitive is checked first: the attributes, the indices and the total
    // size. Only then are triangles built, one corner at a time, and appended to out_.
    void Primitive(const tinygltf::Primitive& prim, const Matrix& m, const std::string& where) {
        // tinygltf leaves the mode at -1 when it is not set, and glTF's default is triangles.
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
            throw ModelFileError(where + ": mode " + std::to_string(prim.mode) +
                                 ": only triangles are drawn");
        const auto position = prim.attributes.find("POSITION");
        if (position == prim.attributes.end()) throw ModelFileError(where + ": no POSITION");
        // The number of positions is the number of vertices; the other attributes must match it,
        // because a single index reads them all.
        const Elements points(model_, position->second, where + ": POSITION");
        if (points.Type() != TINYGLTF_COMPONENT_TYPE_FLOAT || points.Components() != 3)
            points.Fail("expected three floats a vertex");
        const std::optional<Elements> normals = Optional(prim, "NORMAL", where, points.Count());
        if (normals && (normals->Type() != TINYGLTF_COMPONENT_TYPE_FLOAT || normals->Components() != 3))
            normals->Fail("expected three floats a vertex");
        const std::optional<Elements> uvs = Optional(prim, "TEXCOORD_0", where, points.Count());
        if (uvs &&
            (uvs->Components() != 2 || (uvs->Type() != TINYGLTF_COMPONENT_TYPE_FLOAT && !uvs->Normalized())))
            uvs->Fail("expected two floats or normalized integers a vertex");
        // A fourth component, alpha, is accepted but not read.
        const std::optional<Elements> colours = Optional(prim, "COLOR_0", where, points.Count());
        if (colours && ((colours->Components() != 3 && colours->Components() != 4) ||
                        (colours->Type() != TINYGLTF_COMPONENT_TYPE_FLOAT && !colours->Normalized())))
            colours->Fail("expected three or four floats or normalized integers a vertex");
        const Vec3 tint = MaterialColour(prim.material, where);

        std::vector<std::uint32_t> order;
        if (prim.indices >= 0) {
            const Elements indices(model_, prim.indices, where + ": indices");
            if (indices.Components() != 1 || (indices.Type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                              indices.Type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                              indices.Type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
                indices.Fail("expected unsigned whole numbers");
            order.resize(indices.Count());
            for (std::size_t i = 0; i < order.size(); ++i) {
                // A double holds every 32-bit whole number exactly, so no index is changed by
                // passing through Number.
                const double v = indices.Number(i, 0);
                // This check is what keeps Number inside the buffers below, for the positions and
                // for the attributes of equal count.
                if (v >= static_cast<double>(points.Count()))
                    indices.Fail("index " + std::to_string(static_cast<std::uint64_t>(v)) + " is past the " +
                                 std::to_string(points.Count()) + " vertices");
                order[i] = static_cast<std::uint32_t>(v);
            }
        } else {
            // Without indices the vertices are taken in file order, three to a triangle.
            order.resize(points.Count());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<std::uint32_t>(i);
        }
        if (order.size() % 3 != 0)
            throw ModelFileError(where + ": " + std::to_string(order.size()) +
                                 " vertices do not make whole triangles");
        // Counts corners as written, not the file's shared vertices: a square of 4 points and 6
        // indices adds 6. Tested before the append, so the list cannot pass the limit.
        if (out_.size() + order.size() > kMaxVertices)
            throw ModelFileError(where + ": the model has over " + std::to_string(kMaxVertices) +
                                 " vertices");

        // Normals go by the inverse transpose (the cofactors, whose scale the normalizing drops).
        const Matrix& a = m;
        // Determinant of the upper 3 x 3 part; it is negative when the node's transform mirrors
        // the mesh.
        const double det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                           a[8] * (a[1] * a[6] - a[5] * a[2]);
        const double sign = det < 0 ? -1 : 1;
        // Stored column by column. A scale of (2, 1, 1) gives the diagonal (1, 2, 2), so a normal
        // along (1, 1, 0) leans to (1, 2, 0) and stays square to the stretched surface. The sign
        // matters for mirrors: a scale of (-1, 1, 1) has raw cofactors (1, -1, -1), which would
        // turn an upward normal down; times -1 they are (-1, 1, 1).
        const std::array<double, 9> cof = {
            sign * (a[5] * a[10] - a[6] * a[9]), sign * (a[6] * a[8] - a[4] * a[10]),
            sign * (a[4] * a[9] - a[5] * a[8]),  sign * (a[2] * a[9] - a[1] * a[10]),
            sign * (a[0] * a[10] - a[2] * a[8]), sign * (a[1] * a[8] - a[0] * a[9]),
            sign * (a[1] * a[6] - a[2] * a[5]),  sign * (a[2] * a[4] - a[0] * a[6]),
            sign * (a[0] * a[5] - a[1] * a[4])};
        for (std::size_t t = 0; t < order.size(); t += 3) {
            // glTF's front faces turn counter-clockwise in its right-handed frame; mirrored into
            // the engine's, the same faces turn the other way unless two corners swap (and a node
            // that mirrors the mesh itself turns it back).
            const bool inside_out = det < 0;
            // Corners 0, 1, 2 come out as 0, 2, 1 for an ordinary transform and as 0, 1, 2 for a
            // mirroring one.
            const std::array<std::uint32_t, 3> corner = {order[t], inside_out ? order[t + 1] : order[t + 2],
                                                         inside_out ? order[t + 2] : order[t + 1]};
            std::array<MeshVertex, 3> tri;
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = corner[static_cast<std::size_t>(k)];
                const double x = points.Number(i, 0), y = points.Number(i, 1), z = points.Number(i, 2);
                // One NaN or infinity would spread through the transform into the face normal, so
                // the whole file is refused.
                if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                    points.Fail("vertex " + std::to_string(i) + " is not a finite point");
                MeshVertex& v = tri[static_cast<std::size_t>(k)];
                v.Position =
                    Mirrored(a[0] * x + a[4] * y + a[8] * z + a[12], a[1] * x + a[5] * y + a[9] * z + a[13],
                             a[2] * x + a[6] * y + a[10] * z + a[14]);
                if (normals) {
                    const double nx = normals->Number(i, 0), ny = normals->Number(i, 1),
                                 nz = normals->Number(i, 2);
                    // Uses only the cofactors: a direction takes no translation, unlike the
                    // position above.
                    v.Normal = Mirrored(cof[0] * nx + cof[3] * ny + cof[6] * nz,
                                        cof[1] * nx + cof[4] * ny + cof[7] * nz,
                                        cof[2] * nx + cof[5] * ny + cof[8] * nz)
                                   .Normalized();
                }
                if (uvs) {
                    v.Uv[0] = static_cast<float>(uvs->Number(i, 0));
                    v.Uv[1] = static_cast<float>(uvs->Number(i, 1));
                }
                const Vec3 own = colours ? Vec3{static_cast<float>(colours->Number(i, 0)),
                                                static_cast<float>(colours->Number(i, 1)),
                                                static_cast<float>(colours->Number(i, 2))}
                                         : Vec3{1, 1, 1};
                // The material's colour is baked into each vertex: a vertex value of 0.5 under a
                // factor of 0.8 is stored as 0.4.
                v.Colour = {own.x * tint.x, own.y * tint.y, own.z * tint.z};
            }
            // Without a normal of its own (none in the file, or a zero one) a corner takes its face's.
            const Vec3 face =
                (tri[1].Position - tri[0].Position).Cross(tri[2].Position - tri[0].Position).Normalized();
            // The face normal comes from the corners after mirroring and swapping, so it agrees
            // with the winding that is written out.
            for (MeshVertex& v : tri) {
                // Written as a negated test so that a NaN length also takes the face's normal; a
                // plain "less than" would let it through.
                if (!(v.Normal.Length() > 0.5f)) v.Normal = face;
            }
            out_.insert(out_.end(), tri.begin(), tri.end());
        }
    }

    // An absent attribute gives nullopt and its default is used; one that is present but faulty
    // throws, as does a count that differs from the number of positions.
    std::optional<Elements> Optional(const tinygltf::Primitive& prim, const char* name,
                                     const std::string& where, std::size_t vertices) const {
        const auto it = prim.attributes.find(name);
        if (it == prim.attributes.end()) return std::nullopt;
        Elements e(model_, it->second, where + ": " + name);
        if (e.Count() != vertices)
            e.Fail(std::to_string(e.Count()) + " elements for " + std::to_string(vertices) + " vertices");
        return e;
    }

    // White is the neutral answer, leaving the vertex colours as they are, for a primitive with no
    // material or a factor of fewer than three numbers. The factor's alpha is not used.
    Vec3 MaterialColour(int index, const std::string& where) const {
        if (index < 0) return {1, 1, 1};
        if (static_cast<std::size_t>(index) >= model_.materials.size())
            throw ModelFileError(where + ": no material " + std::to_string(index));
        const std::vector<double>& f =
            model_.materials[static_cast<std::size_t>(index)].pbrMetallicRoughness.baseColorFactor;
        if (f.size() < 3) return {1, 1, 1};
        return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2])};
    }

    const tinygltf::Model& model_;
    const std::string& file_;
    std::vector<MeshVertex> out_;
};

// Pictures are not drawn from a model: taken as read and left out.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Returning true reports success to tinygltf; false would make it refuse a model just for
    // containing a picture.
    return true;
}

}  // namespace

std::vector<MeshVertex> ModelFile::Read(std::span<const unsigned char> bytes, const std::string& file) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    // An exception from the parser is turned into err with ok still false, so it takes the same
    // way out as an ordinary failure and callers need to catch only ModelFileError for it.
    try {
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        // Makes the parser's text fit one log line: trailing breaks and spaces go, and inner
        // breaks become semicolons, so "a\nb\n" reads "a;b".
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        std::replace(err.begin(), err.end(), '\n', ';');
        throw ModelFileError(
            file + ": not a glTF binary file we can read: " + (err.empty() ? "unknown fault" : err));
    }
    return SceneBaker(model, file).Bake();
}

std::vector<MeshVertex> ModelFile::ReadFile(const std::filesystem::path& path) {
    // The size limit also keeps the length well within the unsigned int that Read passes to
    // tinygltf.
    const FileRead read = ReadRegularFile(path, kMaxModelBytes, "a model file");
    if (!read.Ok()) throw ModelFileError(read.Error);
    const auto* data = reinterpret_cast<const unsigned char*>(read.Bytes.data());
    return Read({data, read.Bytes.size()}, path.string());
}

// Finds names and paths without opening a model. Faults go into errors, and whatever was found
// before one is still returned.
std::map<std::string, std::filesystem::path, std::less<>> ModelFile::ListFolder(
    const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::map<std::string, std::filesystem::path, std::less<>> files;
    std::error_code ec;
    // An empty path or a folder that does not exist gives an empty list and no error.
    if (!std::filesystem::is_directory(folder, ec)) return files;
    // Stepping with increment(ec) rather than ++ reports a failure through ec instead of throwing;
    // the loop then ends and the error is recorded after it.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != Extension) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) {
            // A folder, a FIFO or a device where a model belongs is named, never opened or entered.
            errors.push_back(it->path().string() + ": not a regular file");
            // Without this the iterator would go down into a folder that merely carries the model
            // extension.
            if (it->is_directory(kind)) it.disable_recursion_pending();
            continue;
        }
        // The name is the path below the folder, without extension and with forward slashes on
        // every platform: a file truck0 in the subfolder trucks becomes "trucks/truck0".
        std::filesystem::path name = std::filesystem::relative(it->path(), folder, ec);
        name.replace_extension();
        files[name.generic_string()] = it->path();
    }
    if (ec) errors.push_back(folder.string() + ": " + ec.message());
    return files;
}

std::map<std::string, std::vector<MeshVertex>, std::less<>> ModelFile::ReadFolder(
    const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::map<std::string, std::vector<MeshVertex>, std::less<>> models;
    for (const auto& [name, path] : ListFolder(folder, errors)) {
        // Caught inside the loop, so a file that fails is left out of the result with its message
        // in errors, and the rest are still read.
        try {
            models[name] = ReadFile(path);
        } catch (const ModelFileError& e) {
            errors.emplace_back(e.what());
        }
    }
    return models;
}

}  // namespace engine
