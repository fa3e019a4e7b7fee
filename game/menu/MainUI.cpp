/*
 * Drives the level panel: a map node hands its level to OnSelectLevel, which stores the choice in
 * the save record and starts a short icon shuffle, and the page buttons reach the same shuffle
 * through SetPage. Update paints random icons while rotatingDifficulityIcon_ is set, until a
 * delayed StopRotating clears it and writes the settled icons, texts and missions. These steps
 * share currentLevelDesc_ and currentLevelPage_, which must be set before a shuffle begins.
 * Starting a level runs from the button through the curtain's close callback to
 * GameManager::PlayLevel, after which the menu window is closed.
 */
#include "game/menu/MainUI.h"

#include <algorithm>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReviewPrompt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/hud/LevelConditionDisplayUI.h"
#include "game/menu/DifficultyStyle.h"
#include "game/menu/MapNode.h"
#include "game/persistence/GameDataModel.h"
#include "game/social/SocialPlatform.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

namespace {

constexpr const char* kMainUIWindow = "MainUI";
constexpr const char* kStopRotating = "StopRotating";
// Caps how many mission lines are filled, even when missionsUI or a level's mission list is
// longer.
constexpr std::size_t kMissionLines = 5;
// Chance in 99 that a menu start after a played level asks for a review.
constexpr int kReviewChance = 2;

// Returns a borrowed pointer that is null when there is no manager or no record, so callers test
// it before use.
GameDataModel* SaveRecord() {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->gameData.get() : nullptr;
}

// An unset label is skipped, so a panel may leave out any of its texts.
void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.get())
        t->text = std::move(text);
}

void PlayOnAnimatorAbove(const engine::Component& c, std::string_view state) {
    if (engine::Animator* animator = c.gameObject().GetComponentInParent<engine::Animator>())
        animator->Play(state);
}

} // namespace

// The quoted names are keys that the panel's data is matched by, so their spelling, odd as it is,
// has to stay in step with that data.
ENGINE_REFLECT(MainUI, engine::Behaviour, r) {
    r.Field("levelNameDisplay", &MainUI::levelNameDisplay)
        .Field("highestLevelScoreDisplay", &MainUI::highestLevelScoreDisplay)
        .Field("starMultiplierDisplay", &MainUI::starMultiplierDisplay)
        .Field("scoreMultiplierDisplay", &MainUI::scoreMultiplierDisplay)
        .Field("levelDiffcultyDisplay", &MainUI::levelDiffcultyDisplay)
        .Field("missionsUI", &MainUI::missionsUI)
        .Field("leftPageButton", &MainUI::leftPageButton)
        .Field("rightPageButton", &MainUI::rightPageButton)
        .Field("unableToIncreaseLevelDiff", &MainUI::unableToIncreaseLevelDiff)
        .Field("startLevelButton", &MainUI::startLevelButton)
        .Field("rotatingDuration", &MainUI::rotatingDuration, engine::AtLeast(0))
        .Field("finishedColor", &MainUI::finishedColor)
        .Field("unfinishedColor", &MainUI::unfinishedColor)
        .Field("difficulitySprites", &MainUI::difficulitySprites)
        .Field("diffuciltyImage1", &MainUI::diffuciltyImage1)
        .Field("diffuciltyImage2", &MainUI::diffuciltyImage2)
        .Field("diffuciltyImage3", &MainUI::diffuciltyImage3)
        .Field("diffuciltyWing1", &MainUI::diffuciltyWing1)
        .Field("diffuciltyWing2", &MainUI::diffuciltyWing2)
        .Field("diffuciltyAnimation", &MainUI::diffuciltyAnimation)
        .Field("levelLockedSpriteOnMapNode", &MainUI::levelLockedSpriteOnMapNode)
        .Field("levelLockedTextOnDifficulty", &MainUI::levelLockedTextOnDifficulty)
        .Field("levelLockedTextOnMission2", &MainUI::levelLockedTextOnMission2)
        .Field("levelLockedTextOnMission3", &MainUI::levelLockedTextOnMission3)
        .Field("levelUnpublishedTextOnMission2", &MainUI::levelUnpublishedTextOnMission2)
        .Field("levelUnpublishedTextOnMission3", &MainUI::levelUnpublishedTextOnMission3)
        .Field("levelLockedTextColorOnMission", &MainUI::levelLockedTextColorOnMission)
        .Field("levelLockedTextUnderlayColorOnMission",
               &MainUI::levelLockedTextUnderlayColorOnMission);
}

ENGINE_ANIMATION_EVENT(MainUI, LevelPageLeft);
ENGINE_ANIMATION_EVENT(MainUI, LeftPageRight);
ENGINE_ANIMATION_EVENT(MainUI, OnOpenLevelClicked);
ENGINE_ANIMATION_EVENT(MainUI, OpenReview);

// ---- Start and every frame ---------------------------------------------------------------------

void MainUI::Start() {
    // Without a manager nothing is restored and no review is considered.
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    manager->isInLevel = false;
    const GameDataModel* record = manager->gameData.get();
    // Nodes are gathered from the roots of each scene in the world, not just from this object's
    // children.
    std::vector<MapNode*> nodes;
    for (int i = 0; i < world().sceneCount(); ++i)
        if (const engine::Scene* scene = world().GetSceneAt(i))
            for (engine::GameObject* root : scene->GetRootGameObjects())
                root->GetComponentsInChildren<MapNode>(nodes, false);
    bool restored = false;
    // The saved level is matched by id. OnSelected then leads back into OnSelectLevel through the
    // window manager, so the panel fills by the same path as a press on the map.
    if (record && record->lastSelectedLevel)
        for (MapNode* node : nodes)
            if (node->levelDesc && node->levelDesc->id == *record->lastSelectedLevel) {
                node->OnSelected();
                restored = true;
            }
    // A first start has no choice to restore: the map opens on its first level.
    if (!restored && !nodes.empty()) {
        // Sorting by horizontal position makes the leftmost node the first level; the stable sort
        // keeps the gathered order for nodes that compare equal.
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const MapNode* a, const MapNode* b) { return a->CompareTo(*b) < 0; });
        nodes.front()->OnSelected();
    }
    if (manager->playedOneLevel && engine::Random::Range(1, 100) <= kReviewChance)
        OpenReview();
}

void MainUI::OnEnable() {
    SocialPlatform::SignInAndSync();
}

void MainUI::Update() {
    if (rotatingDifficulityIcon_)
        Rotating();
    // Button states are worked out anew each frame, so a newly opened difficulty enables the right
    // button without any notification. With no level or manager maxPage is -1. On page 1 with
    // maxPage 2 both buttons are enabled; on page 2 only the left one is.
    GameManager* manager = GameManager::Instance;
    const LevelDesc* level = currentLevelDesc_.get();
    const int maxPage = manager && level ? manager->GetMaxDifficultyOfLevel(level) : -1;
    if (engine::ui::Button* left = leftPageButton.get())
        left->interactable = level && currentLevelPage_ > 0;
    if (engine::ui::Button* right = rightPageButton.get()) {
        right->interactable = level && currentLevelPage_ < maxPage;
        // A plain Button has no tip to set, so only a ButtonEx receives one.
        if (auto* refusing = dynamic_cast<ButtonEx*>(right))
            refusing->tipForUnableToProceed = rightPageRefusalTip();
    }
}

// Pages count from 0, so a page equal to the number of difficulties is one past the last defined
// one: with three difficulties, page 3 gives the unpublished text, while pages 0 to 2 give the
// ordinary refusal.
const std::string& MainUI::rightPageRefusalTip() const {
    const LevelDesc* level = currentLevelDesc_.get();
    if (level && currentLevelPage_ == static_cast<int>(level->difficulitys.size()))
        return levelUnpublishedTextOnMission2;
    return unableToIncreaseLevelDiff;
}

// ---- Selection and pages -----------------------------------------------------------------------

bool MainUI::LevelLocked() const {
    // A missing record counts as locked. Code that runs after this returned false may therefore
    // rely on the manager and its gameData being there.
    const GameDataModel* record = SaveRecord();
    return !record || record->IsLevelLocked(currentLevelDesc_.get());
}

// Stores the choice before showing it, then brings back the page last shown for this level, or
// page 0 when none is stored. UpdateLevelInfo fills the name and scores at once, while the icons
// and missions wait for the shuffle to end.
void MainUI::OnSelectLevel(LevelDesc* level) {
    GameDataModel* record = SaveRecord();
    if (!level || !record)
        return;
    record->lastSelectedLevel = level->id;
    record->Save();
    currentLevelDesc_ = level;
    const auto& pages = *record->lastSelectedDifficulty;
    const auto stored = pages.find(level->id);
    currentLevelPage_ = stored != pages.end() ? stored->second : 0;
    UpdateLevelInfo();
    SetPage(currentLevelPage_);
    // SetPage returns early when the page it was given is already current, which is the usual case
    // here, so the shuffle has to be started explicitly. If SetPage did move the page, this merely
    // restarts the timer.
    UpdateDifficulityIcon();
}

// Moves the current level to another page within the range the player has opened, and starts a
// shuffle only if the page really changes.
void MainUI::SetPage(int page) {
    GameDataModel* record = SaveRecord();
    LevelDesc* level = currentLevelDesc_.get();
    if (!level || !record)
        return;
    (*record->lastSelectedDifficulty)[level->id] = page;
    record->Save();
    // SaveRecord returned a record above, so GameManager::Instance is known to be set here.
    const int maxPage = GameManager::Instance->GetMaxDifficultyOfLevel(level);
    // With maxPage 2, a request for page 3 from page 2 clamps back to 2 and ends below without a
    // shuffle; a request for -1 from page 0 likewise stays at 0.
    const int clamped = std::clamp(page, 0, maxPage);
    if (clamped == currentLevelPage_)
        return;
    currentLevelPage_ = clamped;
    if (!level->difficulitys.empty())
        ShowPage(clamped);
}

void MainUI::ShowPage(int page) {
    const LevelDesc* level = currentLevelDesc_.get();
    if (!level || level->difficulitys.empty())
        return;
    // The shuffle's next Rotating call cleans the mission lines again; StopRotating fills them for
    // good.
    UpdateDifficulityIcon();
    ShowMissions(page);
}

void MainUI::LevelPageLeft() {
    SetPage(currentLevelPage_ - 1);
}

void MainUI::LeftPageRight() {
    SetPage(currentLevelPage_ + 1);
}

// Cleans the lines first, so a false result leaves them blank rather than showing the previous
// page's missions.
bool MainUI::ShowMissions(int page) {
    for (const auto& line : missionsUI)
        if (LevelConditionDisplayUI* l = line.get())
            l->Clean();
    const LevelDesc* level = currentLevelDesc_.get();
    if (!level || page < 0 || page >= static_cast<int>(level->difficulitys.size()) ||
        !level->difficulitys[static_cast<std::size_t>(page)])
        return false;
    const std::string& id = level->difficulitys[static_cast<std::size_t>(page)]->id;
    // Missions are found by the difficulty's id, not by its position, so the order of
    // difficulityMissons need not match difficulitys for this lookup. The first matching slot
    // wins.
    const DifficulityMissionSlot* slot = nullptr;
    for (const DifficulityMissionSlot& candidate : level->difficulityMissons)
        if (candidate.difficulityID == id) {
            slot = &candidate;
            break;
        }
    if (!slot)
        return false;
    const int mode = StyleOfDifficulty(id).missionMode;
    const std::size_t shown = std::min({kMissionLines, missionsUI.size(), slot->missions.size()});
    for (std::size_t i = 0; i < shown; ++i)
        if (missionsUI[i] && slot->missions[i])
            missionsUI[i]->ShowMission(*level, mode, *slot->missions[i]);
    return true;
}

// ---- The panel ---------------------------------------------------------------------------------

void MainUI::UpdateLevelInfo() {
    // Leaves the panel untouched when the page has no entry in difficulitys, which also keeps the
    // index below in range.
    const LevelDesc* level = currentLevelDesc_.get();
    GameManager* manager = GameManager::Instance;
    if (!level || !manager || currentLevelPage_ < 0 ||
        currentLevelPage_ >= static_cast<int>(level->difficulitys.size()))
        return;
    const LevelDifficulity* difficulty =
        level->difficulitys[static_cast<std::size_t>(currentLevelPage_)].get();
    int stars = 0;
    if (level->published && difficulty) {
        const DifficultyStyle style = StyleOfDifficulty(difficulty->id);
        // A style that is not known leaves the name label as it was and still supplies its
        // starValue.
        if (style.known)
            SetText(levelNameDisplay, level->displayedLevelName + std::string(style.suffix));
        stars = style.starValue;
    } else {
        SetText(levelNameDisplay, level->displayedLevelName);
    }
    // The name is set before this point, so a locked level still shows it while its numbers become
    // dashes and the start button is disabled.
    if (LevelLocked()) {
        for (const auto* label :
             {&highestLevelScoreDisplay, &scoreMultiplierDisplay, &starMultiplierDisplay})
            SetText(*label, "---");
        if (engine::ui::Button* start = startLevelButton.get())
            start->interactable = false;
        return;
    }
    if (engine::ui::Button* start = startLevelButton.get())
        start->interactable = true;
    SetText(highestLevelScoreDisplay,
            std::to_string(manager->gameData->GetLevelHighestScore(level->id)));
    SetText(scoreMultiplierDisplay,
            "x " + std::to_string(manager->GetLevelScoreMulti(level, currentLevelPage_)));
    SetText(starMultiplierDisplay, "x " + std::to_string(stars));
}

// Unset images are left out, so the result holds at most three entries and no null.
std::vector<engine::ui::Image*> MainUI::Icons() const {
    std::vector<engine::ui::Image*> icons;
    for (const auto* icon : {&diffuciltyImage1, &diffuciltyImage2, &diffuciltyImage3})
        if (engine::ui::Image* image = icon->get())
            icons.push_back(image);
    return icons;
}

void MainUI::TintIcons(const engine::Color& color) {
    for (engine::ui::Image* icon : Icons())
        icon->color = color;
}

void MainUI::UpdateDifficulityIcon() {
    // Each new change cancels the pending stop and schedules another, so quick page presses run as
    // one continuous shuffle. At 0.3 seconds, presses at 0 and 0.2 settle at about 0.5; without
    // the cancel, the first stop would cut in at 0.3.
    if (stopPending_)
        CancelInvoke();
    rotatingDifficulityIcon_ = true;
    stopPending_ = true;
    Invoke(
        kStopRotating, [this] { StopRotating(); }, rotatingDuration);
}

// Runs once per frame during a shuffle and wipes what StopRotating will write again: the
// difficulty name, the decoration and the mission lines.
void MainUI::Rotating() {
    SetText(levelDiffcultyDisplay, "");
    if (!difficulitySprites.empty()) {
        // The upper bound of Range is exclusive. With five sprites last is 3 and the indices drawn
        // are 0 to 3, so the final sprite never appears; the max keeps index 0 valid for a list of
        // one.
        const int last = std::max(0, static_cast<int>(difficulitySprites.size()) - 2);
        for (engine::ui::Image* icon : Icons())
            icon->sprite =
                difficulitySprites[static_cast<std::size_t>(engine::Random::Range(0, last + 1))];
    }
    TintIcons(unfinishedColor);
    if (engine::GameObject* decoration = diffuciltyAnimation.get())
        decoration->SetActive(false);
    for (const auto& line : missionsUI)
        if (LevelConditionDisplayUI* l = line.get()) {
            PlayOnAnimatorAbove(*l, "noReward");
            l->Clean();
        }
}

// Needs a current level, which StopRotating checks before calling. A level not yet published shows
// the unpublished texts in place of the locked ones.
void MainUI::ShowLockedTexts() {
    const bool published = currentLevelDesc_->published;
    SetText(levelDiffcultyDisplay,
            published ? levelLockedTextOnDifficulty : levelUnpublishedTextOnMission2);
    const std::string& second =
        published ? levelLockedTextOnMission2 : levelUnpublishedTextOnMission2;
    const std::string& third =
        published ? levelLockedTextOnMission3 : levelUnpublishedTextOnMission3;
    // Only the second and third lines carry a text; the size checks allow a panel with fewer
    // lines.
    if (missionsUI.size() > 1 && missionsUI[1])
        missionsUI[1]->ShowText(second, levelLockedTextColorOnMission,
                                levelLockedTextUnderlayColorOnMission);
    if (missionsUI.size() > 2 && missionsUI[2])
        missionsUI[2]->ShowText(third, levelLockedTextColorOnMission,
                                levelLockedTextUnderlayColorOnMission);
}

// Ends the shuffle and writes the final state. The flags are cleared before any early return,
// since otherwise Update would go on shuffling with no stop pending.
void MainUI::StopRotating() {
    stopPending_ = false;
    rotatingDifficulityIcon_ = false;
    LevelDesc* level = currentLevelDesc_.get();
    GameManager* manager = GameManager::Instance;
    if (!level || !manager)
        return;
    // A locked level shows the lock sprite on each icon and no missions; UpdateLevelInfo then
    // turns the scores to dashes and disables the start button.
    if (LevelLocked()) {
        for (engine::ui::Image* icon : Icons())
            icon->sprite = levelLockedSpriteOnMapNode;
        if (engine::GameObject* decoration = diffuciltyAnimation.get())
            decoration->SetActive(false);
        ShowLockedTexts();
        for (std::size_t i = 0; i < std::min(kMissionLines, missionsUI.size()); ++i)
            if (missionsUI[i])
                PlayOnAnimatorAbove(*missionsUI[i], "noReward");
        UpdateLevelInfo();
        return;
    }
    // The page is clamped again because it may have been taken straight from the record.
    // std::clamp requires the upper bound to be no lower than 0.
    currentLevelPage_ = std::clamp(currentLevelPage_, 0, manager->GetMaxDifficultyOfLevel(level));
    if (engine::GameObject* decoration = diffuciltyAnimation.get())
        decoration->SetActive(true);
    // The highest opened page may lie past the defined difficulties, and such a page has no icons
    // or missions to show.
    if (currentLevelPage_ >= static_cast<int>(level->difficulitys.size()))
        return;
    const LevelDifficulity* difficulty =
        level->difficulitys[static_cast<std::size_t>(currentLevelPage_)].get();
    if (!difficulty)
        return;
    const std::vector<engine::ui::Image*> icons = Icons();
    const engine::Sprite* sprites[] = {&difficulty->sprite1, &difficulty->sprite2,
                                       &difficulty->sprite3};
    // Icons returns at most three images, so the index stays within the three sprites.
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i]->sprite = *sprites[i];
    const bool completed = manager->gameData->IsDifficultyCompleted(level->id, currentLevelPage_);
    const engine::Color& c = completed ? finishedColor : unfinishedColor;
    // Rotating left the icons in unfinishedColor, so the completed colour has to be applied after
    // it has stopped.
    TintIcons(c);
    for (const auto* wing : {&diffuciltyWing1, &diffuciltyWing2})
        if (engine::ui::Image* image = wing->get())
            image->color = c;
    if (level->published) {
        SetText(levelDiffcultyDisplay, difficulty->displayName);
        if (engine::ui::Text* name = levelDiffcultyDisplay.get())
            name->color = c;
    } else {
        SetText(levelDiffcultyDisplay, levelUnpublishedTextOnMission2);
    }
    // Scores and multipliers are refreshed only once the page's missions have been found.
    if (!ShowMissions(currentLevelPage_))
        return;
    UpdateLevelInfo();
}

// ---- Starting ----------------------------------------------------------------------------------

MapNode* MainUI::GetSelectedMapNode() const {
    // Looks below the menu window when the window manager has one, and otherwise below this
    // object. Returns null when no node is selected.
    std::vector<MapNode*> nodes;
    GameManager* manager = GameManager::Instance;
    engine::GameObject* window = manager && manager->windowManager
                                     ? manager->windowManager->FindWindow(kMainUIWindow)
                                     : nullptr;
    (window ? window : &gameObject())->GetComponentsInChildren<MapNode>(nodes, true);
    for (MapNode* node : nodes)
        if (node->selected)
            return node;
    return nullptr;
}

// Records the shown difficulty, then plays the level once the curtain has closed, or at once when
// there is no curtain.
void MainUI::OnOpenLevelClicked() {
    if (LevelLocked() || !GameManager::Instance)
        return;
    // A second press while the curtain closes starts nothing more.
    if (starting_)
        return;
    GameManager::Instance->currentLevelDifficulty = currentLevelPage_;
    if (!GetSelectedMapNode())
        return;
    // Set only after the checks above, so a press with no node selected does not block a later
    // one.
    starting_ = true;
    // The callback may run after this menu is gone; holding a Ref instead of `this` lets it find
    // out and do nothing.
    engine::Ref<MainUI> self(this);
    if (LoadScreen* curtain = LoadScreen::instance) {
        LoadScreen::PlayClose();
        curtain->OnCloseAnimFinished = [self] {
            if (MainUI* menu = self.get())
                menu->OnLoadingScreenClosePlayed();
        };
    } else {
        OnLoadingScreenClosePlayed();
    }
}

void MainUI::OnLoadingScreenClosePlayed() {
    engine::Log::Info("closed: start loading");
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    // The node is looked up at this moment, so the level played is the one selected when the
    // curtain has closed. PlayLevel is called before the window that holds the map is closed.
    if (MapNode* node = GetSelectedMapNode())
        manager->PlayLevel(node->levelDesc.get());
    if (manager->windowManager)
        manager->windowManager->CloseWindow(kMainUIWindow);
}

void MainUI::OpenReview() {
    engine::IReviewPrompt* review = engine::Platform::review();
    // A platform may offer no review prompt, in which case the request is dropped.
    if (!review)
        return;
    review->RequestReview([](const engine::ReviewResult& result) {
        if (result.errorCode != 0)
            engine::Log::Info("requestFlowOperation:{0}", result.errorCode);
        else
            engine::Log::Error("open review over !");
    });
}

} // namespace Vexa
