/*
 * Shows an advert by copying a UI template into the world, and tracks the one panel on screen
 * through a reference that Show replaces and the destructor closes.
 */
#include "engine/ui/UiAdvertPresenter.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/AdvertPanel.h"
#include "engine/ui/UiTemplateCopy.h"

namespace engine::ui {

UiAdvertPresenter::UiAdvertPresenter(World& world, std::string panelTemplate)
    : world_(world), template_(std::move(panelTemplate)) {}

AdvertPanel* UiAdvertPresenter::panel() const {
    return panel_.get();
}

UiAdvertPresenter::~UiAdvertPresenter() {
    if (AdvertPanel* panel = panel_.get()) {
        panel->Close();
        panel_ = nullptr;
    }
}

void UiAdvertPresenter::Show(AdvertKind kind, float seconds, CloseHandler onClose) {
    if (AdvertPanel* previous = panel_.get())
        previous->Close();
    // Cleared before the copy is tried, so panel() is null if that fails.
    panel_ = nullptr;
    AdvertPanel* panel = CopyUiTemplateWith<AdvertPanel>(world_, template_, "Advert panel");
    if (!panel) {
        // The handler is still called on failure, so the caller is not left waiting.
        if (onClose)
            onClose(false);
        return;
    }
    world_.DontDestroyOnLoad(&panel->gameObject());
    panel->Begin(kind, seconds, std::move(onClose));
    panel_ = panel;
}

} // namespace engine::ui
