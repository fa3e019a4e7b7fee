// The platform's screens as UI: the simulated advert panel counts down in real time and reports
// whether it ran out, the saved-games screen lists, deletes, creates and opens saved games
// through the store, and as the selection screen it answers with the chosen entry or none.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/AdvertPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SavedGamesScreen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAdvertPresenter.h"
#include "engine/ui/UiSavedGamePresenter.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace engine::test {

namespace {

using ::testing::MatchesRegex;
using ::testing::StartsWith;
using namespace engine::ui;

// Sixty frames make a second, so the frame counts below can be read as times.
constexpr double kFrame = 1.0 / 60.0;

SavedGameMetadata Entry(std::string name, std::string device, std::int64_t modifiedMs) {
    SavedGameMetadata m;
    m.name = std::move(name);
    m.deviceName = std::move(device);
    m.modifiedMs = modifiedMs;
    return m;
}

// The game's data and a 1080 × 1920 screen, so canvas units are pixels; fake platform services.
class UiScreens : public ::testing::Test {
protected:
    UiScreens() : fakes_(InstallFakePlatform(tw.world())) {
        input_ = &InstallUiSystems(tw, {1080, 1920});
        // The raw pointer is taken before ownership moves to the world, and stays usable while the
        // world keeps this store as its scene source.
        auto store = std::make_unique<DataStore>(tw.world(), TestWorld::DataRoot());
        store->LoadProject();
        store_ = store.get();
        tw->SetSceneSource(std::move(store));
    }

    // Taps the middle of an element of an overlay canvas (whose world is the screen), where
    // the next frame draws it.
    void Tap(const Component& element) {
        // Brings the layout up to date before the corners are read; rows created since the last
        // frame could otherwise be tapped in the wrong place.
        Canvas::ForceUpdateCanvases(tw.world());
        const auto corners = element.GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle.
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        input_->scripted()->TouchBegin(1, at);
        tw.Frame(kFrame);
        input_->scripted()->TouchEnd(1, at);
        tw.Frame(kFrame);
    }
    SavedGamesScreen& OpenScreen() {
        GameObject* screen = tw->Instantiate(*store_->Template("ui/saved_games"));
        return *screen->GetComponent<SavedGamesScreen>();
    }
    static std::vector<std::string> Names(const SavedGamesScreen& screen) {
        std::vector<std::string> names;
        // A row whose object no longer exists appears as "(gone)", so a comparison fails with
        // readable text instead of following an empty pointer.
        for (const auto& row : screen.rows())
            names.push_back(row ? row->nameText->text : "(gone)");
        return names;
    }

    // Has to stay before `fakes_`: members are initialised in declaration order, and the fakes are
    // installed into this world.
    TestWorld tw;
    FakePlatform fakes_;
    InputSystem* input_;
    DataStore* store_;
};

TEST_F(UiScreens, TheAdvertPanelCountsDownInRealTimeAndReportsWhetherItRanOut) {
    // One entry per advert closed, true if it had run out. It is declared before the presenter and
    // so outlives it, which matters because a presenter that goes away with an advert showing
    // still reports.
    std::vector<bool> closes;
    const auto record = [&](bool watched) { closes.push_back(watched); };
    UiAdvertPresenter presenter(tw.world());
    // A countdown on scaled time would stand still from here on.
    tw->time().timeScale = 0; // the game pauses while an advert shows

    presenter.Show(AdvertKind::Rewarded, 3, record);
    AdvertPanel* panel = presenter.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleText->text, "Rewarded advert");
    EXPECT_EQ(panel->countdownText->text, "The advert ends in 3 s");
    // 90 frames are 1.5 s, which leaves 1.5 s of the 3; the text shows 2.
    tw.Frames(90, kFrame);
    EXPECT_EQ(panel->countdownText->text, "The advert ends in 2 s");
    Tap(*panel->closeButton); // bound to AdvertPanel.Close in the template
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(presenter.panel(), nullptr);

    presenter.Show(AdvertKind::Interstitial, 1, record);
    // Fetched again, since the previous panel went away with its advert.
    panel = presenter.panel();
    // 70 frames are about 1.17 s, just past the advert's single second.
    tw.Frames(70, kFrame);
    EXPECT_EQ(panel->countdownText->text, "You may close the advert.");
    EXPECT_EQ(closes.size(), 1u) << "it waits for the close button";
    Tap(*panel->closeButton);
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));

    // A new advert ends the one still showing, early; so does the presenter going away.
    presenter.Show(AdvertKind::Rewarded, 5, record);
    // Ends the first advert at once, with no frame in between, and reports false for it.
    presenter.Show(AdvertKind::Rewarded, 5, record);
    EXPECT_EQ(closes, (std::vector<bool>{false, true, false}));
    {
        // A second presenter with its own panel: leaving the block adds a single false, so the
        // advert still showing in the first one is not touched.
        UiAdvertPresenter other(tw.world());
        other.Show(AdvertKind::Interstitial, 5, record);
    }
    EXPECT_EQ(closes, (std::vector<bool>{false, true, false, false}));
}

TEST_F(UiScreens, TheSavedGamesScreenListsDeletesCreatesAndOpensThroughTheStore) {
    fakes_.savedGames.Put(Entry("Alpha", "desk", 1'700'000'000'000), "a");
    // Modified 60,000 ms after Alpha but later in the alphabet, so the expected order can only
    // come from the time.
    fakes_.savedGames.Put(Entry("Beta", "phone", 1'700'000'060'000), "b");
    SavedGamesScreen& screen = OpenScreen();
    screen.ShowStore();
    tw.Frame(kFrame);
    ASSERT_THAT(Names(screen), ::testing::ElementsAre("Beta", "Alpha")) << "newest first";
    const SavedGameRow& beta = *screen.rows()[0];
    EXPECT_EQ(beta.deviceText->text, "phone");
    // That moment is late on 14 November in UTC and already the 15th further east. Accepting both
    // days and any time keeps the check independent of the time zone.
    EXPECT_THAT(beta.dateText->text, MatchesRegex("2023-11-1[45] [0-9][0-9]:[0-9][0-9]"));

    screen.Delete("Alpha");
    tw.Frames(2, kFrame);
    EXPECT_THAT(Names(screen), ::testing::ElementsAre("Beta"));
    EXPECT_EQ(fakes_.savedGames.MetadataOf("Alpha"), nullptr);

    Tap(*screen.newButton); // bound to SavedGamesScreen.CreateNew in the template
    tw.Frames(2, kFrame);
    ASSERT_EQ(screen.rows().size(), 2u);
    // The name contains an exact date and time, so this holds only while the clock behind it is
    // fixed by the test setup.
    EXPECT_NE(fakes_.savedGames.MetadataOf("Save 2024-03-05 21:07:12"), nullptr);

    std::vector<std::string> opened;
    screen.opened.Add([&](const SavedGame& game) { opened.push_back(game.metadata.name); });
    // Compared below with the name this same row shows, so the test does not depend on which game
    // is listed second.
    Tap(*screen.rows()[1]->selectButton);
    tw.Frame(kFrame);
    EXPECT_EQ(opened, std::vector<std::string>{screen.rows()[1]->nameText->text});
    EXPECT_THAT(screen.statusText->text, StartsWith("Opened '"));
}

TEST_F(UiScreens, AsTheSelectionScreenItAnswersWithTheChosenEntryOrNone) {
    // An inner nullopt means the screen answered with no entry, while a missing element means it
    // has not answered.
    std::vector<std::optional<std::string>> answers;
    const auto record = [&](std::optional<SavedGameMetadata> chosen) {
        answers.push_back(chosen ? std::optional(chosen->name) : std::nullopt);
    };
    UiSavedGamePresenter presenter(tw.world());
    // The first entry already has the name that a new save would get, which forces `CreateNew`
    // below to find another one.
    const SavedGameSelection selection{
        "Pick a save",
        {Entry("Save 2024-03-05 21:07:12", "pc", 2), Entry("Old", "pc", 1)},
        true,
        false};
    presenter.ShowSelection(selection, record);
    SavedGamesScreen* screen = presenter.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleText->text, "Pick a save");
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_FALSE(screen->rows()[0]->deleteButton->interactable) << "deleting is not allowed";
    // The second row is "Old", the entry with the earlier modification time.
    Tap(*screen->rows()[1]->selectButton);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "Old");
    EXPECT_EQ(presenter.screen(), nullptr) << "closed after answering";

    presenter.ShowSelection(selection, record);
    // Called directly instead of by a tap; the answer arrives within the call, before any frame
    // runs.
    presenter.screen()->CreateNew();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], "Save 2024-03-05 21:07:12 (2)") << "a name no entry has";

    presenter.ShowSelection(selection, record);
    // Closing without a choice answers with none.
    Tap(*presenter.screen()->closeButton);
    presenter.ShowSelection(selection, record);
    // Destroying the screen from outside must answer too, or the caller would wait for ever. The
    // frame lets the destruction take effect before the answers are compared.
    tw->Destroy(&presenter.screen()->gameObject());
    tw.Frame(kFrame);
    // Four selections shown, four answers: each one is answered exactly once, however its screen
    // ended.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{
                           "Old", "Save 2024-03-05 21:07:12 (2)", std::nullopt, std::nullopt}));
}

} // namespace

} // namespace engine::test
