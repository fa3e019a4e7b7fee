#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelDesc;

// The handlers the menu's buttons are bound to: the logo, the game service, the hangar, the
// fighter choice and quitting. From the logo, a player who has not finished the intro is taken
// into the intro level behind the loading curtain.
//
// JSON fields: "introMapDesc".
class AllUIEvents : public engine::Behaviour {
    ENGINE_OBJECT(AllUIEvents)
public:
    static constexpr std::string_view kLogo = "Logo";
    static constexpr std::string_view kGameService = "PlatformGameService";
    static constexpr std::string_view kUpgradeUI = "UpgradeUI";

    engine::Ref<LevelDesc> introMapDesc;

    void OnLogoScreenClicked();
    // The curtain has closed over the logo: the intro level loads.
    void OnLoadingScreenClosePlayed();
    void OnPlatformGameServiceClicked();
    void OnClosePlatformGameServiceClicked();
    void OnUpgradeClicked();
    void OnCloseUPgradeScreen();
    void UseCurrentFighter();
    void QuitGame();

private:
    void StartIntro();
};

} // namespace Vexa
