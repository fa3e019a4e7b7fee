/*
 * Turns a string with inline sprites into draw commands. Build lays the text out and caches the
 * result; layout, preferredSize and Submit all go through it, so measuring and drawing agree.
 * Submit places each line in the rectangle and issues one command per sprite, and one per text run
 * plus its outline copies. The caches and the sprite map are mutable because they are filled on
 * demand from const methods.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/TextService.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(Text, Graphic, r) {
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize, Above(0).Warn());
    r.Field("alignment", &Text::alignment);
    r.Field("wordWrap", &Text::wordWrap);
    r.Field("lineSpacing", &Text::lineSpacing);
    r.Field("spriteFolder", &Text::spriteFolder);
}

namespace {

struct UnderlayIds {
    int color = Material::PropertyToID("_UnderlayColor");
    int dilate = Material::PropertyToID("_UnderlayDilate");
    int offsetX = Material::PropertyToID("_UnderlayOffsetX");
    int offsetY = Material::PropertyToID("_UnderlayOffsetY");
};

// The ids are looked up on the first call, then reused for every label.
const UnderlayIds& Underlay() {
    static const UnderlayIds ids;
    return ids;
}

} // namespace

// Without a render system, all worlds share one service, created on first need and kept until the
// program ends.
TextService& Text::TextServiceFor(const World& world) {
    if (RenderSystem* system = world.GetSystem<RenderSystem>())
        return system->text();
    static TextService shared;
    return shared;
}

// Each name is loaded once. The reference stays valid while other names are added, because a
// std::map doesn't move its elements.
const Sprite& Text::InlineSprite(const std::string& name) const {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second;
    // A missing file draws (and logs, once) the placeholder, so a wrong name shows up.
    Sprite sprite(spriteFolder + "/" + name + ".svg");
    return sprites_.emplace(name, std::move(sprite)).first->second;
}

// The returned reference points into `cache`, so the next Build with other text or settings on the
// same cache changes what it shows.
const TextLayout& Text::Build(Cache& cache, float width, bool wrap) const {
    const TextLayout::Settings settings{fontSize, width, wrap, lineSpacing};
    // `built` matters for an untouched cache: an empty text with default settings in a rectangle
    // of zero width would otherwise match it without ever being laid out.
    if (cache.built && cache.text == text && cache.settings == settings)
        return cache.layout;
    const auto spriteWidth = [this](std::string_view name, float size) {
        const Sprite& sprite = InlineSprite(std::string(name));
        const glm::vec2 pixels = sprite.pixelSize();
        // Keeps the picture's proportions at the given height: 64 by 32 pixels at size 36 is 72
        // wide. A sprite without height counts as square.
        return pixels.y > 0 ? size * pixels.x / pixels.y : size;
    };
    cache.layout.Build(text, settings, TextServiceFor(world()), spriteWidth);
    cache.text = text;
    cache.settings = settings;
    cache.built = true;
    return cache.layout;
}

const TextLayout& Text::layout() const {
    const RectTransform* rt = rectTransform();
    return Build(drawn_, rt ? rt->rect().width : 0.0f, wordWrap);
}

// Uses two caches so that the unwrapped measurement doesn't evict the layout being drawn. The
// height depends on the rectangle's current width, so it is only right once that width has been
// set.
std::optional<glm::vec2> Text::preferredSize() const {
    return glm::vec2(Build(unwrapped_, 0.0f, false).size().x, layout().size().y);
}

void Text::Submit(RenderContext& context) const {
    const RectTransform* rt = rectTransform();
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!rt || text.empty() || !(fontSize > 0))
        return;
    const Rect r = rt->rect();
    const TextLayout& lines = Build(drawn_, r.width, wordWrap);
    if (lines.lines().empty())
        return;
    const glm::vec2 align = AnchorFractions(alignment);
    const float blockHeight = lines.size().y;
    // The spare height is split by the anchor: a block of 40 in a rectangle of 100 starts 30 below
    // the top edge when centred. A taller block makes the spare height negative, so a centred one
    // sticks out equally above and below.
    const float top = r.yMax() - (r.height - blockHeight) * align.y;
    const glm::mat4& m = transform().localToWorldMatrix();
    // The first two matrix columns are the label's local axes, carrying its rotation and scale.
    const glm::vec2 axisX(m[0]), axisY(m[1]);

    DrawCommand command;
    command.kind = DrawKind::Text;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    command.fontSize = fontSize;
    // Every run gets its own left end below, with the line's alignment already worked in.
    command.alignment = TextAlignment::Left;
    command.axisX = axisX;
    command.axisY = axisY;
    const Color textColor = command.look.Apply(drawColor());

    const Material& mat = material();
    const bool underlay = mat.IsKeywordEnabled("UNDERLAY_ON");
    const UnderlayIds& ids = Underlay();
    // A material without the colour property gets black at half the text's opacity, so the outline
    // fades along with the text.
    const Color underlayColor = mat.HasProperty(ids.color)
                                    ? command.look.Apply(mat.GetColor(ids.color))
                                    : Color(0, 0, 0, textColor.a * 0.5f);
    // 6% of the font size at dilate 0: 3 units at size 50, and 6 at dilate 1. The floor of -0.9
    // leaves a tenth of the thickness instead of letting it reach zero or turn negative.
    const float thickness = fontSize * 0.06f * (1.0f + std::max(mat.GetFloat(ids.dilate), -0.9f));
    const glm::vec2 shift =
        glm::vec2(mat.GetFloat(ids.offsetX), mat.GetFloat(ids.offsetY)) * fontSize * 0.1f;
    // The diagonals are scaled to unit length, so the outline is as thick at the corners as at the
    // sides.
    static constexpr std::array<glm::vec2, 8> kAround{glm::vec2(1, 0),
                                                      glm::vec2(-1, 0),
                                                      glm::vec2(0, 1),
                                                      glm::vec2(0, -1),
                                                      glm::vec2(0.7071f, 0.7071f),
                                                      glm::vec2(-0.7071f, 0.7071f),
                                                      glm::vec2(0.7071f, -0.7071f),
                                                      glm::vec2(-0.7071f, -0.7071f)};

    // One command is reused for all runs, so the texture, path and geometry left by an earlier
    // sprite must be cleared before drawing text.
    const auto drawText = [&](const std::string& s, glm::vec2 local, const Color& color) {
        command.kind = DrawKind::Text;
        command.text = s;
        command.color = color;
        command.position = glm::vec3(m * glm::vec4(local, 0.0f, 1.0f));
        command.texture = nullptr;
        command.spritePath = {};
        command.vertices = {};
        command.indices = {};
        context.Draw(command);
    };

    // Takes the longer axis, so that under uneven scaling pictures are rasterised finely enough
    // for the more stretched direction.
    const float pixelsPerCanvasUnit =
        std::max(glm::length(axisX), glm::length(axisY)) * context.pixelsPerUnit();
    for (std::size_t li = 0; li < lines.lines().size(); ++li) {
        const TextLayout::Line& line = lines.lines()[li];
        const float x0 = r.xMin() + (r.width - line.width) * align.x;
        // Half a line down to the first centre, then whole lines: with a height of 40, the centres
        // lie 20, 60 and 100 below `top`.
        const float yCentre = top - (static_cast<float>(li) + 0.5f) * lines.lineHeight();
        for (std::size_t k = line.firstRun; k < line.firstRun + line.runCount; ++k) {
            const TextLayout::Run& run = lines.runs()[k];
            if (!run.sprite) {
                const glm::vec2 at{x0 + run.x, yCentre};
                // Eight shifted copies go out before the text itself so that they lie beneath it,
                // which makes nine draws per run. Sprites get no outline.
                if (underlay)
                    for (const glm::vec2 d : kAround)
                        drawText(run.text, at + shift + d * thickness, underlayColor);
                drawText(run.text, at, textColor);
                continue;
            }
            const Sprite& sprite = InlineSprite(run.text);
            const SpriteAsset* asset = sprite.asset();
            // The layout has already reserved the width, so a sprite without an asset leaves a gap
            // and the rest of the line stays in place.
            if (!asset)
                continue;
            const Rect box(x0 + run.x, yCentre - fontSize * 0.5f, run.width, fontSize);
            SpriteMeshParams p;
            p.sprite = &sprite;
            p.size = box.size();
            // A zero pivot makes the mesh grow from its lower left corner, which the translation
            // below puts at the box's minimum.
            p.pivot = {0.0f, 0.0f};
            // Inline pictures keep their own colours; only the text's opacity reaches them.
            p.color = {1.0f, 1.0f, 1.0f, textColor.a};
            p.localToView = glm::translate(m, glm::vec3(box.min(), 0.0f));
            // The context's buffers are shared between draws, and the mesh is appended to them;
            // without clearing, the previous sprite's geometry would be drawn again.
            context.ClearGeometry();
            AppendSpriteMesh(p, context.vertices(), context.indices());
            command.kind = DrawKind::Sprite;
            command.text = {};
            command.color = p.color;
            command.position = glm::vec3(m * glm::vec4(box.center(), 0.0f, 1.0f));
            command.texture = asset;
            command.spritePath = sprite.path();
            // The scale is screen pixels per asset pixel: at 2 pixels per unit, a box 36 high and
            // an asset 72 high give 1.
            command.rasterSize = SpriteRasterSize(*asset, pixelsPerCanvasUnit * box.height /
                                                              static_cast<float>(asset->height()));
            command.vertices = context.vertices();
            command.indices = context.indices();
            context.Draw(command);
        }
    }
}

} // namespace engine::ui
