#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Adverts.h"

namespace engine {
class DispatchedAdvertListener;
}

namespace engine::ui {

class Image;
class ScrollSnap;
class Text;

// Drives the UI showcase window: a click counter, a rewarded advert through the platform's
// advert service (the simulated panel on the desktop), the saved-games screen browsing the
// platform's store, the snapping strip's caption and fill images that cycle.
//
// JSON fields: "statusText", "counterText", "snapCaption", "snap", "fillImages",
// "savedGamesScreen" (a template), "advertUnit", "fillSeconds".
class UiShowcase final : public Behaviour, public IAdvertListener {
    ENGINE_OBJECT(UiShowcase)
public:
    Ref<Text> statusText;
    Ref<Text> counterText;
    Ref<Text> snapCaption;
    Ref<ScrollSnap> snap;
    std::vector<Ref<Image>> fillImages;
    Ref<GameObject> savedGamesScreen;
    std::string advertUnit = "showcase-rewarded";
    float fillSeconds = 4.0f;

    UiShowcase();
    ~UiShowcase() override;

    int clicks() const { return clicks_; }

    // Bound to the showcase's buttons.
    void CountClick();
    void ShowAdvert();
    void ShowSavedGames();

    // IAdvertListener, on the main thread.
    void OnAdvertLoaded(AdvertId advert) override;
    void OnAdvertFailedToLoad(AdvertId advert, const std::string& message) override;
    void OnAdvertFailedToShow(AdvertId advert, const std::string& message) override;
    void OnAdvertClosed(AdvertId advert) override;
    void OnUserEarnedReward(AdvertId advert, const AdvertReward& reward) override;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetStatus(const std::string& text);

    int clicks_ = 0;
    bool showWhenLoaded_ = false;
    bool rewarded_ = false;
    std::unique_ptr<DispatchedAdvertListener> listener_;
    std::unique_ptr<IAdvert> advert_;
};

} // namespace engine::ui
