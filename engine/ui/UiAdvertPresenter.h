#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Adverts.h"

namespace engine {
class World;
}

namespace engine::ui {

class AdvertPanel;

// Shows simulated adverts as a UI panel: an instance of the template `panelTemplate` (by
// default ui/advert_panel, whose root carries an AdvertPanel) kept across scene changes. A new
// advert closes the one still showing, early. Without the template (or with bad data) the
// advert closes at once, early, and the error is logged.
class UiAdvertPresenter final : public IAdvertPresenter {
public:
    explicit UiAdvertPresenter(World& world, std::string panelTemplate = "ui/advert_panel");
    // A panel still showing is closed early.
    ~UiAdvertPresenter() override;

    void Show(AdvertKind kind, float seconds, CloseHandler onClose) override;
    // The panel showing now, or null.
    AdvertPanel* panel() const;

private:
    World& world_;
    std::string template_;
    Ref<AdvertPanel> panel_;
};

} // namespace engine::ui
