/*
 * Opens, closes and finds windows by name, shows one tip at a time and answers the back key.
 * OpenWindow creates a window from its prefab and enters it in OpenedWindows; CloseWindow takes
 * the entry out and destroys the window. ClickBack relies on the table's slot order to choose what
 * to close.
 */
#include "game/ui/WindowManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/CanvasCamera.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(WindowDesc, r) {
    r.Field("WindowPrefab", &WindowDesc::WindowPrefab).Field("name", &WindowDesc::name);
}

ENGINE_REFLECT(WindowManager, engine::Behaviour, r) {
    r.Field("Windows", &WindowManager::Windows)
        .Field("tipComponent", &WindowManager::tipComponent)
        .Field("notEnoughCoinsTips", &WindowManager::notEnoughCoinsTips);
}

// Skips emptied slots. A name fills at most one slot, because Set looks it up before adding.
std::optional<std::size_t> OpenedWindowTable::Slot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] && slots_[i]->name == name)
            return i;
    return std::nullopt;
}

void OpenedWindowTable::Set(std::string_view name, engine::GameObject* window) {
    if (const auto slot = Slot(name)) {
        slots_[*slot]->window = window;
        return;
    }
    Entry entry{std::string(name), window};
    // The slot freed last is reused first, so slot order can differ from opening order: after A,
    // B, C, removing B and adding D gives A, D, C.
    if (!freeSlots_.empty()) {
        slots_[freeSlots_.back()] = std::move(entry);
        freeSlots_.pop_back();
    } else {
        slots_.emplace_back(std::move(entry));
    }
}

bool OpenedWindowTable::Remove(std::string_view name) {
    const auto slot = Slot(name);
    if (!slot)
        return false;
    // The slot is emptied, not erased, so the indexes kept in freeSlots_ stay valid.
    slots_[*slot].reset();
    freeSlots_.push_back(*slot);
    return true;
}

// Null means either that the name has no entry or that its window no longer resolves; Contains and
// Find can therefore disagree.
engine::GameObject* OpenedWindowTable::Find(std::string_view name) const {
    const auto slot = Slot(name);
    return slot ? slots_[*slot]->window.get() : nullptr;
}

std::size_t OpenedWindowTable::size() const {
    // Each emptied slot is listed once in freeSlots_, so the difference is the number of filled
    // slots.
    return slots_.size() - freeSlots_.size();
}

// The pointers lead into slots_ and must not be used after the table changes.
std::vector<const OpenedWindowTable::Entry*> OpenedWindowTable::Entries() const {
    std::vector<const Entry*> entries;
    for (const auto& slot : slots_)
        if (slot)
            entries.push_back(&*slot);
    return entries;
}

WindowManager* WindowManager::Current() {
    const GameManager* manager = GameManager::Instance;
    return manager ? manager->windowManager.get() : nullptr;
}

engine::GameObject* WindowManager::OpenWindow(std::string_view name) {
    if (name.empty())
        return nullptr;
    engine::GameObject* window = nullptr;
    for (const WindowDesc& desc : Windows)
        if (desc.name == name && desc.WindowPrefab)
            window = world().Instantiate(*desc.WindowPrefab);
    if (!window) {
        engine::Log::Error("can not find window :{0}", name);
        return nullptr;
    }
    RenderWithCurrentCamera(*window);
    OpenedWindows.Set(name, window);
    return window;
}

void WindowManager::CloseWindow(std::string_view name) {
    if (!OpenedWindows.Contains(name))
        return;
    engine::GameObject* window = OpenedWindows.Find(name);
    // The window is looked up first because removal drops the reference. The entry goes even when
    // its window is already gone.
    OpenedWindows.Remove(name);
    if (window)
        world().Destroy(window);
}

engine::GameObject* WindowManager::FindWindow(std::string_view name) const {
    return OpenedWindows.Find(name);
}

void WindowManager::ShowTip(std::string_view tip) {
    if (!tipComponent)
        return;
    // The earlier tip is removed first so that tips do not pile up; it may already have ended by
    // itself.
    if (engine::GameObject* previous = tipObj_.get())
        world().Destroy(previous);
    engine::GameObject* shown = world().Instantiate(*tipComponent);
    tipObj_ = shown;
    RenderWithCurrentCamera(*shown);
    if (auto* text = shown->GetComponentInChildren<engine::ui::Text>(true))
        text->text = std::string(tip);
}

void WindowManager::Update() {
    if (engine::Input::GetBackKeyDown())
        ClickBack();
}

bool WindowManager::BackKeyIgnored() const {
    const engine::Scene* scene = world().activeScene();
    if (scene && scene->name() == kIntroScene)
        return true;
    return GameManager::Instance && GameManager::Instance->IsInTutorial;
}

void WindowManager::ClickBack() {
    if (BackKeyIgnored())
        return;
    const auto entries = OpenedWindows.Entries();
    if (entries.size() > 1) {
        // The name is copied because CloseWindow empties the slot that entries points into; the
        // check for the main UI before it is made ahead of the close for the same reason.
        const std::string last = entries.back()->name;
        const bool mainUIBefore = entries[entries.size() - 2]->name == kMainUI;
        CloseWindow(last);
        if (engine::GameObject* mainUI = mainUIBefore ? FindWindow(kMainUI) : nullptr)
            mainUI->SetActive(true);
        return;
    }
    // Reached with at most one window open, so back closes nothing here and instead pauses a
    // running level.
    if (FindWindow(kInLevelUI) && !FindWindow(kPausePage))
        OpenWindow(kPausePage);
}

} // namespace Vexa
