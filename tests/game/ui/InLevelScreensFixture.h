/*
 * Builds small window prefabs in code and places them in the manager template's window list, so
 * that tests can open the windows by name without the game's data. Two entries that the list
 * already has get their prefab replaced, and the pause page is added as a new one. The builders
 * return raw pointers, which the list keeps, while built_ owns the window objects; the prefabs can
 * be used only as long as the fixture lives. Tests then reach a window's component through
 * Window() and move time on with Seconds().
 */
#pragma once

// The game flow fixture with the in-level windows built in code: the continue page (content,
// gold button, countdown text), the resurrection countdown and the pause page (texts and
// progress images), and a platform of fakes for the haptic taps.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ContinuePage.h"
#include "game/ui/PausePage.h"
#include "game/ui/ResurrectionCountUI.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {

class InLevelScreensFixture : public GameFlowFixture {
protected:
    // The platform is initialised after the base class, because it is installed into the world
    // that the base creates.
    InLevelScreensFixture() : platform(engine::InstallFakePlatform(tw.world())) {
        auto* windows = managerTemplate->GetComponent<WindowManager>();
        // Taken by reference, so that the assignment changes the template's own list and not a
        // copy. A name that is not in the list is passed over, not added.
        for (WindowDesc& desc : windows->Windows) {
            if (desc.name == "ContinuePage")
                desc.WindowPrefab = BuildContinuePage();
            else if (desc.name == "ResurrectionCountDown")
                desc.WindowPrefab = BuildCountdown();
        }
        windows->Windows.push_back({BuildPausePage(), "PausePage"});
    }

    // A fighter stand-in the pause page looks for.
    engine::GameObject* AddPlayerObject() {
        // A bare object with a name and a tag; it has no fighter component, so code that needs one
        // will not find it here.
        engine::GameObject* player = tw->CreateGameObject("Player");
        player->SetTag("Player");
        return player;
    }
    // Null means either that no window of that name was found or that the window has no T.
    template <class T> T* Window(const char* name) {
        engine::GameObject* window = windows().FindWindow(name);
        return window ? window->GetComponent<T>() : nullptr;
    }
    // Real seconds in frames of a tenth.
    void Seconds(double seconds) { tw.Frames(static_cast<int>(seconds * 10 + 0.5), 0.1); }

    engine::FakePlatform platform;

private:
    // Takes ownership and returns the plain pointer. The vector may move its unique_ptrs as it
    // grows, but the objects stay where they are, so pointers handed out earlier remain valid.
    engine::GameObject* Keep(std::unique_ptr<engine::GameObject> object) {
        return built_.emplace_back(std::move(object)).get();
    }
    // The child is handed straight to Attach() and hangs under its parent, so it is not entered in
    // built_.
    engine::GameObject* Child(engine::GameObject& parent, const char* name) {
        return tw->Attach(tw->CreateDetached(name), nullptr, &parent.transform());
    }
    template <class T> engine::Ref<T> ChildWith(engine::GameObject& parent, const char* name) {
        return Child(parent, name)->template AddComponent<T>();
    }

    engine::GameObject* BuildContinuePage() {
        engine::GameObject* window = Keep(tw->CreateDetached("ContinuePage"));
        auto* page = window->AddComponent<ContinuePage>();
        engine::GameObject* root = Child(*window, "Root");
        page->root = root;
        // The times are set here so that tests can work out how many seconds to run without
        // relying on the component's defaults.
        page->waitTime = 2;
        page->initCountDownTime = 3;
        page->countDown = ChildWith<engine::ui::Text>(*root, "Count");
        page->resurrectionGoldCost = ChildWith<engine::ui::Text>(*root, "Cost");
        engine::GameObject* gold = Child(*root, "Gold");
        gold->AddComponent<engine::ui::Button>();
        // The page refers to the button's object and not to its Button component, so the component
        // has to be added to that object separately.
        page->btnResurrectionUseGold = gold;
        return window;
    }
    engine::GameObject* BuildCountdown() {
        engine::GameObject* window = Keep(tw->CreateDetached("ResurrectionCountDown"));
        auto* countdown = window->AddComponent<ResurrectionCountUI>();
        countdown->initialCountDown = 3;
        // The text hangs directly under the window; unlike the continue page, this one has no root
        // object in between.
        countdown->coutndownText = ChildWith<engine::ui::Text>(*window, "Count");
        return window;
    }
    engine::GameObject* BuildPausePage() {
        engine::GameObject* window = Keep(tw->CreateDetached("PausePage"));
        auto* page = window->AddComponent<PausePage>();
        page->txtBasicScore = ChildWith<engine::ui::Text>(*window, "Score");
        page->txtEnemyDestroy = ChildWith<engine::ui::Text>(*window, "Enemies");
        page->txtWingmanSaved = ChildWith<engine::ui::Text>(*window, "Wingmen");
        page->txtBossCore = ChildWith<engine::ui::Text>(*window, "BossCores");
        page->imgEnemyDestroyProgress = ChildWith<engine::ui::Image>(*window, "EnemyBar");
        page->imgUntouchedProgress = ChildWith<engine::ui::Image>(*window, "UntouchedBar");
        page->imgAllWingmanProgress = ChildWith<engine::ui::Image>(*window, "WingmanBar");
        page->imgAllBossCoreProgress = ChildWith<engine::ui::Image>(*window, "BossCoreBar");
        page->imgUntouched = ChildWith<engine::ui::Image>(*window, "Untouched");
        page->imgTouched = ChildWith<engine::ui::Image>(*window, "Touched");
        return window;
    }

    // Holds the window roots. As a member of the derived class it is destroyed before the base
    // fixture's members, the world among them.
    std::vector<std::unique_ptr<engine::GameObject>> built_;
};

} // namespace Vexa::test
