#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// One draw as the null backend saw it.
struct DrawRecord {
    // The camera object's name; "" for overlay passes.
    std::string camera;
    // Counts the passes of the frame from 0, so two cameras with one name stay apart.
    int pass = 0;
    bool toTexture = false;
    DrawKind kind = DrawKind::Solid;
    // The renderer's object and type; both "" for overlay draws.
    std::string object;
    std::string rendererType;
    // Sprite draws: the path as the data wrote it, and whether the file failed to load.
    std::string sprite;
    bool placeholder = false;
    glm::vec3 position{0.0f};
    Color color = Color::white;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    // The renderer's material as it was at the draw, every property kept.
    Material material;
    MaterialLook look;
    std::string text;
    // Only while geometry is recorded (SetRecordingGeometry); 0 otherwise.
    std::size_t vertexCount = 0;
};

// Headless drawing: no pixels, a record of every draw since the frame began instead. Frame
// captures and render-target read-backs come back blank at their size.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(glm::ivec2 screenSize = {540, 960});

    // The draws of the current (or, between frames, the last) frame, in draw order.
    std::span<const DrawRecord> records() const { return {records_.data(), count_}; }
    // The draws whose renderer sits on an object of that name.
    std::vector<const DrawRecord*> RecordsOf(std::string_view object) const;
    // Off, nothing is kept (a long headless run pays nothing for the records).
    void SetRecording(bool recording) { recording_ = recording; }
    bool recording() const { return recording_; }
    // On (and recording), renderers build the vertices of every draw so that records count
    // them; off, nobody builds geometry that nothing draws.
    void SetRecordingGeometry(bool on) { recordingGeometry_ = on; }
    std::int64_t presentCount() const { return presentCount_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

    std::string_view name() const override { return "null"; }
    glm::ivec2 screenSize() const override { return screenSize_; }
    bool needsGeometry() const override { return recording_ && recordingGeometry_; }
    void BeginFrame() override;
    void BeginView(const ViewDesc& view) override;
    void Draw(const DrawCommand& command) override;
    void SetClipRect(const std::optional<Rect>&) override {}
    void EndView() override {}
    void Present() override { ++presentCount_; }
    Image CaptureFrame() override { return Image(screenSize_.x, screenSize_.y, Color::black); }

private:
    glm::ivec2 screenSize_;
    // Entries past count_ are kept so their strings and materials reuse their storage.
    std::vector<DrawRecord> records_;
    std::size_t count_ = 0;
    std::string camera_;
    bool toTexture_ = false;
    int pass_ = -1;
    bool recording_ = true;
    bool recordingGeometry_ = false;
    std::int64_t presentCount_ = 0;
};

} // namespace engine
