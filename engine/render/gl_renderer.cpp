/*
 * Draws every frame into an offscreen framebuffer, which Present then copies to the window. Init
 * loads OpenGL, builds the programs and makes the shared buffers; after that OnBeginFrame sizes
 * and clears the target, the batch calls upload their data and draw, and OnEndFrame marks the
 * frame as ready to present. Textures live from CreateTexture to DestroyTexture, while meshes are
 * uploaded when first drawn and dropped after long disuse. GL state carries over between calls, so
 * both kinds of batch set the depth, culling and blending they depend on.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/null_renderer.h"
#include "engine/render/window.h"

namespace engine::render {
namespace {

// Built twice: with TEXTURED, and without for materials that have no texture (every mesh of the
// game), which then skip a fetch per fragment of a white texel that multiplied by exactly 1.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
  gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
  vNormal = mat3(iN0, iN1, iN2) * aNormal;
#ifdef TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
  vColor = iColor;
}
)";

// An alpha-only texture arrives in the red channel, so it is read as white with t.r as alpha.
// uLightDir is the way the light travels, hence the minus sign, and the normal is normalized again
// because interpolation shortens it. Lighting leaves alpha alone.
const char* kMeshFs = R"(in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
uniform int uAlphaTex;
#endif
in vec4 vColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  vec4 c = (uAlphaTex != 0 ? vec4(1.0, 1.0, 1.0, t.r) : t) * vColor;
#else
  vec4 c = vColor;
#endif
  if (uLit != 0) {
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  }
  fragColor = c;
}
)";

// The slot is flat because GLSL does not interpolate integers: the whole triangle takes the slot
// of one of its vertices, so all three should carry the same one.
const char* kTriVs = TD_GLSL_HEADER R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
  vSlot = int(aSlot);
}
)";

// Vertices whose slot is past the bound textures are untextured: white, without a fetch.
constexpr std::uint8_t kUntexturedSlot = 255;

// Samplers in an array take only constant indices (ES 3.00), hence the chain. Textures have no
// mipmaps and one filter for both ways, so the derivatives a branch leaves undefined pick nothing.
std::string TriangleFragmentSource(std::size_t slots) {
  std::string s = std::string(TD_GLSL_HEADER) + "in vec2 vUv;\nin vec4 vColor;\nflat in int vSlot;\n";
  // GLSL has no arrays of length zero, so the variant without textures must leave the declaration
  // out.
  if (slots > 0) s += "uniform sampler2D uTex[" + std::to_string(slots) + "];\n";
  // Bit i of uAlphaSlots says that slot i holds an alpha-only texture: a value of 5 marks slots 0
  // and 2.
  s += "uniform int uAlphaSlots;\nout vec4 fragColor;\n"
       "vec4 Texel(int slot, vec4 t) { return ((uAlphaSlots >> slot) & 1) != 0 ? vec4(1.0, 1.0, 1.0, t.r) : t; }\n"
       "vec4 Sample() {\n";
  for (std::size_t i = 0; i < slots; ++i) {
    const std::string n = std::to_string(i);
    s += "  if (vSlot == " + n + ") return Texel(" + n + ", texture(uTex[" + n + "], vUv));\n";
  }
  // Reached by any slot the chain did not match, kUntexturedSlot among them.
  s += "  return vec4(1.0);\n}\n";
  s += "void main() { fragColor = Sample() * vColor; }\n";
  return s;
}

// Both the age a mesh may reach unused and the interval between sweeps, so a mesh lasts 601 to
// 1200 frames after its last use. One last drawn in frame 599 goes in frame 1200; one drawn in
// frame 600 is exactly 600 old by then and stays until 1800.
constexpr std::uint64_t kMeshKeepFrames = 600;
constexpr std::uint64_t kErrorCheckFrames = 240;

// Records the attribute in the bound vertex array, reading from whichever GL_ARRAY_BUFFER is bound
// now, so bind both first. The offset is a byte position in that buffer, passed as a pointer
// because the GL signature asks for one. Divisor 0 advances per vertex, 1 per instance.
void Attrib(const GlApi& gl, GLuint index, GLint size, GLsizei stride, std::size_t offset, GLuint divisor) {
  gl.EnableVertexAttribArray(index);
  gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  gl.VertexAttribDivisor(index, divisor);
}

}  // namespace

// Null when there is no window, the window has no GL, or Init fails; in the last case the
// destructor cleans up what Init had made.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::shared_ptr<Window> window) {
  if (!window || !window->hasGl()) return nullptr;
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(window)));
  if (!r->Init()) return nullptr;
  r->Precompile();
  return r;
}

bool GlRenderer::Init() {
  // Load looks the functions up in the current context, so this has to come first.
  window_->MakeCurrent();
  if (!gl_.Load()) return false;
  GLint major = 0, minor = 0;
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
#ifdef TD_GL_ES
  constexpr int kNeeded = 30;
  const char* needed = "ES 3.0 (WebGL 2)";
#else
  constexpr int kNeeded = 33;
  const char* needed = "3.3 core";
#endif
  // Folds the version into one number: 3.3 gives 33, 4.1 gives 41.
  if (major * 10 + minor < kNeeded) {
    Log::Error("OpenGL: version " + versionString() + " is below the " + needed + " this game needs");
    return false;
  }
  if (!BuildMeshPrograms() || !BuildTrianglePrograms()) return false;

  gl_.GenBuffers(1, &instanceVbo_);
  gl_.GenVertexArrays(1, &triVao_);
  gl_.GenBuffers(1, &triVbo_);
  gl_.GenBuffers(1, &slotVbo_);
  gl_.BindVertexArray(triVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, triVbo_);
  Attrib(gl_, 0, 3, sizeof(Vertex2D), offsetof(Vertex2D, position), 0);
  Attrib(gl_, 1, 2, sizeof(Vertex2D), offsetof(Vertex2D, uv), 0);
  Attrib(gl_, 2, 4, sizeof(Vertex2D), offsetof(Vertex2D, color), 0);
  gl_.BindBuffer(GL_ARRAY_BUFFER, slotVbo_);
  gl_.EnableVertexAttribArray(3);
  // One byte per vertex, not normalized, so slot 3 reaches the shader as 3.0 and not as 3/255.
  gl_.VertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
  gl_.BindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.GenTextures(1, &white_);
  gl_.BindTexture(GL_TEXTURE_2D, white_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; without this the texture would count as
  // incomplete and not sample as white.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Rows are packed without padding. At the default alignment of 4, an Alpha8 image 5 pixels wide
  // would be read as if its rows were 8 bytes long.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.FrontFace(GL_CCW);
  gl_.CullFace(GL_BACK);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  EnsureTarget(window_->drawableSize());
  Log::Info("OpenGL: " + versionString());
  // EnsureTarget sets fbo_ to 0 when the target is incomplete, which makes Init fail here.
  return fbo_ != 0;
}

GlRenderer::~GlRenderer() {
  // Without DeleteBuffers loading stopped early, before Init made any GL object.
  if (!window_ || !gl_.DeleteBuffers) return;
  window_->MakeCurrent();
  for (auto& [id, m] : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) gl_.DeleteTextures(1, &t.name);
  if (white_) gl_.DeleteTextures(1, &white_);
  if (triVao_) gl_.DeleteVertexArrays(1, &triVao_);
  if (triVbo_) gl_.DeleteBuffers(1, &triVbo_);
  if (instanceVbo_) gl_.DeleteBuffers(1, &instanceVbo_);
  if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
  if (colorRb_) gl_.DeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) gl_.DeleteRenderbuffers(1, &depthRb_);
  for (const MeshProgram& p : meshPrograms_)
    if (p.program) gl_.DeleteProgram(p.program);
  for (const TriangleProgram& p : triPrograms_)
    if (p.program) gl_.DeleteProgram(p.program);
  if (slotVbo_) gl_.DeleteBuffers(1, &slotVbo_);
}

// Gives "version / renderer", with a question mark for a part the driver does not return or when
// GetString is not loaded.
std::string GlRenderer::versionString() const {
  const GLubyte* v = gl_.GetString ? gl_.GetString(GL_VERSION) : nullptr;
  const GLubyte* r = gl_.GetString ? gl_.GetString(GL_RENDERER) : nullptr;
  return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " / " + (r ? reinterpret_cast<const char*>(r) : "?");
}

void GlRenderer::EnsureTarget(glm::ivec2 size) {
  // A window may report a size of zero, and a framebuffer with empty attachments is not complete.
  size = glm::max(size, glm::ivec2(1));
  if (fbo_ && size == targetSize_) return;
  if (!fbo_) {
    gl_.GenFramebuffers(1, &fbo_);
    gl_.GenRenderbuffers(1, &colorRb_);
    gl_.GenRenderbuffers(1, &depthRb_);
  }
  // A resize keeps the same renderbuffer names and only gives them new storage.
  gl_.BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("OpenGL: the offscreen frame target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
               " is incomplete");
    gl_.DeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
  targetSize_ = size;
  // New storage holds no defined picture, so Present waits until a frame has been drawn into it.
  framePresentable_ = false;
}

glm::ivec2 GlRenderer::FramebufferSize() const { return window_->drawableSize(); }

namespace {

struct GlFormat {
  GLint internal;
  GLenum format;
};

// Alpha8 is stored in the red channel, which is why the shaders take alpha from t.r for such
// textures.
GlFormat GlFormatOf(TextureFormat format) {
  return format == TextureFormat::Alpha8 ? GlFormat{GL_R8, GL_RED} : GlFormat{GL_RGBA8, GL_RGBA};
}

}  // namespace

// Null pixels are white, made for the call and freed after it.
void GlRenderer::UploadTexture(const Texture& t, const std::uint8_t* pixels) {
  std::vector<std::uint8_t> white;
  if (!pixels) {
    // The cast comes first so that the product is computed in size_t rather than int.
    white.assign(static_cast<std::size_t>(t.size.x) * t.size.y * BytesPerPixel(t.format), 255);
    pixels = white.data();
  }
  const GlFormat f = GlFormatOf(t.format);
  gl_.BindTexture(GL_TEXTURE_2D, t.name);
  // Allocates the storage anew, so the size may differ from the one before.
  gl_.TexImage2D(GL_TEXTURE_2D, 0, f.internal, t.size.x, t.size.y, 0, f.format, GL_UNSIGNED_BYTE, pixels);
}

// Returns 0 for a size it refuses. Ids count upward and are not handed out again after
// DestroyTexture, so a stale id finds nothing instead of someone else's texture.
TextureId GlRenderer::CreateTexture(int width, int height, const std::uint8_t* pixels, TextureFormat format) {
  if (!ValidTextureSize(width, height, "opengl")) return 0;
  window_->MakeCurrent();
  Texture t{0, {width, height}, format};
  gl_.GenTextures(1, &t.name);
  UploadTexture(t, pixels);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[nextTexture_] = t;
  return nextTexture_++;
}

// Replaces the whole image and may change its size. The format stays the one given at creation, so
// pixels must be in it; filter and wrap settings belong to the texture object and survive. Null
// pixels make it white.
void GlRenderer::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end()) {
    Log::Error("Renderer (opengl): UpdateTexture of unknown texture " + std::to_string(id));
    return;
  }
  if (!ValidTextureSize(width, height, "opengl")) return;
  window_->MakeCurrent();
  it->second.size = {width, height};
  UploadTexture(it->second, pixels);
}

// Overwrites a rectangle in place. Null pixels are ignored here, unlike in the whole-image
// version, and the rows must be packed at the rectangle's width, not the texture's.
void GlRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end()) {
    Log::Error("Renderer (opengl): UpdateTexture of unknown texture " + std::to_string(id));
    return;
  }
  if (!pixels || !ValidTextureRegion(it->second.size, {x, y, width, height}, "opengl")) return;
  window_->MakeCurrent();
  const GlFormat f = GlFormatOf(it->second.format);
  gl_.BindTexture(GL_TEXTURE_2D, it->second.name);
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, f.format, GL_UNSIGNED_BYTE, pixels);
}

// Unknown ids are ignored. A batch that still names the id afterwards is drawn untextured.
void GlRenderer::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  window_->MakeCurrent();
  gl_.DeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

glm::ivec2 GlRenderer::TextureSize(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? glm::ivec2(0) : it->second.size;
}

void GlRenderer::SetTextureRepeat(TextureId id, bool repeat) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  gl_.BindTexture(GL_TEXTURE_2D, it->second.name);
  // With clamping, linear filtering at a border no longer blends in texels from the opposite edge.
  const GLint mode = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

bool GlRenderer::BuildMeshPrograms() {
  for (bool textured : {false, true}) {
    const std::string define = textured ? "#define TEXTURED\n" : "";
    // The define goes between header and source, since #version must stay first and the #ifdef
    // lines must come after it.
    const std::string vs = TD_GLSL_HEADER + define + kMeshVs, fs = TD_GLSL_HEADER + define + kMeshFs;
    MeshProgram& p = meshPrograms_[textured ? 1 : 0];
    p.program = BuildProgram(gl_, vs.c_str(), fs.c_str(), textured ? "textured mesh" : "mesh");
    if (!p.program) return false;
    // A uniform the program does not use has location -1, and setting -1 is silently ignored. The
    // untextured program has no uAlphaTex, for example.
    auto loc = [&](const char* n) { return gl_.GetUniformLocation(p.program, n); };
    p.viewProj = loc("uViewProj");
    p.uvTransform = loc("uUvTransform");
    p.lit = loc("uLit");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.alphaTex = loc("uAlphaTex");
    gl_.UseProgram(p.program);
    // Uniform values stay with their program, so this is set once; DrawMeshBatch binds its texture
    // to unit 0 to match.
    if (textured) gl_.Uniform1i(loc("uTex"), 0);
  }
  gl_.UseProgram(0);
  return true;
}

bool GlRenderer::BuildTrianglePrograms() {
  for (std::size_t v = 0; v < triPrograms_.size(); ++v) {
    const std::size_t slots = ProgramSlots(v);
    const std::string fs = TriangleFragmentSource(slots);
    TriangleProgram& p = triPrograms_[v];
    p.program = BuildProgram(gl_, kTriVs, fs.c_str(), "triangles");
    if (!p.program) return false;
    p.matrix = gl_.GetUniformLocation(p.program, "uMatrix");
    p.alphaSlots = gl_.GetUniformLocation(p.program, "uAlphaSlots");
    gl_.UseProgram(p.program);
    // Sampler i reads unit i for good, so a batch only has to bind textures to units.
    for (std::size_t i = 0; i < slots; ++i)
      gl_.Uniform1i(gl_.GetUniformLocation(p.program, ("uTex[" + std::to_string(i) + "]").c_str()),
                    static_cast<GLint>(i));
  }
  gl_.UseProgram(0);
  return true;
}

// Binds the texture, or the white one for an unknown id, and returns true when the shader must
// treat it as alpha-only. The unit stays active afterwards.
bool GlRenderer::BindTexture(TextureId id, GLuint unit) {
  auto it = textures_.find(id);
  gl_.ActiveTexture(GL_TEXTURE0 + unit);
  gl_.BindTexture(GL_TEXTURE_2D, it == textures_.end() ? white_ : it->second.name);
  return it != textures_.end() && it->second.format == TextureFormat::Alpha8;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh& m = meshes_[mesh.id()];
  // Stamped before the early return, so that a mesh already on the GPU counts as used in this
  // frame.
  m.lastFrame = frameNumber_;
  if (m.vao) return m;
  gl_.GenVertexArrays(1, &m.vao);
  gl_.GenBuffers(1, &m.vbo);
  gl_.GenBuffers(1, &m.ibo);
  gl_.BindVertexArray(m.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
  Attrib(gl_, 0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
  Attrib(gl_, 1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
  Attrib(gl_, 2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv), 0);
  // The vertex array remembers its index buffer, so this binding must happen while m.vao is bound.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
  // From here on the attributes read the instance buffer all meshes share. The vertex array keeps
  // the buffer's name, so DrawMeshBatch can refill it without setting the attributes up again.
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // A matrix attribute takes one location per column: the model matrix fills 3 to 6, the normal
  // matrix 7 to 9, and the color follows at 10, as in kMeshVs.
  for (GLuint c = 0; c < 4; ++c)
    Attrib(gl_, 3 + c, 4, sizeof(MeshInstance), offsetof(MeshInstance, model) + c * sizeof(glm::vec4), 1);
  for (GLuint c = 0; c < 3; ++c)
    Attrib(gl_, 7 + c, 3, sizeof(MeshInstance), offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3), 1);
  Attrib(gl_, 10, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), 1);
  gl_.BindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.indices().size());
  return m;
}

// Meshes are immutable and ids never come back, so one unused for a while is gone for good.
void GlRenderer::EvictUnusedMeshes() {
  if (frameNumber_ % kMeshKeepFrames != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frameNumber_ - it->second.lastFrame > kMeshKeepFrames) {
      gl_.DeleteVertexArrays(1, &it->second.vao);
      gl_.DeleteBuffers(1, &it->second.vbo);
      gl_.DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::OnBeginFrame(const FrameSetup& setup) {
  window_->MakeCurrent();
  ++frameNumber_;
  EnsureTarget(window_->drawableSize());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.Viewport(0, 0, targetSize_.x, targetSize_.y);
  // Clearing depth obeys the depth mask, so with writing off the old depths would remain.
  gl_.DepthMask(GL_TRUE);
  gl_.ClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Kept for the world-space triangle batches, which get their matrix per draw.
  viewProj_ = setup.projection * setup.view;
  // What every mesh of the frame shares is given once, not per batch.
  for (const MeshProgram& p : meshPrograms_) {
    gl_.UseProgram(p.program);
    gl_.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    gl_.Uniform3f(p.lightDir, setup.lightDirection.x, setup.lightDirection.y, setup.lightDirection.z);
    gl_.Uniform3f(p.lightColor, setup.lightColor.r, setup.lightColor.g, setup.lightColor.b);
    gl_.Uniform3f(p.ambient, setup.ambient.r, setup.ambient.g, setup.ambient.b);
  }
}

void GlRenderer::DrawMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) {
  GpuMesh& m = Upload(mesh);
  const bool textured = textures_.count(material.mainTexture) != 0;  // else the white texture
  const MeshProgram& p = meshPrograms_[textured ? 1 : 0];
  gl_.UseProgram(p.program);
  gl_.Uniform1i(p.lit, material.lit ? 1 : 0);
  if (textured) {
    // The shader scales by xy, then adds zw: with scale 2 and offset 0.5 a coordinate of 0.25
    // becomes 1.0.
    gl_.Uniform4f(p.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y,
                  material.mainTextureOffset.x, material.mainTextureOffset.y);
    gl_.Uniform1i(p.alphaTex, BindTexture(material.mainTexture, 0) ? 1 : 0);
  }
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Enable(GL_CULL_FACE);
  if (material.transparent) {
    gl_.Enable(GL_BLEND);
    // See-through surfaces are tested against depth but do not write it, so they cannot hide what
    // is drawn after them.
    gl_.DepthMask(GL_FALSE);
  } else {
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Allocating anew for every batch lets the driver hand out fresh memory rather than wait for
  // draws still reading the old contents.
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(), GL_STREAM_DRAW);
  gl_.BindVertexArray(m.vao);
  gl_.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
  gl_.BindVertexArray(0);
}

// Gives the batch's textures consecutive units, picks a program with enough samplers, and writes
// one slot byte per vertex so that runs with different textures go out in a single draw call.
void GlRenderer::DrawTriangleBatch(const TriangleBatchView& batch) {
  // Only real textures take a unit; runs of none (or of a freed one) draw white without a fetch.
  std::array<std::uint8_t, kBatchTextures> unitOf{};
  std::array<const Texture*, kBatchTextures> bound{};
  std::size_t units = 0;
  for (std::size_t i = 0; i < batch.textures.size(); ++i) {
    const auto it = textures_.find(batch.textures[i]);
    // Missing textures use up no unit: if the second of three is gone, unitOf becomes 0, 255, 1
    // and units ends at 2.
    unitOf[i] = it == textures_.end() ? kUntexturedSlot : static_cast<std::uint8_t>(units);
    if (it != textures_.end()) bound[units++] = &it->second;
  }
  // Takes the first variant with enough samplers. The loop has no bound of its own, so the last
  // variant must have room for kBatchTextures.
  std::size_t variant = 0;
  while (ProgramSlots(variant) < units) ++variant;
  const TriangleProgram& program = triPrograms_[variant];
  gl_.UseProgram(program.program);
  glm::mat4 matrix = viewProj_;
  if (batch.space == TriangleSpace::Screen) {
    // Screen vertices are in pixels of the target, with the origin at the bottom left, and go over
    // whatever is drawn already because the depth test is off.
    matrix = glm::ortho(0.0f, static_cast<float>(targetSize_.x), 0.0f, static_cast<float>(targetSize_.y), -1.0f, 1.0f);
    gl_.Disable(GL_DEPTH_TEST);
  } else {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
  }
  gl_.UniformMatrix4fv(program.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  // Units of the program past the batch's own get white: a unit left empty draws a warning in a browser.
  GLint alphaSlots = 0;
  for (std::size_t i = 0; i < ProgramSlots(variant); ++i) {
    gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLuint>(i));
    gl_.BindTexture(GL_TEXTURE_2D, i < units ? bound[i]->name : white_);
    if (i < units && bound[i]->format == TextureFormat::Alpha8) alphaSlots |= 1 << i;
  }
  gl_.Uniform1i(program.alphaSlots, alphaSlots);
  // Triangles are visible from both sides, whatever their winding.
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.DepthMask(GL_FALSE);
  slots_.resize(batch.vertices.size());
  for (std::size_t r = 0; r < batch.runs.size(); ++r) {
    // A run ends where the next begins and the last one at the end of the vertices: runs starting
    // at 0 and 6 among 9 vertices cover 0 to 5 and 6 to 8.
    const std::size_t end = r + 1 < batch.runs.size() ? batch.runs[r + 1].firstVertex : batch.vertices.size();
    std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(batch.runs[r].firstVertex),
              slots_.begin() + static_cast<std::ptrdiff_t>(end), unitOf[batch.runs[r].slot]);
  }
  gl_.BindVertexArray(triVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, slotVbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slots_.size()), slots_.data(), GL_STREAM_DRAW);
  gl_.BindBuffer(GL_ARRAY_BUFFER, triVbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size_bytes()), batch.vertices.data(),
                 GL_STREAM_DRAW);
  gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
  gl_.BindVertexArray(0);
  // The texture calls bind to whichever unit is active, so they are left with unit 0.
  gl_.ActiveTexture(GL_TEXTURE0);
}

void GlRenderer::OnEndFrame() {
  gl_.DepthMask(GL_TRUE);
  EvictUnusedMeshes();
  framePresentable_ = true;
  // Asking for errors waits for the GPU to catch up (in a browser a round trip to its GPU
  // process, most of a frame's time): ask after the first frame and then every few seconds.
  if (frameNumber_ != 1 && frameNumber_ % kErrorCheckFrames != 0) return;
  // The error may come from any GL call since the last check, texture uploads included, not just
  // from this frame.
  const GLenum err = gl_.GetError();
  if (err != GL_NO_ERROR) Log::Error("OpenGL: error " + std::to_string(err) + " while drawing the frames up to " +
                                     std::to_string(frameNumber_));
}

// Does nothing until a frame has been finished at the current target size. The target keeps its
// picture, so the same frame can be presented again.
void GlRenderer::Present() {
  if (!fbo_ || !framePresentable_) return;
  window_->MakeCurrent();
  const glm::ivec2 out = window_->drawableSize();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window may have changed size since the frame began; the copy then stretches the picture to
  // fit.
  gl_.BlitFramebuffer(0, 0, targetSize_.x, targetSize_.y, 0, 0, out.x, out.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  window_->Swap();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Returns the offscreen target rather than the window's contents, as RGBA with the top row first;
// the image is empty when there is no target.
Image GlRenderer::ReadPixels() {
  Image image;
  if (!fbo_) return image;
  window_->MakeCurrent();
  image.width = targetSize_.x;
  image.height = targetSize_.y;
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * image.height);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl_.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  image.rgba.resize(bottomUp.size());
  // OpenGL delivers the bottom row first, so the rows are reversed: at height 3, row 0 of the
  // image is row 2 of the read.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(bottomUp.data() + row * (image.height - 1 - y), row, image.rgba.data() + row * y);
  return image;
}

}  // namespace engine::render
