#include "engine/ui/UiAdvertPresenter.h"

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataStore.h"
#include "engine/log/Log.h"
#include "engine/ui/AdvertPanel.h"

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
    panel_ = nullptr;
    GameObject* instance = nullptr;
    try {
        auto* store = dynamic_cast<DataStore*>(world_.sceneSource());
        if (!store)
            throw DataError("no data store to load '" + template_ + "' from");
        if (const GameObject* original = store->Template(template_))
            instance = world_.Instantiate(*original);
    } catch (const DataError& e) {
        Log::Error("Advert panel: {0}", e.what());
    }
    AdvertPanel* panel = instance ? instance->GetComponent<AdvertPanel>() : nullptr;
    if (!panel) {
        if (instance) {
            Log::Error("Advert panel: template '{0}' has no AdvertPanel on its root", template_);
            world_.Destroy(instance);
        }
        if (onClose)
            onClose(false);
        return;
    }
    world_.DontDestroyOnLoad(instance);
    panel->Begin(kind, seconds, std::move(onClose));
    panel_ = panel;
}

} // namespace engine::ui
