#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// One tab: its button (an object with a Button and an Animator) and the page it shows.
struct TabDesc {
    ENGINE_RECORD(TabDesc)
public:
    engine::Ref<engine::GameObject> tab;
    engine::Ref<engine::GameObject> panel;
};

// A bar of tabs that share its width and show one page at a time. Each tab's animator plays
// "TabButtonAnim" forwards ("dir" 1) when its tab is chosen and backwards ("dir" -1) when
// another is, from wherever it is, so a tab half-way through grows or shrinks smoothly.
//
// JSON fields: "tabs" (each {"tab", "panel"}).
class Tabs : public engine::Behaviour {
    ENGINE_OBJECT(Tabs)
public:
    static constexpr std::string_view kAnimState = "TabButtonAnim";
    static constexpr std::string_view kDirection = "dir";

    std::vector<TabDesc> tabs;

    // Shows the page of `tab` and hides the others.
    void ActiveTab(engine::GameObject* tab);
    void OnTabClicked(engine::GameObject* tab) { ActiveTab(tab); }
    // Gives every tab an equal share of the bar's width, in order.
    void ArrangeTabs();

    // The anchors (min, max) of tab `i` (from 1) of `n`: an equal share of the width, the
    // whole height.
    static std::pair<glm::vec2, glm::vec2> TabAnchors(int i, int n);

private:
    void Start() override;
    void Update() override;
};

} // namespace Vexa
