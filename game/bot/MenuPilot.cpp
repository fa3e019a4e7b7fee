/*
 * Clicks through results pages and the main menu by finding buttons through the method they call
 * and pressing the mouse at their centre. Drive is a small state machine over frames: a click is a
 * press in one call and a release in the next, followed by a pause. An open results page takes
 * precedence over the menu. In the menu, choosing a level and starting it are separate clicks, and
 * each pass works out its next step from what the windows show.
 */
#include "game/bot/MenuPilot.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/menu/MapNode.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

namespace {

constexpr const char* kResultWindows[] = {"PlayerWinWindow", "PlayerDeadWindow"};

// False for a missing description or missing game data, so a node that passes has a levelDesc that
// can be dereferenced.
bool LevelOpen(const GameManager& manager, const LevelDesc* level) {
    return level && level->published && manager.gameData && !manager.gameData->IsLevelLocked(level);
}

} // namespace

// Matches the wired method's name, so renaming a handler such as "Close" or "OnSelected" means
// changing the string here too. Calls without a target and buttons that are not interactable are
// passed over; null when nothing matches.
engine::ui::Button* MenuPilot::FindButtonCalling(const engine::GameObject& root,
                                                 std::string_view method) {
    std::vector<engine::ui::Button*> buttons;
    root.GetComponentsInChildren<engine::ui::Button>(buttons, false);
    for (engine::ui::Button* button : buttons) {
        if (!button->IsInteractable())
            continue;
        for (const engine::ui::UiEventCall& call : button->onClick.persistentCalls)
            if (call.method == method && call.target)
                return button;
    }
    return nullptr;
}

glm::vec2 MenuPilot::ScreenCentre(const engine::ui::Button& button) {
    const auto* rect = button.GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return {0, 0};
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const auto* canvas = button.gameObject().GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* camera =
        canvas && canvas->rootCanvas() ? canvas->rootCanvas()->eventCamera() : nullptr;
    return engine::ui::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

void MenuPilot::Click(const engine::ui::Button& button, engine::ScriptedInput& input) {
    input.MouseMove(ScreenCentre(button));
    input.MouseButton(0, true);
    // Only the press is queued here; Drive releases the button on its next call, before it
    // considers anything else.
    pressed_ = true;
}

void MenuPilot::Drive(engine::World& world, engine::ScriptedInput& input) {
    const double now = world.time().realtimeSinceStartup;
    if (pressed_) {
        input.MouseButton(0, false);
        pressed_ = false;
        // The pause counts from the release: with a gap of 0.6, a release at 10.0 allows the next
        // click from 10.6.
        nextClickAt_ = now + tuning_.menuClickGap;
        return;
    }
    if (now < nextClickAt_)
        return;
    if (!DriveResults(now, input))
        DriveMainMenu(input);
}

// Returns true while a results page is open, even if there is nothing to click yet, which keeps
// Drive from working the main menu meanwhile. resultsSeenAt_ is the time the leave button was
// first seen, or -1 when it is not showing.
bool MenuPilot::DriveResults(double now, engine::ScriptedInput& input) {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->windowManager)
        return false;
    for (const char* name : kResultWindows) {
        const engine::GameObject* window = manager->windowManager->FindWindow(name);
        if (!window)
            continue;
        // The leave button shows once the page has shown everything.
        engine::ui::Button* leave = FindButtonCalling(*window, "Close");
        if (!leave) {
            resultsSeenAt_ = -1;
            return true;
        }
        if (resultsSeenAt_ < 0)
            resultsSeenAt_ = now;
        // With a linger of 3, a button first seen at 12.0 is clicked at the first check from 15.0
        // on.
        if (now - resultsSeenAt_ >= tuning_.resultsLinger) {
            Click(*leave, input);
            // Should the page still be there after the click, the linger starts over before
            // another one.
            resultsSeenAt_ = -1;
        }
        return true;
    }
    resultsSeenAt_ = -1;
    return false;
}

bool MenuPilot::DriveMainMenu(engine::ScriptedInput& input) {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->windowManager || manager->isInLevel)
        return false;
    const engine::GameObject* menu = manager->windowManager->FindWindow("MainUI");
    if (!menu)
        return false;
    std::vector<MapNode*> nodes;
    menu->GetComponentsInChildren<MapNode>(nodes, false);
    // Map order decides which level is next; the stable sort leaves nodes that compare equal in
    // the order they were found.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const MapNode* a, const MapNode* b) { return a->CompareTo(*b) < 0; });
    std::vector<MapNode*> open;
    for (MapNode* node : nodes)
        if (LevelOpen(*manager, node->levelDesc.get()))
            open.push_back(node);
    if (open.empty())
        return false;
    // The first open level after the one played last, else the first open one.
    MapNode* target = open.front();
    const auto last = std::find_if(open.begin(), open.end(), [&](const MapNode* node) {
        return node->levelDesc->id == lastStartedLevel_;
    });
    // With levels 1, 2 and 3 open and 2 started last, the target is 3. After 3, or when the last
    // one is not in the list, it stays the first, so the bot goes round.
    if (last != open.end() && last + 1 != open.end())
        target = *(last + 1);

    // Selecting uses up this click; a later pass finds the node selected and goes on to the start
    // button.
    if (!target->selected) {
        if (engine::ui::Button* pick = FindButtonCalling(target->gameObject(), "OnSelected"))
            Click(*pick, input);
        return true;
    }
    if (engine::ui::Button* start = FindButtonCalling(*menu, "OnOpenLevelClicked")) {
        Click(*start, input);
        // Noted only when a start button was found and pressed, so the next visit to the menu
        // moves on to the following level.
        lastStartedLevel_ = target->levelDesc->id;
    }
    return true;
}

} // namespace Vexa
