// The GL renderer's batches: vertices queued while texture, blend mode and
// program stay the same, and drawn in one call.
#include <algorithm>
#include <bit>
#include <cstring>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRendererImpl.h"

namespace displaykit {

namespace {

// One fixed-function blend setup for the colour channels, computed as src times its factor,
// combined by the equation with dst times its factor. Colours arrive premultiplied, so a source
// colour already carries its own alpha. The alpha channel gets separate factors in applyBlend.
struct BlendFactors {
    GLenum equation, src, dst;
};

// Maps a mode to its colour blend. Modes without a case of their own land in the default, plain
// premultiplied source-over, and effectiveBlend has to list the same modes as this switch or a
// mode is folded into NORMAL before it gets here.
BlendFactors blendFactors(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE};
        case BlendMode::MULTIPLY:
            // The second term keeps the destination where the source is transparent. A half-opaque
            // source of colour 0.5 is 0.25 premultiplied; over 0.8 it gives 0.25 * 0.8 + 0.8 * 0.5
            // = 0.6, halfway between 0.8 and the full product 0.4.
            return {GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        case BlendMode::SCREEN:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_COLOR};
        case BlendMode::SUBTRACT:
            // Reverse subtract computes destination minus source; the plain subtract equation
            // would give the opposite sign.
            return {GL_FUNC_REVERSE_SUBTRACT, GL_ONE, GL_ONE};
        case BlendMode::LIGHTEN:
            // GL ignores the factors for GL_MAX and GL_MIN, so the two GL_ONE values here and in
            // DARKEN are only placeholders.
            return {GL_MAX, GL_ONE, GL_ONE};
        case BlendMode::DARKEN:
            return {GL_MIN, GL_ONE, GL_ONE};
        case BlendMode::ERASE:
            return {GL_FUNC_ADD, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
        case BlendMode::ALPHA:
            return {GL_FUNC_ADD, GL_ZERO, GL_SRC_ALPHA};
        default:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

// Whether every value of v[0, total) has the bits of the one `comps` places
// before it, which makes each group of `comps` values the first one again.
bool repeatsFirst(const double* v, size_t comps, size_t total) {
    // Bits rather than values are compared, so 0.0 and -0.0 count as different and two NaNs with
    // the same bits as equal.
    auto bits = [v](size_t i) { return std::bit_cast<uint64_t>(v[i]); };
    // Differences are collected with OR over two independent accumulators instead of leaving the
    // loop early. Comparing with the previous group is enough, as equality carries along the
    // chain: with comps 2 and total 6, values 2 and 3 are checked against 0 and 1, then 4 and 5
    // against 2 and 3. With total no larger than comps nothing is compared and the result is true.
    uint64_t differ = 0, differ2 = 0;
    size_t i = comps;
    for (; i + 2 <= total; i += 2) {
        differ |= bits(i) ^ bits(i - comps);
        differ2 |= bits(i + 1) ^ bits(i + 1 - comps);
    }
    // The last value left over when the count to compare is odd.
    if (i < total) differ |= bits(i) ^ bits(i - comps);
    return (differ | differ2) == 0;
}

// Two doubles or two floats worked on together: each lane rounds as the same
// operation on one value would.
typedef double Double2 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));

// The position and uv of quads with a full transform each and nothing else
// that varies per vertex, four vertices of four floats per quad: the floats
// of the general path, each corner put through the quad's transform followed
// by the world matrix (as Matrix::concat makes it), term by term in the same
// order, x and y side by side. A quad on the same rectangle as the one before
// takes its uv.
void writePlainQuads(const double* rects, const double* transforms, size_t count, const Matrix& world,
                     double W, double H, float* out) {
    // The world matrix split into x/y pairs, so that one vector operation yields both coordinates.
    // A quad moved by (10, 20) under a world of scale 2 and tx 5 gets txy = 10 * (2, 0) + 20 * (0,
    // 2) + (5, 0) = (25, 40).
    const Double2 wab = {world.a, world.b}, wcd = {world.c, world.d}, wt = {world.tx, world.ty};
    double last[4] = {};
    Float2 uv[4] = {};
    for (size_t q = 0; q < count; ++q, rects += 4, transforms += 6, out += 16) {
        const double* t = transforms;
        // (a, b), (c, d) and (tx, ty) of the quad's matrix.
        const Double2 ab = t[0] * wab + t[1] * wcd;
        const Double2 cd = t[2] * wab + t[3] * wcd;
        const Double2 txy = t[4] * wab + t[5] * wcd + wt;
        const double rw = rects[2], rh = rects[3];
        // The rectangle is compared by its bytes, so a run of quads cut from the same rectangle
        // does the four divisions once. The first quad has no predecessor and computes its own.
        if (q == 0 || std::memcmp(rects, last, sizeof last) != 0) {
            const float u0 = static_cast<float>(rects[0] / W), u1 = static_cast<float>((rects[0] + rw) / W);
            const float v0 = static_cast<float>(rects[1] / H), v1 = static_cast<float>((rects[1] + rh) / H);
            uv[0] = Float2{u0, v0};
            uv[1] = Float2{u1, v0};
            uv[2] = Float2{u1, v1};
            uv[3] = Float2{u0, v1};
            std::memcpy(last, rects, sizeof last);
        }
        // The corners (0, 0), (rw, 0), (rw, rh) and (0, rh): a·x + c·y + tx, b·x + d·y + ty.
        const Double2 ab0 = ab * 0.0, abw = ab * rw, cd0 = cd * 0.0, cdh = cd * rh;
        const Float2 corner[4] = {__builtin_convertvector(ab0 + cd0 + txy, Float2),
                                  __builtin_convertvector(abw + cd0 + txy, Float2),
                                  __builtin_convertvector(abw + cdh + txy, Float2),
                                  __builtin_convertvector(ab0 + cdh + txy, Float2)};
        for (int k = 0; k < 4; ++k) {
            // Each vertex is four floats, x, y, u, v, so a quad fills out[0] to out[15]. This is
            // the packed layout of a shader batch in which the other parts are constant, the
            // condition under which drawShaderQuads calls this.
            std::memcpy(out + k * 4, &corner[k], sizeof(Float2));
            std::memcpy(out + k * 4 + 2, &uv[k], sizeof(Float2));
        }
    }
}

}  // namespace

// Blend modes that draw like NORMAL share batches with it.
BlendMode GLRenderer::Impl::effectiveBlend(BlendMode m) {
    // Callers compare the returned mode with the batch's, so two unlisted modes, or one of them
    // and NORMAL, do not split a batch.
    switch (m) {
        case BlendMode::ADD:
        case BlendMode::MULTIPLY:
        case BlendMode::SCREEN:
        case BlendMode::SUBTRACT:
        case BlendMode::LIGHTEN:
        case BlendMode::DARKEN:
        case BlendMode::ERASE:
        case BlendMode::ALPHA:
            return m;
        default:
            return BlendMode::NORMAL;
    }
}

// Sets the GL blend state only when the mode differs from the last one applied. appliedBlend
// mirrors the context, so code that changes the blend state elsewhere must keep it in step. The
// alpha equation stays an addition even for the subtracting, lightening and darkening modes:
// SUBTRACT at source alpha 0.5 over an opaque pixel leaves 0.5 + 1 * 0.5 = 1.
void GLRenderer::Impl::applyBlend(BlendMode m) {
    if (appliedBlend == m) return;
    BlendFactors f = blendFactors(m);
    glBlendEquationSeparate(f.equation, GL_FUNC_ADD);
    glBlendFuncSeparate(f.src, f.dst, m == BlendMode::ERASE ? GL_ZERO : GL_ONE,
                        m == BlendMode::ALPHA ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA);
    appliedBlend = m;
}

// Draws whatever is queued with the state stored for the batch, then closes the batch. Callers
// that are about to change the batch's texture, blend, program or snapshot must call this first,
// because those fields are read here and not when the vertices are queued.
void GLRenderer::Impl::flush() {
    // A kit batch can hold vertices but no indices, when its triangles were all culled or had
    // indices out of range; it then needs no draw. A shader batch has no index list of its own, so
    // its vertex count decides.
    if (kind == Kind::NONE || (kind == Kind::KIT ? indices.empty() : vertexCount == 0)) {
        emptyBatch();
        return;
    }
    // With rasterise off the batch is dropped before any GL state changes. The textures and
    // programs were already asked for when the quads were queued, and the dropped batch does not
    // count as a draw.
    if (!rasterise) {
        endBatch();
        return;
    }
    applyBlend(blend);
    batchAttributes.clear();
    auto attrib = [&](GLint loc, int comps, int offset) {
        // GL reports location -1 for an attribute that the linked program does not use, so that
        // attribute is neither compared nor sent.
        if (loc >= 0) batchAttributes.push_back({loc, comps, offset});
    };
    if (kind == Kind::KIT) {
        // kitForm holds the features that the queued vertices turned out to need, as gathered by
        // pushKitVertex, and picks the program built for that combination.
        const KitProgram& k = kitPrograms[kitForm];
        glUseProgram(k.id);
        glUniformMatrix4fv(k.matrix, 1, GL_FALSE, projection);
        if (k.texture >= 0) glUniform1i(k.texture, 0);
        bindTexture(0, texture, filter, wrapS, wrapT);
        // The offsets are those at which pushKitVertex stores its floats: position 0, uv 2, alpha
        // 4, colour multipliers 5, colour offsets 9, textured flag 13. Changing one side means
        // changing the other.
        attrib(k.attr[0], 2, 0);
        attrib(k.attr[1], 2, 2);
        attrib(k.attr[2], 1, 4);
        attrib(k.attr[3], 4, 5);
        attrib(k.attr[4], 4, 9);
        attrib(k.attr[5], 1, 13);
    } else {
        // Uniform and attribute locations must be taken from the form returned here, not from the
        // batch's program, since locations belong to one linked program.
        GLProgram& p = formFor(*program, *snapshot->shader, *snapshot, hasColorTransform);
        glUseProgram(p.id);
        if (p.uMatrix >= 0) glUniformMatrix4fv(p.uMatrix, 1, GL_FALSE, projection);
        if (p.uHasColorTransform >= 0) glUniform1i(p.uHasColorTransform, hasColorTransform ? 1 : 0);
        GLTexture* first = nullptr;
        for (size_t i = 0; i < snapshot->inputs.size(); ++i) {
            const auto& in = snapshot->inputs[i];
            // Textures are looked up without an upload at this point; drawShaderQuads passed each
            // input's bitmap through textureFor when the quads were queued. An input without a
            // bitmap binds a null texture.
            GLTexture* t = in.bitmap ? existingTexture(*in.bitmap) : nullptr;
            if (i == 0) first = t;
            GLint f = in.filter == TextureFilter::NEAREST ? GL_NEAREST : GL_LINEAR;
            // The mixed wrap modes repeat on one axis alone: REPEAT_U_CLAMP_V repeats horizontally
            // here and is clamped vertically below.
            GLint ws = (in.wrap == TextureWrap::REPEAT || in.wrap == TextureWrap::REPEAT_U_CLAMP_V)
                           ? GL_REPEAT
                           : GL_CLAMP_TO_EDGE;
            GLint wt = (in.wrap == TextureWrap::REPEAT || in.wrap == TextureWrap::CLAMP_U_REPEAT_V)
                           ? GL_REPEAT
                           : GL_CLAMP_TO_EDGE;
            bindTexture(static_cast<int>(i), t, f, ws, wt);
            if (i < p.samplers.size() && p.samplers[i] >= 0)
                glUniform1i(p.samplers[i], static_cast<GLint>(i));
        }
        if (p.uTextureSize >= 0)
            glUniform2f(p.uTextureSize, first ? float(first->width) : 0.0f,
                        first ? float(first->height) : 0.0f);
        for (auto& pp : p.params) {
            // Per-vertex parameters travel in the vertex buffer instead, and a uniform the program
            // does not use has a negative location.
            if (pp.attribute || pp.location < 0) continue;
            const std::vector<double>& v = snapshot->values[pp.index];
            float f[16] = {};
            GLint iv[4] = {};
            // Both a float and an integer copy are made, and the type below selects one. Values
            // missing from a short list are sent as 0. The integer copy truncates towards zero, so
            // 2.7 becomes 2, and it stops at four components, the widest integer type handled.
            for (int k = 0; k < pp.components && k < 16; ++k) {
                double d = k < static_cast<int>(v.size()) ? v[k] : 0.0;
                f[k] = static_cast<float>(d);
                if (k < 4) iv[k] = static_cast<GLint>(d);
            }
            switch (pp.type) {
                case ShaderParameterType::BOOL:
                case ShaderParameterType::INT:
                    glUniform1iv(pp.location, 1, iv);
                    break;
                case ShaderParameterType::BOOL2:
                case ShaderParameterType::INT2:
                    glUniform2iv(pp.location, 1, iv);
                    break;
                case ShaderParameterType::BOOL3:
                case ShaderParameterType::INT3:
                    glUniform3iv(pp.location, 1, iv);
                    break;
                case ShaderParameterType::BOOL4:
                case ShaderParameterType::INT4:
                    glUniform4iv(pp.location, 1, iv);
                    break;
                case ShaderParameterType::FLOAT:
                    glUniform1fv(pp.location, 1, f);
                    break;
                case ShaderParameterType::FLOAT2:
                    glUniform2fv(pp.location, 1, f);
                    break;
                case ShaderParameterType::FLOAT3:
                    glUniform3fv(pp.location, 1, f);
                    break;
                case ShaderParameterType::FLOAT4:
                    glUniform4fv(pp.location, 1, f);
                    break;
                case ShaderParameterType::MATRIX2X2:
                    // GL_FALSE means the values are read column by column, so the parameter must
                    // hold its matrix in that order.
                    glUniformMatrix2fv(pp.location, 1, GL_FALSE, f);
                    break;
                case ShaderParameterType::MATRIX3X3:
                    glUniformMatrix3fv(pp.location, 1, GL_FALSE, f);
                    break;
                case ShaderParameterType::MATRIX4X4:
                    glUniformMatrix4fv(pp.location, 1, GL_FALSE, f);
                    break;
            }
        }
        writeShaderVertices(p);
    }
    if (kind == Kind::KIT) {
        writeVertices();
        // The stream returns the byte offset at which the indices were placed, and GL takes that
        // offset in the form of a pointer.
        const size_t indexAt = indexStream.write(indices.data(), indices.size() * sizeof(uint32_t));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(indexAt)));
    } else {
        // Shader batches consist of whole quads, four consecutive vertices each, so one shared
        // index pattern serves them and no indices are queued. Eight vertices make two quads.
        const size_t quadCount = vertexCount / 4;
        quadIndices.bind(quadCount);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * QuadIndexBuffer::kPerQuad),
                       GL_UNSIGNED_INT, nullptr);
    }
    ++draws;
    endBatch();
}

// Forgets the queued geometry and marks that no batch is open. The state fields may stay stale,
// because kitBatch and drawShaderQuads look at kind before they trust them.
void GLRenderer::Impl::emptyBatch() {
    vertices.clear();
    indices.clear();
    vertexCount = 0;
    kind = Kind::NONE;
}

// Also lets go of the shader snapshot and program, so it must run after the last use of either in
// flush.
void GLRenderer::Impl::endBatch() {
    emptyBatch();
    snapshot.reset();
    program = nullptr;
}

// Sends the batch's vertices for the attributes in batchAttributes. An
// attribute with the same value in every vertex (a batch's colour, most
// often) is set once as a constant instead of being copied per vertex; the
// others are packed together, straight into the stream buffer.
void GLRenderer::Impl::writeVertices() {
    // A constant set with glVertexAttrib is used only while the attribute's array is disabled.
    // Arrays left enabled by the previous draw would override it, or read from an outdated
    // position.
    for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
    const size_t count = vertices.size() / static_cast<size_t>(stride);
    const float* v = vertices.data();
    int packedFloats = 0;
    // First pass: decides for each attribute whether it is constant and, if not, where it sits in
    // the packed vertex. If only position and uv vary, they get offsets 0 and 2 and a vertex
    // shrinks to 4 floats, or 16 bytes.
    for (BatchAttribute& a : batchAttributes) {
        // Compared by bits, so that only the very same floats count as one value.
        const float* first = v + a.offset;
        a.constant = true;
        for (size_t i = 1; i < count && a.constant; ++i) {
            const float* at = v + i * stride + a.offset;
            for (int c = 0; c < a.comps; ++c)
                a.constant =
                    a.constant && std::bit_cast<uint32_t>(at[c]) == std::bit_cast<uint32_t>(first[c]);
        }
        if (a.constant) {
            const float* c = v + a.offset;
            switch (a.comps) {
                case 1:
                    glVertexAttrib1fv(a.location, c);
                    break;
                case 2:
                    glVertexAttrib2fv(a.location, c);
                    break;
                case 3:
                    glVertexAttrib3fv(a.location, c);
                    break;
                default:
                    glVertexAttrib4fv(a.location, c);
                    break;
            }
        } else {
            a.packedOffset = packedFloats;
            packedFloats += a.comps;
        }
    }
    // With each attribute constant there is nothing to stream, and the draw runs from the
    // constants alone.
    if (packedFloats == 0) return;
    const size_t packedBytes = count * static_cast<size_t>(packedFloats) * sizeof(float);
    // Second pass: the attributes are copied in list order, the order in which the first pass
    // handed out packedOffset. The two loops must skip the same attributes or the offsets no
    // longer match the data.
    const size_t at = vertexStream.write(packedBytes, [&](void* to) {
        float* o = static_cast<float*>(to);
        for (size_t i = 0; i < count; ++i) {
            const float* from = v + i * stride;
            for (const BatchAttribute& a : batchAttributes)
                if (!a.constant)
                    for (int c = 0; c < a.comps; ++c) *o++ = from[a.offset + c];
        }
    });
    const GLsizei packedStride = static_cast<GLsizei>(packedFloats * sizeof(float));
    for (const BatchAttribute& a : batchAttributes) {
        if (a.constant) continue;
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(
            a.location, a.comps, GL_FLOAT, GL_FALSE, packedStride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(at + a.packedOffset * sizeof(float))));
    }
}

// Starts or continues a kit batch; `tex` null means the vertices ignore the texture.
void GLRenderer::Impl::kitBatch(GLTexture* tex, GLint f, GLint ws, GLint wt, BlendMode b) {
    b = effectiveBlend(b);
    if (kind == Kind::KIT && blend == b) {
        if (!tex) return;
        // The vertices so far ignore the texture, so the batch can adopt its first one without
        // changing how they look.
        if (!texture) {
            texture = tex;
            filter = f;
            wrapS = ws;
            wrapT = wt;
            return;
        }
        if (texture == tex && filter == f && wrapS == ws && wrapT == wt) return;
    }
    flush();
    kind = Kind::KIT;
    // Starts with no features; pushKitVertex adds bits as vertices need them, so a batch of plain
    // vertices keeps the simplest program.
    kitForm = 0;
    texture = tex;
    filter = f;
    wrapS = ws;
    wrapT = wt;
    blend = b;
    stride = kKitFloats;
}

// Combines the current colour transform with a colour given as factors. The multipliers are scaled
// by that colour while the offsets are taken over unchanged.
GLRenderer::Impl::Tint GLRenderer::Impl::tint(double r, double g, double b, double a) const {
    const ColorTransform& ct = colorTransform;
    Tint t;
    double am = ct.alphaMultiplier * a;
    // With an alpha offset the multiplier must act before the offset, so it goes
    // into the colour multipliers; otherwise it scales the premultiplied result.
    bool alphaInMultiplier = ct.alphaOffset != 0;
    // Exactly one of alpha and cm[3] carries the multiplier and the other is 1, so it is not
    // applied twice. A multiplier of 0.5 with no offset gives alpha 0.5 and cm[3] 1; with an
    // offset of 50 it gives alpha 1 and cm[3] 0.5.
    t.alpha = static_cast<float>(alphaInMultiplier ? 1.0 : am);
    t.cm[0] = static_cast<float>(ct.redMultiplier * r);
    t.cm[1] = static_cast<float>(ct.greenMultiplier * g);
    t.cm[2] = static_cast<float>(ct.blueMultiplier * b);
    t.cm[3] = static_cast<float>(alphaInMultiplier ? am : 1.0);
    t.co[0] = static_cast<float>(ct.redOffset);
    t.co[1] = static_cast<float>(ct.greenOffset);
    t.co[2] = static_cast<float>(ct.blueOffset);
    t.co[3] = static_cast<float>(ct.alphaOffset);
    return t;
}

// Appends one vertex, already transformed by the current matrix. Since the transform is applied
// here and not by a uniform, objects with different matrices can share a batch.
void GLRenderer::Impl::pushKitVertex(double lx, double ly, double u, double v, const Tint& t, bool textured) {
    const Matrix& m = matrix;
    float* o = vertices.grow(kKitFloats);
    o[0] = static_cast<float>(m.a * lx + m.c * ly + m.tx);
    o[1] = static_cast<float>(m.b * lx + m.d * ly + m.ty);
    o[2] = static_cast<float>(u);
    o[3] = static_cast<float>(v);
    o[4] = t.alpha;
    std::copy(t.cm, t.cm + 4, o + 5);
    std::copy(t.co, t.co + 4, o + 9);
    // The flag is kept per vertex so that untextured shapes can sit in a batch that has a texture.
    o[13] = textured ? 1.0f : 0.0f;
    if (textured) kitForm |= kKitTextured;
    // One vertex with a real colour change switches the whole batch to the program form that
    // handles it. A plain fade stays out of this, because tint puts it in the alpha float when
    // there is no alpha offset.
    if (t.cm[0] != 1.0f || t.cm[1] != 1.0f || t.cm[2] != 1.0f || t.cm[3] != 1.0f || t.co[0] != 0.0f ||
        t.co[1] != 0.0f || t.co[2] != 0.0f || t.co[3] != 0.0f)
        kitForm |= kKitColorTransform;
    ++vertexCount;
}

// Adds the indices of one quad whose four corners start at vertex `base`; the corners must have
// been pushed in order around the outline.
void GLRenderer::Impl::pushQuadIndices(uint32_t base) {
    const size_t at = indices.size();
    indices.resize(at + QuadIndexBuffer::kPerQuad);
    QuadIndexBuffer::writeQuad(indices.data() + at, base);
}

void GLRenderer::Impl::drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect, bool smoothing) {
    GLTexture* t = textureFor(bitmap);
    // Without a texture the bitmap is left out and the open batch stays as it was.
    if (!t) return;
    Rectangle r = sourceRect ? *sourceRect : bitmap.get_rect();
    if (r.width <= 0 || r.height <= 0) return;
    kitBatch(t, smoothing ? GL_LINEAR : GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, blendMode);
    Tint tn = tint();
    double W = bitmap.get_width(), H = bitmap.get_height();
    // The source rectangle selects the texels, while the quad itself starts at the local origin.
    // In a bitmap 256 wide, x 64 and width 64 give u from 0.25 to 0.5, drawn from 0 to 64.
    double u0 = r.x / W, v0 = r.y / H, u1 = r.get_right() / W, v1 = r.get_bottom() / H;
    // Read after kitBatch, whose flush may have set the count back to 0; an earlier value would
    // point the indices past the new batch's vertices.
    uint32_t base = vertexCount;
    pushKitVertex(0, 0, u0, v0, tn, true);
    pushKitVertex(r.width, 0, u1, v0, tn, true);
    pushKitVertex(r.width, r.height, u1, v1, tn, true);
    pushKitVertex(0, r.height, u0, v1, tn, true);
    pushQuadIndices(base);
}

// Queues the mesh's vertices once and then indices for the triangles that pass the range and
// culling tests. A fill whose source is not usable, or fewer than three vertices, draws nothing.
void GLRenderer::Impl::fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                                     std::optional<BlendMode> blendOverride) {
    FillSource src = fillSource(fill);
    if (!src.ok) return;
    size_t nv = mesh.vertices.size() / 2;
    if (nv < 3) return;
    BlendMode b = blendOverride ? *blendOverride : blendMode;
    kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
    size_t uvStride = 0;
    // The uv layout is inferred from the length. For 4 vertices, 12 or more values mean three per
    // vertex, with the third skipped; 8 to 11 mean two; 7 are too few, so the uv come from the
    // fill's own mapping instead.
    if (!mesh.uvtData.empty()) uvStride = mesh.uvtData.size() >= nv * 3 ? 3 : 2;
    if (uvStride && mesh.uvtData.size() < nv * uvStride) uvStride = 0;
    uint32_t base = vertexCount;
    for (size_t i = 0; i < nv; ++i) {
        double x = mesh.vertices[i * 2], y = mesh.vertices[i * 2 + 1];
        double u, v;
        if (uvStride) {
            u = mesh.uvtData[i * uvStride];
            v = mesh.uvtData[i * uvStride + 1];
        } else {
            Point uv = src.toUV.transformPoint(Point(x, y));
            u = uv.x;
            v = uv.y;
        }
        pushKitVertex(x, y, u, v, src.tint, src.textured);
    }
    // Indices are relative to this mesh, so they are checked against nv before base is added; an
    // index beyond it would otherwise reach another shape's vertices or run off the buffer.
    auto emit = [&](size_t i0, size_t i1, size_t i2) {
        if (i0 >= nv || i1 >= nv || i2 >= nv) return;
        if (mesh.culling != TriangleCulling::NONE) {
            const float* p0 = &vertices[(base + i0) * kKitFloats];
            const float* p1 = &vertices[(base + i1) * kKitFloats];
            const float* p2 = &vertices[(base + i2) * kKitFloats];
            // Twice the signed area, measured on the transformed positions, so a mirroring matrix
            // flips which side is culled. The points (0, 0), (10, 0), (0, 10) give 100 and are
            // dropped by POSITIVE. Triangles of zero area are kept by both modes.
            double area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
            if (mesh.culling == TriangleCulling::POSITIVE && area > 0) return;
            if (mesh.culling == TriangleCulling::NEGATIVE && area < 0) return;
        }
        indices.push_back(base + static_cast<uint32_t>(i0));
        indices.push_back(base + static_cast<uint32_t>(i1));
        indices.push_back(base + static_cast<uint32_t>(i2));
    };
    if (mesh.indices.empty()) {
        // Without indices each three consecutive vertices form a triangle, and one or two left
        // over are ignored.
        for (size_t i = 0; i + 2 < nv; i += 3) emit(i, i + 1, i + 2);
    } else {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            int a = mesh.indices[i], bb = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a < 0 || bb < 0 || c < 0) continue;
            emit(static_cast<size_t>(a), static_cast<size_t>(bb), static_cast<size_t>(c));
        }
    }
}

// Queues quads for a shader program. Each vertex attribute is treated as a part: partSources
// describes this call's values, shaderParts the layout of the open batch. Parts with one value for
// the whole batch are kept out of the vertices, and the remaining ones are interleaved with
// packedFloats floats per vertex.
void GLRenderer::Impl::drawShaderQuads(const ShaderQuads& quads, std::optional<BlendMode> blendOverride) {
    const ShaderSnapshot& snap = *quads.snapshot;
    if (!snap.shader) return;
    GLProgram* prog = programFor(*snap.shader);
    // The texture of the first input gives the uv scale of the rectangles.
    const BitmapData* bitmap = nullptr;
    // An input named "bitmap" sets the uv scale wherever it stands in the list. The first input is
    // used only when there is no such input or it holds no bitmap.
    for (size_t i = 0; i < snap.inputs.size(); ++i) {
        if (snap.shader->inputs().size() > i && snap.shader->inputs()[i]->name == "bitmap") {
            bitmap = snap.inputs[i].bitmap.get();
            break;
        }
    }
    if (!bitmap && !snap.inputs.empty()) bitmap = snap.inputs[0].bitmap.get();
    // Upload changed inputs now, so they are current when the batch is drawn.
    for (auto& in : snap.inputs)
        if (in.bitmap) textureFor(*in.bitmap);
    // A size of 1 stands in when there is no usable bitmap, which avoids a division by zero and
    // passes the rectangle's coordinates on as uv.
    double W = bitmap && bitmap->get_width() > 0 ? bitmap->get_width() : 1;
    double H = bitmap && bitmap->get_height() > 0 ? bitmap->get_height() : 1;

    BlendMode b = effectiveBlend(blendOverride ? *blendOverride : blendMode);
    bool hasCT = colorTransform.hasColor();
    // The order of the tests matters: the snapshot is dereferenced only once the batch is known to
    // be a shader batch, as endBatch clears it.
    const bool fresh = !(kind == Kind::SHADER && program == prog && blend == b && hasColorTransform == hasCT &&
                         snapshot->batchesWith(snap));
    if (fresh) {
        // The old batch must be drawn before its program, snapshot and part layout are replaced
        // below.
        flush();
        kind = Kind::SHADER;
        program = prog;
        snapshot = quads.snapshot;
        blend = b;
        hasColorTransform = hasCT;
    }

    const std::vector<double>& rects = quads.rects;
    const std::vector<double>& transforms = quads.transforms;
    const size_t rectCount = rects.size() / 4;
    const size_t quadCount = quads.indices.empty() ? rectCount : quads.indices.size();
    size_t drawnQuads = quadCount;
    // Quads naming a rectangle that does not exist are taken off the count, because the loop below
    // skips them and the buffer is grown by exactly this many vertices. With two rectangles, the
    // indices 0, 5, 1 draw two quads, or 8 vertices.
    if (!quads.indices.empty())
        for (int ri : quads.indices)
            if (ri < 0 || static_cast<size_t>(ri) >= rectCount) --drawnQuads;
    const size_t callVertices = drawnQuads * 4;

    // Each part's values for this call's vertices, and whether they are all one value.
    const ColorTransform& ct = colorTransform;
    // Ordered as alpha, four colour multipliers, four offsets. The alpha multiplier travels in the
    // alpha slot, so the fourth colour multiplier is 1.
    const float standardColor[9] = {static_cast<float>(ct.alphaMultiplier),
                                    static_cast<float>(ct.redMultiplier),
                                    static_cast<float>(ct.greenMultiplier),
                                    static_cast<float>(ct.blueMultiplier),
                                    1.0f,
                                    static_cast<float>(ct.redOffset),
                                    static_cast<float>(ct.greenOffset),
                                    static_cast<float>(ct.blueOffset),
                                    static_cast<float>(ct.alphaOffset)};
    partSources.clear();
    auto fixedPart = [&](const float* value, int comps) {
        // The source keeps a pointer into standardColor, a local array, so partSources is valid
        // only during this call; it is cleared and rebuilt by the next.
        PartSource src{nullptr, 0, value, true, {}};
        std::copy(value, value + comps, src.first);
        partSources.push_back(src);
    };
    // Position and uv are marked as varying without a look at their values, so they always take
    // the first four packed floats. The order of this list must match that of shaderParts, because
    // the two are walked with the same index.
    partSources.push_back({nullptr, 0, nullptr, false, {}});  // position
    partSources.push_back({nullptr, 0, nullptr, false, {}});  // uv
    fixedPart(standardColor, 1);
    fixedPart(standardColor + 1, 4);
    fixedPart(standardColor + 5, 4);
    for (auto& pp : prog->params) {
        if (!pp.attribute) continue;
        const std::vector<double>& v = snap.values[pp.index];
        const size_t comps = static_cast<size_t>(std::min(pp.components, 16));
        PartSource src{v.data(), v.size(), nullptr, true, {}};
        // A value per vertex, else the first one for every vertex (zeros past its end).
        for (size_t c = 0; c < comps; ++c) src.first[c] = c < v.size() ? static_cast<float>(v[c]) : 0.0f;
        // Only complete groups that this call will use are compared. With 8 vertices, 4 components
        // and 20 values there are 5 groups; vertices 5 to 7 fall back to the first group, so they
        // cannot break constancy.
        const size_t perVertex = std::min(callVertices, v.size() / comps);
        // Doubles with the very bits of the first vertex's make its floats
        // too; only when some differ are the floats compared.
        if (!repeatsFirst(v.data(), comps, perVertex * comps))
            for (size_t n = 1; n < perVertex && src.constant; ++n)
                for (size_t c = 0; c < comps; ++c)
                    if (std::bit_cast<uint32_t>(static_cast<float>(v[n * comps + c])) !=
                        std::bit_cast<uint32_t>(src.first[c]))
                        src.constant = false;
        partSources.push_back(src);
    }

    if (fresh) {
        shaderParts.clear();
        // Takes the source at the same position as the part being added, so the calls below must
        // follow the order in which partSources was filled. The offset serves as the key by which
        // writeShaderVertices finds the part again.
        auto part = [&](int offset, int comps) {
            const PartSource& src = partSources[shaderParts.size()];
            ShaderPart sp{offset, comps, src.constant, 0, {}};
            std::copy(src.first, src.first + comps, sp.value);
            shaderParts.push_back(sp);
        };
        part(0, 2);
        part(2, 2);
        part(4, 1);
        part(5, 4);
        part(9, 4);
        for (auto& pp : prog->params)
            if (pp.attribute) part(pp.offset, std::min(pp.components, 16));
        // Constant parts take no room. With constant colours and one varying attribute of 4
        // floats, position is at 0, uv at 2 and the attribute at 4, which makes 8 floats per
        // vertex.
        packedFloats = 0;
        for (ShaderPart& sp : shaderParts) {
            sp.packedOffset = packedFloats;
            if (!sp.constant) packedFloats += sp.comps;
        }
    } else {
        // A part the batch has as one value that these quads do not share is unfolded.
        std::vector<char> unfold(shaderParts.size(), 0);
        bool any = false;
        for (size_t i = 0; i < shaderParts.size(); ++i) {
            const ShaderPart& sp = shaderParts[i];
            // A part that already varies can take any values, so it needs no check. It is not
            // folded back, even if this call has one value for it.
            if (!sp.constant) continue;
            const PartSource& src = partSources[i];
            bool same = src.constant;
            for (int c = 0; c < sp.comps && same; ++c)
                same = std::bit_cast<uint32_t>(src.first[c]) == std::bit_cast<uint32_t>(sp.value[c]);
            if (!same) unfold[i] = any = true;
        }
        // Has to happen before the buffer grows for this call, since it moves the queued vertices
        // and changes packedFloats.
        if (any) unfoldShaderParts(unfold);
    }
    if (callVertices == 0) return;

    // The varying parts past position and uv, written from their sources.
    struct Varying {
        const PartSource* src;
        int comps;
        int packedOffset;
    };
    Varying varying[32];
    int varyingCount = 0;
    // Starts at 2 because position and uv are written directly as the first four floats of each
    // vertex.
    for (size_t i = 2; i < shaderParts.size() && varyingCount < 32; ++i)
        if (!shaderParts[i].constant)
            varying[varyingCount++] = {&partSources[i], shaderParts[i].comps, shaderParts[i].packedOffset};

    // No transforms leaves just the world matrix; six values per quad are a full matrix and two a
    // translation. For 3 quads, 18 or more values are read as matrices and 17 or fewer as
    // translations.
    const size_t tstride =
        transforms.empty() ? 0 : (transforms.size() >= quadCount * 6 ? 6 : 2);
    const Matrix& world = matrix;
    const int floats = packedFloats;
    float* out = vertices.grow(callVertices * static_cast<size_t>(floats));
    // Without an index list no quad is skipped, so the helper can write straight through the space
    // reserved above.
    if (quads.indices.empty() && tstride == 6 && varyingCount == 0) {
        writePlainQuads(rects.data(), transforms.data(), quadCount, world, W, H, out);
        vertexCount += static_cast<uint32_t>(callVertices);
        return;
    }
    // Counts drawn vertices, so a skipped quad uses up no attribute values, while transforms are
    // still taken by the quad's place in the list. If quad 0 is skipped, quad 1 uses the second
    // transform but the attribute values from vertex 0 on.
    size_t vertexNumber = 0;
    for (size_t q = 0; q < quadCount; ++q) {
        size_t ri = quads.indices.empty() ? q : static_cast<size_t>(quads.indices[q]);
        // A negative index has become a huge unsigned number by the cast, so this one test catches
        // both ends of the range.
        if (ri >= rectCount) continue;
        const double* r = &rects[ri * 4];
        double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
        // Stays the identity when the transform list is too short for this quad, so the quad is
        // placed by the world matrix alone.
        Matrix m;
        if (tstride == 6 && q * 6 + 5 < transforms.size()) {
            const double* t = &transforms[q * 6];
            m = Matrix(t[0], t[1], t[2], t[3], t[4], t[5]);
        } else if (tstride == 2 && q * 2 + 1 < transforms.size()) {
            m = Matrix(1, 0, 0, 1, transforms[q * 2], transforms[q * 2 + 1]);
        }
        m.concat(world);
        const double cx[4] = {0, rw, rw, 0}, cy[4] = {0, 0, rh, rh};
        const double cu[4] = {rx / W, (rx + rw) / W, (rx + rw) / W, rx / W};
        const double cv[4] = {ry / H, ry / H, (ry + rh) / H, (ry + rh) / H};
        for (int k = 0; k < 4; ++k, ++vertexNumber) {
            float* o = out;
            out += floats;
            o[0] = static_cast<float>(m.a * cx[k] + m.c * cy[k] + m.tx);
            o[1] = static_cast<float>(m.b * cx[k] + m.d * cy[k] + m.ty);
            o[2] = static_cast<float>(cu[k]);
            o[3] = static_cast<float>(cv[k]);
            for (int i = 0; i < varyingCount; ++i) {
                const Varying& part = varying[i];
                float* to = o + part.packedOffset;
                const size_t comps = static_cast<size_t>(part.comps);
                // Fixed parts copy the same colour floats each time. Otherwise a vertex takes its
                // own group if the list reaches that far, else the first one: with 4 components
                // and 20 values, vertex 4 reads values 16 to 19 and vertex 5 repeats the first
                // group.
                if (part.src->fixed) {
                    std::copy(part.src->fixed, part.src->fixed + comps, to);
                } else if (part.src->size >= (vertexNumber + 1) * comps) {
                    const double* from = part.src->values + vertexNumber * comps;
                    for (size_t c = 0; c < comps; ++c) to[c] = static_cast<float>(from[c]);
                } else {
                    std::copy(part.src->first, part.src->first + comps, to);
                }
            }
        }
        vertexCount += 4;
    }
}

// Turns the marked constant parts into per-vertex ones for the vertices already queued, spreading
// those vertices out in place. When alpha unfolds in a batch of 4 floats per vertex, the stride
// becomes 5 and vertex 1 moves from float 4 to float 5.
void GLRenderer::Impl::unfoldShaderParts(const std::vector<char>& unfold) {
    const int oldFloats = packedFloats;
    std::vector<int> oldOffsets(shaderParts.size());
    std::vector<char> wasVarying(shaderParts.size());
    packedFloats = 0;
    for (size_t i = 0; i < shaderParts.size(); ++i) {
        ShaderPart& sp = shaderParts[i];
        oldOffsets[i] = sp.packedOffset;
        wasVarying[i] = !sp.constant;
        // From here on the part counts as varying, but its value remains in sp.value and is copied
        // into the old vertices below.
        if (unfold[i]) sp.constant = false;
        sp.packedOffset = packedFloats;
        if (!sp.constant) packedFloats += sp.comps;
    }
    const size_t count = vertexCount;
    vertices.grow(count * static_cast<size_t>(packedFloats - oldFloats));
    // Fetched after grow, which may have moved the storage.
    float* v = vertices.data();
    // From the last vertex and the last part back, so that nothing is overwritten before it is read.
    for (size_t n = count; n-- > 0;) {
        const float* from = v + n * oldFloats;
        float* to = v + n * packedFloats;
        for (size_t i = shaderParts.size(); i-- > 0;) {
            const ShaderPart& sp = shaderParts[i];
            // A moved part can overlap its old place, in the first vertex above all, hence
            // memmove. Parts that stay constant match neither branch, as they have no floats in
            // the buffer.
            if (wasVarying[i])
                std::memmove(to + sp.packedOffset, from + oldOffsets[i], sizeof(float) * sp.comps);
            else if (unfold[i])
                std::copy(sp.value, sp.value + sp.comps, to + sp.packedOffset);
        }
    }
}

// Uploads the shader batch and connects its parts to the program. The vertices are already packed
// by drawShaderQuads, so they go out unchanged, and each attribute either points into them or gets
// its part's constant value.
void GLRenderer::Impl::writeShaderVertices(const GLProgram& p) {
    for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
    const size_t at = vertexStream.write(vertices.data(), vertices.size() * sizeof(float));
    const GLsizei packedStride = static_cast<GLsizei>(packedFloats * sizeof(float));
    auto bind = [&](GLint location, int offset) {
        if (location < 0) return;
        for (const ShaderPart& sp : shaderParts) {
            // Parts are matched by their unpacked offset, so a parameter must have the same offset
            // in this program form as in the program whose parameters laid out the batch.
            if (sp.offset != offset) continue;
            if (sp.constant) {
                switch (sp.comps) {
                    case 1:
                        glVertexAttrib1fv(location, sp.value);
                        break;
                    case 2:
                        glVertexAttrib2fv(location, sp.value);
                        break;
                    case 3:
                        glVertexAttrib3fv(location, sp.value);
                        break;
                    default:
                        glVertexAttrib4fv(location, sp.value);
                        break;
                }
            } else {
                glEnableVertexAttribArray(location);
                // The pointer is the batch's byte position in the stream plus the part's packed
                // place, so a part at packed offset 4 starts 16 bytes into each vertex.
                glVertexAttribPointer(location, sp.comps, GL_FLOAT, GL_FALSE, packedStride,
                                      reinterpret_cast<const void*>(
                                          static_cast<uintptr_t>(at + sp.packedOffset * sizeof(float))));
            }
            return;
        }
    };
    for (auto& pp : p.params)
        if (pp.attribute) bind(pp.location, pp.offset);
    // These offsets repeat the ones given to the standard parts in drawShaderQuads, and a number
    // changed in one place alone would leave the attribute unset.
    bind(p.aPosition, 0);
    bind(p.aTexCoord, 2);
    bind(p.aAlpha, 4);
    bind(p.aColorMultiplier, 5);
    bind(p.aColorOffset, 9);
}

}  // namespace displaykit
