/*
 * Shows a developer window with frame timings, the object tree and an inspector that edits
 * component fields as JSON text. ImGui is set up by the first Toggle and lives until the
 * destructor. While visible, ProcessEvent feeds it SDL events and Draw rebuilds the window each
 * frame; a click in the tree sets selected_, which the inspector then reads, with unfinished text
 * held in edits_.
 */
#include "engine/platform/DevOverlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace engine {

DevOverlay::~DevOverlay() {
  // Without a successful Toggle there is no context or backend to shut down.
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DevOverlay::Toggle() {
  if (!ready_) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its layout to an ini file.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.Handle(), window_.Context());
    // Its shaders in the language of the context the window got: ES 3.0 when
    // there was no 3.3 core (ImGui's default, GLSL 1.30, is desktop only).
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    if (!ImGui_ImplOpenGL3_Init(profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es" : nullptr)) {
      Log::Warning("developer overlay: OpenGL backend failed to start");
      // Undoes the steps above in reverse; ready_ and visible_ stay false, so the next Toggle
      // tries again from the start.
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
      return;
    }
    ready_ = true;
  }
  visible_ = !visible_;
}

bool DevOverlay::ProcessEvent(const SDL_Event& event) {
  // Also keeps events from ImGui before its context exists, as visible_ turns true only after
  // setup.
  if (!visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      // ImGui sees the event either way; the result only says whether the game should be denied
      // it.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DevOverlay::DrawHierarchy(Engine& engine, SceneObject& object) {
  // The address keeps widget IDs apart when siblings share a name.
  ImGui::PushID(&object);
  bool active = object.ActiveSelf();
  if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_ == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
  const bool open = ImGui::TreeNodeEx(object.Name().c_str(), flags);
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  // A click that opens or closes the node through its arrow does not change the selection.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = &object;
    // Drops the texts of the previous selection, so the inspector starts from current values.
    edits_.clear();
  }
  if (open) {
    for (SceneObject* child : object.Children()) DrawHierarchy(engine, *child);
    // TreeNodeEx pushes a level only when it returns true, so the pop belongs inside this branch,
    // unlike PopID.
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DevOverlay::DrawInspector(Engine& engine) {
  // The selection may have been destroyed since the last frame.
  const auto& all = engine.AllObjects();
  // Compares addresses only, so a dangling selected_ is never dereferenced.
  if (selected_ && std::none_of(all.begin(), all.end(), [&](auto& o) { return o.get() == selected_; }))
    selected_ = nullptr;
  if (!selected_) {
    ImGui::TextUnformatted("Select an object.");
    return;
  }
  SceneObject& o = *selected_;
  ImGui::Text("%s", o.Name().c_str());
  const Vec3 p = o.GetTransform().Position();
  ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
  for (auto& c : o.Components()) {
    const TypeInfo* type = c->Type();
    // Without type information there is no name or field list to show.
    if (!type) continue;
    ImGui::PushID(c.get());
    bool enabled = c->Enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(type->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const FieldInfo& f : type->fields) {
        ImGui::PushID(&f);
        // Each field is edited as the JSON a scene file would hold; Enter applies it.
        auto [at, fresh] = edits_.try_emplace(std::pair<const void*, const void*>(c.get(), &f));
        std::string& text = at->second;
        if (fresh) text = f.write(*c).dump();
        if (ImGui::InputText(f.name.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
          try {
            LoadContext ctx("overlay");
            f.read(*c, ParseJsonText(text), ctx, f.name);
            // Has to follow the read that fills ctx, and stays inside the try so that its
            // exceptions too end as a warning.
            ctx.RunDeferred();
          } catch (const std::exception& e) {
            Log::Warning(std::string("overlay: ") + e.what());
          }
        }
        // Follows the live value while the field is idle, but leaves text alone while it is being
        // typed. Rejected input is likewise replaced by the component's value once the field loses
        // focus.
        if (!ImGui::IsItemActive()) text = f.write(*c).dump();
        ImGui::PopID();
      }
    }
    ImGui::PopID();
  }
}

void DevOverlay::Draw(Engine& engine) {
  if (!visible_) return;
  // Both backends go before ImGui::NewFrame, which uses the display size and input they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  ImGui::SetNextWindowSize(ImVec2(420, 600), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Hammerhold")) {
    // Steps back one slot in the ring of frame times; adding the size first makes frameAt_ = 0
    // wrap to the last slot.
    const float last = frameMs_[(frameAt_ + frameMs_.size() - 1) % frameMs_.size()];
    ImGui::Text("frame %.2f ms   physics step %.3f ms   time scale %.2f", last, physicsMs_, engine.time.TimeScale());
    // frameAt_ is also the plot's starting offset, so the ring is drawn from that slot round; the
    // scale is fixed at 0 to 50 ms.
    ImGui::PlotLines("##frames", frameMs_.data(), static_cast<int>(frameMs_.size()), frameAt_, nullptr, 0, 50,
                     ImVec2(-1, 40));
    if (ImGui::BeginChild("hierarchy", ImVec2(0, 260), true))
      for (SceneObject* root : engine.RootObjects()) DrawHierarchy(engine, *root);
    // ImGui requires EndChild, and End below, whatever the matching Begin returned.
    ImGui::EndChild();
    DrawInspector(engine);
  }
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
