/*
 * Turns a RenderFrame into OpenGL calls. The constructor creates the programs and loads the
 * built-in meshes into buffers; Draw then uploads the frame's instances once and runs the shadow
 * pass, the camera views in their order and the UI on top. The shadow pass and the views both go
 * through BindBatch, which aims a mesh's instance attributes at one slice of that shared instance
 * buffer. Textures are uploaded when a batch or UI run needs them and are cached by name. The
 * passes share GL state, so the bound buffer, the active texture unit and the depth mask matter
 * across method borders.
 */
#include "engine/render/GlRenderer.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine {
namespace {

// A mat4 attribute fills four locations, so the instance data spans 3 to 9 and must match the
// layout in kMeshVertex; 0 to 2 hold the mesh's own vertices.
constexpr GLuint kInstanceLocation = 3;  // model (4 columns), colour, emission, uv transform

// An id of 0 makes a new texture; otherwise the image is replaced under the same id. The texture
// stays bound on the active unit.
GLuint UploadTexture(const Bitmap& image, GLuint id) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Stored as plain RGBA8 because kMeshFragment decodes sRGB itself; an sRGB format would decode
  // twice.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // Must follow the upload: the minifying filter reads mip levels, and without them the texture is
  // incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
};

}  // namespace

GlRenderer::GlRenderer(std::function<std::pair<int, int>()> drawableSize) : drawableSize_(std::move(drawableSize)) {
  meshProgram_ = std::make_unique<GlProgram>(shaders::kMeshVertex, shaders::kMeshFragment);
  shadowProgram_ = std::make_unique<GlProgram>(shaders::kShadowVertex, shaders::kShadowFragment);
  skyProgram_ = std::make_unique<GlProgram>(shaders::kSkyVertex, shaders::kSkyFragment);
  uiProgram_ = std::make_unique<GlProgram>(shaders::kUiVertex, shaders::kUiFragment);

  glGenBuffers(1, &instanceBuffer_);
  for (int m = 0; m < kMeshCount; ++m) {
    const MeshData& data = BuiltinMesh(static_cast<EMesh>(m));
    MeshBuffers& b = meshes_[m];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glGenBuffers(1, &b.indices);
    // The vertex array records this binding, so drawing later needs only the vertex array bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(data.indices.size());
    // A divisor of 1 steps these attributes once per instance instead of once per vertex. Their
    // pointers are set by BindBatch, so a mesh can't be drawn before that.
    for (GLuint i = 0; i < 7; ++i) {
      glEnableVertexAttribArray(kInstanceLocation + i);
      glVertexAttribDivisor(kInstanceLocation + i, 1);
    }
  }
  // The sky triangle reads no attributes, but a core profile still needs some vertex array bound
  // to draw.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
  glBindVertexArray(0);

  // One opaque white texel leaves the colour it multiplies unchanged, so untextured batches and
  // quads use the same shaders as textured ones.
  Bitmap white(1, 1);
  std::fill(white.pixels.begin(), white.pixels.end(), 255);
  white_ = UploadTexture(white, 0);
}

// Deleting the name 0 does nothing in GL, so a shadow map that was never made or a texture that
// was never uploaded needs no check here.
GlRenderer::~GlRenderer() {
  for (auto& b : meshes_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
}

// Gives the GL texture for an index into frame.textures, uploading it when the library's version
// differs from the cached one. A negative index means no texture and gives white. May bind a
// texture on the active unit, so callers select unit 0 first.
GLuint GlRenderer::TextureFor(const RenderFrame& frame, int index, TextureLibrary& library) {
  if (index < 0) return white_;
  const std::string& name = frame.textures[index];
  // A name seen for the first time gets an entry with id 0 and version 0, so a library version
  // must not be 0 for the first upload to happen.
  GpuTexture& gpu = textures_[name];
  const TextureLibrary::Entry* entry = library.Find(name);
  if (!entry) {
    // Version 0 marks a name not yet looked up, so the warning comes once; -1 then silences it. If
    // the texture turns up later, its version differs from -1 and it is uploaded.
    if (gpu.version == 0) Log::Warning("texture '" + name + "' is unknown; drawing plain colour");
    gpu.version = -1;
    return white_;
  }
  if (gpu.version != entry->version) {
    gpu.id = UploadTexture(entry->image, gpu.id);
    gpu.version = entry->version;
  }
  return gpu.id;
}

// The shadow map has to be drawn before the views that sample it, and the UI last so that it
// covers them.
void GlRenderer::Draw(const RenderFrame& frame, TextureLibrary& textures) {
  stats_ = {};
  glViewport(0, 0, frame.width, frame.height);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, frame.instances.size() * sizeof(InstanceData), frame.instances.data(), GL_STREAM_DRAW);
  // Clearing is otherwise left to DrawView, so a frame without views would show old contents under
  // the UI.
  if (frame.views.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (frame.shadow.enabled) DrawShadowMap(frame);
  for (const CameraView& v : frame.views) DrawView(frame, v, textures);
  DrawUi(frame, textures);
  glBindVertexArray(0);
}

// Expects instanceBuffer_ to be bound to GL_ARRAY_BUFFER, because glVertexAttribPointer records
// whichever buffer is bound there. Leaves the mesh's vertex array bound for the draw call.
void GlRenderer::BindBatch(const DrawBatch& b) {
  glBindVertexArray(meshes_[static_cast<int>(b.mesh)].vao);
  // ES 3.0 has no base instance, so the instance attributes are re-pointed.
  const size_t base = b.firstInstance * sizeof(InstanceData);
  // One vec4 column per location. For firstInstance 10, column 2 is read from 10 *
  // sizeof(InstanceData) plus the offset of model plus 32 bytes.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          (void*)(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
  glVertexAttribPointer(kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        (void*)(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(kInstanceLocation + 5, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        (void*)(base + offsetof(InstanceData, emission)));
  glVertexAttribPointer(kInstanceLocation + 6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        (void*)(base + offsetof(InstanceData, uvTransform)));
}

// Renders the shadow batches into a depth texture as seen from the light, then returns to the
// framebuffer and viewport that the views need.
void GlRenderer::DrawShadowMap(const RenderFrame& frame) {
  const ShadowView& shadow = frame.shadow;
  GLint screen = 0;
  // The screen's framebuffer isn't number 0 on every platform, so the one bound on entry is
  // remembered and bound again at the end.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  // Runs on the first shadowed frame and whenever the map size changes; the texture and
  // framebuffer names are kept and only the storage is replaced.
  if (shadowMapSize_ != shadow.mapSize) {
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow.mapSize, shadow.mapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth texture gives a smooth 2x2 test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling through sampler2DShadow needs the compare mode. With GL_LEQUAL a lookup gives 1
    // (lit) where the reference depth is no greater than the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // desktop GL 3.3 may call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Warning("shadow map framebuffer is incomplete");
    shadowMapSize_ = shadow.mapSize;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadow.mapSize, shadow.mapSize);
  // glClear obeys the depth mask, so writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so surfaces don't shadow
  // themselves. It works together with the normal offset set in DrawView.
  glPolygonOffset(1.5f, 3.0f);
  shadowProgram_->Use();
  glUniformMatrix4fv(shadowProgram_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (uint32_t i = shadow.batches.first; i < shadow.batches.first + shadow.batches.count; ++i) {
    const DrawBatch& b = frame.batches[i];
    BindBatch(b);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[static_cast<int>(b.mesh)].indexCount, GL_UNSIGNED_INT, nullptr,
                            b.instanceCount);
    ++stats_.drawCalls;
    stats_.instances += b.instanceCount;
  }
  // Left on, the offset would also shift the depths of the views.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
  glViewport(0, 0, frame.width, frame.height);
}

// Draws one camera's sky and batches over what is already in the framebuffer. Expects the frame's
// instances uploaded and, with shadows enabled, the shadow map finished.
void GlRenderer::DrawView(const RenderFrame& frame, const CameraView& v, TextureLibrary& textures) {
  const Mat4 viewProjection = v.projection * v.view;
  glDepthMask(GL_TRUE);
  // A view that clears only depth keeps the earlier views' colours and draws on top of them; the
  // sky is skipped for it because it would paint over them.
  if (v.clearDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Culling has to stay off: the plane and the quad wind the opposite way to the box, so culling
  // either side would lose some meshes.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  if (v.sky && !v.clearDepthOnly) {
    skyProgram_->Use();
    const Mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyProgram_->Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(skyProgram_->Uniform("uTop"), 1, glm::value_ptr(v.skyTop));
    glUniform4fv(skyProgram_->Uniform("uHorizon"), 1, glm::value_ptr(v.skyHorizon));
    // The sky leaves the depth buffer at its cleared value, so meshes drawn after it can't be
    // hidden by it, however far away they are.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // Vertex numbers 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3) in the shader, one triangle that
    // covers the whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
  }

  const SceneLighting& l = frame.lighting;
  meshProgram_->Use();
  glUniformMatrix4fv(meshProgram_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(meshProgram_->Uniform("uEye"), 1, glm::value_ptr(v.eye));
  glUniform3fv(meshProgram_->Uniform("uLightDirection"), 1, glm::value_ptr(l.lightDirection));
  // A black light adds nothing whatever its direction, so the shader needs no switch for a missing
  // sun.
  const Vec3 lightColor = l.hasLight ? l.lightColor : Vec3(0);
  glUniform3fv(meshProgram_->Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(meshProgram_->Uniform("uFlashDirection"), 1, glm::value_ptr(l.flashDirection));
  glUniform3fv(meshProgram_->Uniform("uFlashColor"), 1, glm::value_ptr(l.flashColor));
  glUniform3fv(meshProgram_->Uniform("uAmbient"), 1, glm::value_ptr(l.ambient));
  glUniform3fv(meshProgram_->Uniform("uAmbientGround"), 1, glm::value_ptr(l.ambientGround));
  const ShadowView& shadow = frame.shadow;
  glUniformMatrix4fv(meshProgram_->Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
  // World size of a texel: the box is 2 / (scale of x in the projection) wide.
  const float worldTexel = 2.0f / glm::length(Vec3(shadow.viewProjection[0][0], shadow.viewProjection[1][0],
                                                      shadow.viewProjection[2][0])) / float(shadow.mapSize);
  // The first row of the matrix keeps its length under rotation, so this holds for an orthographic
  // light. A box 40 units wide has a row length of 0.05; with a 2048 map a texel is 40 / 2048 =
  // 0.0195 units and the offset about 0.029.
  glUniform1f(meshProgram_->Uniform("uShadowNormalOffset"), shadow.enabled ? worldTexel * 1.5f : 0.0f);
  glUniform2f(meshProgram_->Uniform("uShadow"), 1.0f / float(shadow.mapSize), shadow.enabled ? 1.0f : 0.0f);
  // Set even when shadows are off: two samplers of different types on the same unit make the draw
  // call fail.
  glUniform1i(meshProgram_->Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow.enabled ? shadowMap_ : 0);
  glUniform4f(meshProgram_->Uniform("uFog"), l.fogColor.r, l.fogColor.g, l.fogColor.b, l.fog ? 1.0f : 0.0f);
  glUniform2f(meshProgram_->Uniform("uFogRange"), l.fogStart, l.fogEnd);
  glUniform1i(meshProgram_->Uniform("uTexture"), 0);
  // TextureFor may bind and upload on the active unit; with unit 1 still active it would displace
  // the shadow map.
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (uint32_t i = v.batches.first; i < v.batches.first + v.batches.count; ++i) {
    const DrawBatch& b = frame.batches[i];
    // Blending stays on and depth writes stay off for the rest of the loop, so opaque batches must
    // come before transparent ones in the range.
    if (b.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    BindBatch(b);
    glBindTexture(GL_TEXTURE_2D, TextureFor(frame, b.texture, textures));
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[static_cast<int>(b.mesh)].indexCount, GL_UNSIGNED_INT, nullptr,
                            b.instanceCount);
    ++stats_.drawCalls;
    stats_.instances += b.instanceCount;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // Takes the shadow map off unit 1, since the next shadow pass renders into that texture, and
  // leaves unit 0 active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Expands the quads into one vertex buffer, then draws each run of quads with its texture. Depth
// testing is off, so later quads cover earlier ones.
void GlRenderer::DrawUi(const RenderFrame& frame, TextureLibrary& textures) {
  if (frame.ui.empty()) return;
  // Kept between calls so that its memory is reused.
  thread_local std::vector<UiVertex> vertices;
  vertices.clear();
  for (const UiQuad& q : frame.ui) {
    // A rect holds x, y, width and height, while uv holds two corners: (10, 20, 100, 50) spans
    // (10, 20) to (110, 70).
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.z, y1 = q.rect.y + q.rect.w;
    const UiVertex a{{x0, y0}, {q.uv.x, q.uv.y}, q.color}, b{{x1, y0}, {q.uv.z, q.uv.y}, q.color},
        c{{x1, y1}, {q.uv.z, q.uv.w}, q.color}, d{{x0, y1}, {q.uv.x, q.uv.w}, q.color};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
  }
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram_->Use();
  glUniform2f(uiProgram_->Uniform("uScreen"), float(frame.width), float(frame.height));
  glUniform1i(uiProgram_->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UiVertex), vertices.data(), GL_STREAM_DRAW);
  for (const UiRun& r : UiRuns(frame.ui)) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(frame, r.texture, textures));
    // Each quad became six vertices, so a run of 3 quads starting at quad 2 draws 18 vertices from
    // vertex 12.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first * 6), static_cast<GLsizei>(r.count * 6));
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Reads the bound framebuffer at its present drawable size and turns it upright: with h = 720,
// image row 0 comes from GL row 719.
Bitmap GlRenderer::ReadPixels() const {
  const auto [w, h] = drawableSize_();
  Bitmap image(w, h);
  std::vector<uint8_t> rows(image.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run bottom to top.
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(&rows[(h - 1 - y) * stride], stride, image.At(0, y));
  return image;
}

}  // namespace engine
