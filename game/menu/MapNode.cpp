/*
 * Keeps one map node's look in step with its selection and lock state. OnSelected passes the level
 * to MainUI, unselects the nodes under the same parent and calls ResetBtn, which shows the marker
 * and scrolls the map. Lock state is not stored: Update asks the save record each frame and
 * repaints through ShowLock.
 */
#include "game/menu/MapNode.h"

#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carousel/LevelSelectingScrollView.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/menu/MainUI.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

namespace {

// In ShowLock the unpublished tint takes precedence over the locked one, and white stands for an
// open level.
const engine::Color kUnpublishedTint{0.0f, 0.2f, 0.2f, 0.8f};
const engine::Color kLockedTint{0.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kLockedLink{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

ENGINE_REFLECT(MapNode, engine::Behaviour, r) {
    r.Field("lockIcon", &MapNode::lockIcon)
        .Field("linkImage", &MapNode::linkImage)
        .Field("indicator", &MapNode::indicator)
        .Field("next", &MapNode::next)
        .Field("levelDesc", &MapNode::levelDesc)
        .Field("animator", &MapNode::animator)
        .Field("label", &MapNode::label)
        .Field("selected", &MapNode::selected);
}

ENGINE_ANIMATION_EVENT(MapNode, OnSelected);

// Anything missing, be it the level, the manager or the record, counts as locked.
bool MapNode::LevelLocked() const {
    const GameManager* manager = GameManager::Instance;
    return !levelDesc || !manager || !manager->gameData ||
           manager->gameData->IsLevelLocked(levelDesc.get());
}

// Subtracting the parent's left edge makes x count from 0: with a parent rect starting at -400, a
// node at local x -150 lies at 250. Without a RectTransform the local x is used as it is.
float MapNode::LocalX() const {
    const auto* rect = GetComponent<engine::ui::RectTransform>();
    const float left = rect ? rect->parentRect().x : 0.0f;
    return transform().localPosition().x - left;
}

int MapNode::CompareTo(const MapNode& other) const {
    // The cast drops the fraction, so nodes at 10.9 and 10.2 compare as 0.
    return static_cast<int>(LocalX() - other.LocalX());
}

void MapNode::Start() {
    ResetBtn(selected);
}

void MapNode::OnEnable() {
    ResetBtn(selected);
}

void MapNode::OnSelected() {
    // Selecting the node again does nothing, so the menu's shuffle is not restarted and the record
    // is not saved again.
    if (selected)
        return;
    GameManager* manager = GameManager::Instance;
    if (manager && manager->windowManager)
        if (engine::GameObject* window = manager->windowManager->FindWindow("MainUI"))
            if (MainUI* menu = window->GetComponentInChildren<MainUI>())
                menu->OnSelectLevel(levelDesc.get());
    if (engine::Transform* parent = transform().parent()) {
        std::vector<MapNode*> nodes;
        parent->gameObject().GetComponentsInChildren<MapNode>(nodes, true);
        // Skipping this node matters because the search under the parent finds it too.
        for (MapNode* node : nodes)
            if (node != this)
                node->OnUnselected();
    }
    selected = true;
    ResetBtn(true);
}

void MapNode::OnUnselected() {
    if (engine::GameObject* marker = indicator.get())
        marker->SetActive(false);
    selected = false;
    if (engine::Animator* a = animator.get())
        a->Play("idle");
}

// Also called from Start and OnEnable, so a node whose selected flag is already set shows its
// marker and scrolls the map without a press.
void MapNode::ResetBtn(bool isSelected) {
    if (engine::GameObject* marker = indicator.get())
        marker->SetActive(isSelected);
    if (!isSelected)
        return;
    // A locked node can be selected, but it does not play the animation.
    if (engine::Animator* a = animator.get(); a && !LevelLocked())
        a->Play("selected");
    LevelSelectingScrollView* map = gameObject().GetComponentInParent<LevelSelectingScrollView>();
    const auto* mapRect = map ? map->GetComponent<engine::ui::RectTransform>() : nullptr;
    const auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!mapRect || !rect)
        return;
    // With a view 800 wide and a parent 2000 wide, half is 400: a node at 1000 is centred, one at
    // 300 scrolls to 0, and one at 1700 has only 300 to its right and scrolls to 1.
    const float half = mapRect->rect().width / 2;
    const float x = LocalX();
    if (x > half && rect->parentRect().width - x > half)
        map->SmoothScrollTo(normalizedPosition);
    else
        // Within half a view of an end the map cannot centre the node: it shows that end.
        map->SmoothScrollTo(x <= half ? 0.0f : 1.0f);
}

void MapNode::ShowLock(bool show) {
    if (engine::ui::Image* lock = lockIcon.get())
        lock->gameObject().SetActive(show);
    const bool published = levelDesc && levelDesc->published;
    const engine::Color tint = !published ? kUnpublishedTint
                               : show     ? kLockedTint
                                          : engine::Color::white;
    std::vector<engine::ui::Button*> buttons;
    gameObject().GetComponentsInChildren<engine::ui::Button>(buttons, true);
    // A button without a targetGraphic is tinted through the Graphic on its own object; one with
    // neither is skipped.
    for (engine::ui::Button* button : buttons)
        if (engine::ui::Graphic* target = button->targetGraphic
                                              ? button->targetGraphic.get()
                                              : button->GetComponent<engine::ui::Graphic>())
            target->color = tint;
    std::vector<engine::ui::Image*> images;
    gameObject().GetComponentsInChildren<engine::ui::Image>(images, true);
    for (engine::ui::Image* image : images)
        image->material().SetFloat("_Desaturate", show ? 1.0f : 0.0f);
    // The link follows the next node's lock, not this node's, and keeps its colour when there is
    // no next node.
    if (linkImage && next)
        linkImage->color = next->LevelLocked() ? kLockedLink : engine::Color::white;
}

void MapNode::Update() {
    // Asking each frame makes an unlock appear without the node being told of it.
    ShowLock(LevelLocked());
    if (label && levelDesc)
        label->text = levelDesc->displayedLevelName;
}

} // namespace Vexa
