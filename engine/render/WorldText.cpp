/*
 * Puts a block of text into the world: GetBounds estimates its box from the characters alone,
 * without asking the text service, and Submit fills a text draw command from the transform and the
 * material. Empty text or a font size that is not positive has no bounds and draws nothing.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REFLECT(WorldText, Renderer, r) {
    r.Field("text", &WorldText::text);
    r.Field("fontSize", &WorldText::fontSize, Above(0).Warn());
    r.Field("color", &WorldText::color);
    r.Field("alignment", &WorldText::alignment);
}

bool WorldText::GetBounds(Rect& bounds) const {
    if (text.empty() || !(fontSize > 0.0f))
        return false;
    std::size_t lines = 1, longest = 0, current = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so a
    // three-byte Chinese character counts once.
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    // Wide (CJK) glyphs are about a font size across and lines at most 1.5 apart; allow that.
    const float h = worldFontSize() * 1.5f * static_cast<float>(lines);
    // Five characters at font size 32 give 0.32 * 5 = 1.6 units, so centred text starts at -0.8.
    const float w = worldFontSize() * static_cast<float>(longest);
    const float left = alignment == TextAlignment::Left    ? 0.0f
                       : alignment == TextAlignment::Right ? -w
                                                           : -w * 0.5f;
    const glm::mat4& m = transform().localToWorldMatrix();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Each corner is transformed, since on a turned or mirrored object different corners become
    // the outermost ones.
    for (const glm::vec2 c : {glm::vec2(left, -h * 0.5f), glm::vec2(left + w, -h * 0.5f),
                              glm::vec2(left + w, h * 0.5f), glm::vec2(left, h * 0.5f)}) {
        const glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    bounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return true;
}

void WorldText::Submit(RenderContext& context) const {
    if (text.empty() || !(fontSize > 0.0f))
        return;
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    command.color = command.look.Apply(color);
    const glm::mat4& m = transform().localToWorldMatrix();
    command.position = glm::vec3(m[3]);
    command.text = text;
    // Left unscaled: the object's scale and rotation travel in the two axes below.
    command.fontSize = worldFontSize();
    command.alignment = alignment;
    command.axisX = glm::vec2(m[0]);
    command.axisY = glm::vec2(m[1]);
    context.Draw(command);
}

} // namespace engine
