// The material property bag, what its values mean to the drawing, and sprite geometry.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"

namespace engine::test {

namespace {

TEST(RenderMaterial, KeepsEveryPropertyByNameAndType) {
    Material m;
    m.SetFloat("percentage", 0.7f);
    m.SetColor("BuffOverrideColor", Color::cyan);
    m.SetVector("boundUV", {0, 0.5f, 1, 1});
    const std::vector<glm::vec4> rects{{0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}};
    m.SetVectorArray("srcRects", rects);
    m.SetInt("masks", 2);

    EXPECT_FLOAT_EQ(m.GetFloat("percentage"), 0.7f);
    // A name and its ID reach the same entry, so code that looks up IDs once can mix freely with
    // code that uses names.
    EXPECT_FLOAT_EQ(m.GetFloat(Material::PropertyToID("percentage")), 0.7f);
    EXPECT_EQ(m.GetColor("BuffOverrideColor"), Color::cyan);
    EXPECT_EQ(m.GetVector("boundUV"), glm::vec4(0, 0.5f, 1, 1));
    // Two separate calls supply the two ends of one range, which works only if both refer to the
    // same stored array. Copying into a vector allows a plain comparison.
    EXPECT_EQ(std::vector<glm::vec4>(m.GetVectorArray("srcRects").begin(),
                                     m.GetVectorArray("srcRects").end()),
              rects);
    EXPECT_EQ(m.GetInt("masks"), 2);
    // Absent names and other types read as nothing.
    EXPECT_FALSE(m.HasProperty("opacity"));
    // Zero is also a legal value, so a caller that must tell unset from zero has to ask
    // HasProperty.
    EXPECT_FLOAT_EQ(m.GetFloat("opacity"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("BuffOverrideColor"), 0.0f);
    EXPECT_EQ(m.GetTexture("boundUV"), nullptr);
    EXPECT_EQ(m.properties().size(), 5u);

    // Setting again replaces in place, even with another type.
    m.SetFloat("boundUV", 3);
    // A name holds one value of one type. Storing a float under boundUV discards the vector, which
    // then reads as zeros, and the count stays at five.
    EXPECT_EQ(m.properties().size(), 5u);
    EXPECT_EQ(m.GetVector("boundUV"), glm::vec4(0.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("boundUV"), 3.0f);
}

TEST(RenderMaterial, KeywordsAndChangesAndCopies) {
    Material m;
    const auto before = m.version();
    m.EnableKeyword("UNDERLAY_ON");
    // Enabling a keyword twice keeps one entry, so the count below is two after three calls and a
    // single disable is enough to remove it.
    m.EnableKeyword("UNDERLAY_ON");
    m.EnableKeyword("OUTLINE_ON");
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.keywords().size(), 2u);
    EXPECT_TRUE(m.IsKeywordEnabled("UNDERLAY_ON"));
    m.DisableKeyword("UNDERLAY_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("UNDERLAY_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("OUTLINE_ON"));

    Material copy = m;
    // A copy owns its values: writing to it leaves the source untouched and makes the two unequal
    // until it is assigned again.
    copy.SetFloat("Flashing", 1);
    EXPECT_FALSE(m.HasProperty("Flashing"));
    EXPECT_NE(copy, m);
    copy = m;
    EXPECT_EQ(copy, m);
    EXPECT_EQ(Material::PropertyName(Material::PropertyToID("Flashing")), "Flashing");
}

TEST(RenderMaterialLook, GameValuesMapToWhatIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(Material&)> set;
        MaterialLook expected;
    };
    // The neutral look is 0, 0, 1, 1 and white: no flash, no desaturation, fully opaque, fully
    // filled, no tint. Each row below departs from it only in what its property controls.
    const auto look = [](float flash, float desaturate, float opacity, float fill, Color tint) {
        return MaterialLook{flash, desaturate, opacity, fill, tint};
    };
    const std::vector<Case> cases{
        {"nothing set", [](Material&) {}, look(0, 0, 1, 1, Color::white)},
        {"flash", [](Material& m) { m.SetFloat("Flashing", 0.4f); },
         look(0.4f, 0, 1, 1, Color::white)},
        {"flash clamps", [](Material& m) { m.SetFloat("Flashing", 3); },
         look(1, 0, 1, 1, Color::white)},
        {"override off", [](Material& m) { m.SetColor("BuffOverrideColor", Color::red); },
         look(0, 0, 1, 1, Color::white)},
        {"override on",
         [](Material& m) {
             m.SetColor("BuffOverrideColor", Color::red);
             m.SetFloat("EnableBuffOverrideColor", 1);
         },
         look(0, 0, 1, 1, Color::red)},
        {"override half",
         [](Material& m) {
             m.SetColor("BuffOverrideColor", {0, 0, 0, 1});
             // The tint moves from white towards the override colour by the given strength:
             // halfway from 1 to 0 is 0.5 in each channel.
             m.SetFloat("EnableBuffOverrideColor", 0.5f);
         },
         look(0, 0, 1, 1, {0.5f, 0.5f, 0.5f, 1})},
        {"override alpha weakens",
         [](Material& m) {
             // The override's alpha scales the strength, so 0.5 × 1 gives the same grey as the row
             // above. The tint's own alpha stays 1 and does not fade the sprite.
             m.SetColor("BuffOverrideColor", {0, 0, 0, 0.5f});
             m.SetFloat("EnableBuffOverrideColor", 1);
         },
         look(0, 0, 1, 1, {0.5f, 0.5f, 0.5f, 1})},
        {"desaturate", [](Material& m) { m.SetFloat("_Desaturate", 0.5f); },
         look(0, 0.5f, 1, 1, Color::white)},
        {"desaturate (hangar name)", [](Material& m) { m.SetFloat("Desaturate", 1); },
         look(0, 1, 1, 1, Color::white)},
        {"opacity", [](Material& m) { m.SetFloat("opacity", 0.3f); },
         look(0, 0, 0.3f, 1, Color::white)},
        {"percentage", [](Material& m) { m.SetFloat("percentage", 0.25f); },
         look(0, 0, 1, 0.25f, Color::white)},
        {"unknown", [](Material& m) { m.SetFloat("glow", 1); }, look(0, 0, 1, 1, Color::white)},
    };
    for (const Case& c : cases) {
        // A fresh material for each row keeps one case's properties from leaking into the next.
        Material m;
        c.set(m);
        EXPECT_EQ(MaterialLook::From(m), c.expected) << c.what;
    }
    // The tint multiplies the colour channels, leaving only red, and opacity multiplies alpha: 0.8
    // × 0.5 = 0.4.
    EXPECT_EQ(look(0, 0, 0.5f, 1, Color::red).Apply({1, 1, 1, 0.8f}), Color(1, 0, 0, 0.4f));
}

TEST(RenderSpriteMesh, FillCropsFromTheLeftAndSlicingKeepsBorders) {
    Sprite panel("sprites/ui/panel.svg");
    panel.border = {10, 10, 10, 10};
    struct Case {
        bool sliced;
        float fill;
        // A plain sprite is one quad of 4 vertices; a sliced one is a 3 × 3 grid, 9 × 4 = 36. At
        // half fill the cut at x = 0 runs through the middle column and drops the right one,
        // leaving 6 quads or 24 vertices. At zero fill nothing is emitted.
        std::size_t vertices;
        float maxX;
        float maxU;
    };
    // A 2 × 1 sprite centred on its pivot: x from -1 to 1.
    for (const Case c : {Case{false, 1, 4, 1, 1},
                         {false, 0.5f, 4, 0, 0.5f},
                         {false, 0, 0, 0, 0},
                         {true, 1, 36, 1, 1},
                         {true, 0.5f, 24, 0, 0.5f}}) {
        SpriteMeshParams p;
        // The parameters only point at the sprite, so it has to outlive the call that builds the
        // mesh.
        p.sprite = &panel;
        p.sliced = c.sliced;
        p.size = {2, 1};
        p.fill = c.fill;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        AppendSpriteMesh(p, vertices, indices);
        ASSERT_EQ(vertices.size(), c.vertices) << c.sliced << " " << c.fill;
        // Each quad has 4 vertices and is drawn as two triangles with 6 indices, so 36 vertices
        // need 54.
        EXPECT_EQ(indices.size(), c.vertices / 4 * 6);
        if (vertices.empty())
            continue;
        // The starting values lie outside the sprite's range of -1 to 1, so the first vertex
        // replaces them.
        float maxX = -10, maxU = -10, minX = 10;
        for (const Vertex& v : vertices) {
            maxX = std::max(maxX, v.position.x);
            minX = std::min(minX, v.position.x);
            maxU = std::max(maxU, v.uv.x);
        }
        EXPECT_FLOAT_EQ(minX, -1);
        EXPECT_FLOAT_EQ(maxX, c.maxX);
        // Filling crops the picture instead of squeezing it: at half fill both the position and
        // the texture coordinate stop at the middle.
        EXPECT_FLOAT_EQ(maxU, c.maxU);
        if (c.sliced) {
            // The left border stays 10 pixels = 0.1 units wide and maps to 10/60 of the picture.
            bool found = false;
            // Searches all vertices for the inner edge of the left border at -1 + 0.1 = -0.9, so
            // the check does not depend on the order in which the quads are emitted. It must hold
            // at half fill too, as the crop comes from the right.
            for (const Vertex& v : vertices)
                found = found || (std::abs(v.position.x + 0.9f) < 1e-5f &&
                                  std::abs(v.uv.x - 10.0f / 60.0f) < 1e-5f);
            EXPECT_TRUE(found);
        }
    }
}

} // namespace

} // namespace engine::test
