#include "game/ui/WindowManager.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(WindowDesc, r) {
    r.Field("WindowPrefab", &WindowDesc::WindowPrefab).Field("name", &WindowDesc::name);
}

ENGINE_REFLECT(WindowManager, engine::Behaviour, r) {
    r.Field("Windows", &WindowManager::Windows)
        .Field("tipComponent", &WindowManager::tipComponent)
        .Field("notEnoughCoinsTips", &WindowManager::notEnoughCoinsTips);
}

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
    slots_[*slot].reset();
    freeSlots_.push_back(*slot);
    return true;
}

engine::GameObject* OpenedWindowTable::Find(std::string_view name) const {
    const auto slot = Slot(name);
    return slot ? slots_[*slot]->window.get() : nullptr;
}

std::size_t OpenedWindowTable::size() const {
    return slots_.size() - freeSlots_.size();
}

std::vector<const OpenedWindowTable::Entry*> OpenedWindowTable::Entries() const {
    std::vector<const Entry*> entries;
    for (const auto& slot : slots_)
        if (slot)
            entries.push_back(&*slot);
    return entries;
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
    OpenedWindows.Set(name, window);
    return window;
}

void WindowManager::CloseWindow(std::string_view name) {
    if (!OpenedWindows.Contains(name))
        return;
    engine::GameObject* window = OpenedWindows.Find(name);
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
    if (engine::GameObject* previous = tip_.get())
        world().Destroy(previous);
    engine::GameObject* shown = world().Instantiate(*tipComponent);
    tip_ = shown;
    if (auto* text = shown->GetComponentInChildren<engine::ui::Text>(true))
        text->text = std::string(tip);
}

} // namespace Vexa
