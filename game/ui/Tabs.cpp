/*
 * Shares a bar's width among its tabs and switches pages on a click. Start connects each tab's
 * button to ActiveTab, which shows one panel, hides the others and plays the tabs' animations.
 * Update repeats the layout, so a tab that drifts is put back.
 */
#include "game/ui/Tabs.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(TabDesc, r) {
    r.Field("tab", &TabDesc::tab).Field("panel", &TabDesc::panel);
}

ENGINE_REFLECT(Tabs, engine::Behaviour, r) {
    r.Field("tabs", &Tabs::tabs);
}

namespace {

void SetAnchors(engine::ui::RectTransform& rect, glm::vec2 min, glm::vec2 max) {
    if (rect.anchorMin() != min)
        rect.SetAnchorMin(min);
    if (rect.anchorMax() != max)
        rect.SetAnchorMax(max);
}

void PlayTabAnimation(engine::GameObject& tab, bool chosen) {
    auto* animator = tab.GetComponent<engine::Animator>();
    if (!animator)
        return;
    // The current position is kept so that a change of direction does not jump. The clamp matters
    // because normalized time can run past the end: at 1.7 the animation turns back from 1.
    const float from = std::clamp(animator->GetCurrentStateInfo(0).normalizedTime, 0.0f, 1.0f);
    animator->SetFloat(Tabs::kDirection, chosen ? 1.0f : -1.0f);
    animator->Play(Tabs::kAnimState, 0, from);
}

} // namespace

// Tab 2 of 4 gets (0.25, 0) to (0.5, 1). With no tabs the result is the whole bar, which also
// avoids dividing by zero.
std::pair<glm::vec2, glm::vec2> Tabs::TabAnchors(int i, int n) {
    if (n <= 0)
        return {{0.0f, 0.0f}, {1.0f, 1.0f}};
    const float share = 1.0f / static_cast<float>(n);
    return {{static_cast<float>(i - 1) * share, 0.0f}, {static_cast<float>(i) * share, 1.0f}};
}

void Tabs::Start() {
    const engine::Ref<Tabs> self(this);
    for (const TabDesc& desc : tabs) {
        engine::GameObject* tab = desc.tab.get();
        auto* button = tab ? tab->GetComponent<engine::ui::Button>() : nullptr;
        if (!button)
            continue;
        // The listener holds references instead of raw pointers and resolves them at each click;
        // when the bar no longer resolves, the click does nothing.
        button->onClick.AddListener([self, target = desc.tab] {
            if (Tabs* owner = self.get())
                owner->ActiveTab(target.get());
        });
    }
}

void Tabs::Update() {
    ArrangeTabs();
}

void Tabs::ArrangeTabs() {
    const int n = static_cast<int>(tabs.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* tab = tabs[i].tab.get();
        auto* rect = tab ? tab->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect)
            continue;
        const auto [min, max] = TabAnchors(i + 1, n);
        SetAnchors(*rect, min, max);
        // Leftover offsets would shift the tab away from its anchors; zero size and position make
        // it fill its share exactly.
        if (rect->offsetMin() != glm::vec2(0.0f) || rect->offsetMax() != glm::vec2(0.0f)) {
            rect->SetSizeDelta({0.0f, 0.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
}

void Tabs::ActiveTab(engine::GameObject* tab) {
    for (const TabDesc& desc : tabs) {
        // A null tab chooses nothing, so all panels are hidden. The first test keeps an entry with
        // an empty tab from matching null.
        const bool chosen = tab && desc.tab.get() == tab;
        if (engine::GameObject* panel = desc.panel.get())
            panel->SetActive(chosen);
        if (engine::GameObject* button = desc.tab.get())
            PlayTabAnimation(*button, chosen);
    }
}

} // namespace Vexa
