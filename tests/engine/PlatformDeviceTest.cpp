// The device services: system language, share sheet, URL opener, haptics, review prompt.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DesktopReviewPrompt.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

namespace fs = std::filesystem;

// Comparing the codes as plain integers pins the numeric value of each enumerator, so reordering
// the enum fails here. The table covers the separators `_` and `-`, suffixes after `.` or `@`, and
// letter case: "ZH_tw" still gives 41. Chinese splits by region or script, so "zh" and "zh_SG"
// give 40, while "zh_TW", "zh_HK" and "zh-Hant" give 41. "C", "POSIX", the empty string, "pt_BR"
// and words such as "english" or "e" share 42.
TEST(PlatformLanguage, LocaleNamesMapToLanguageCodes) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"en_US.UTF-8", 10},  {"en", 10},         {"fr_FR.UTF-8", 14},
        {"fr_CA", 14},        {"de_DE@euro", 15}, {"it_IT", 21},
        {"ja_JP.eucJP", 22},  {"ko", 23},         {"ko_KR.UTF-8", 23},
        {"ru_RU.KOI8-R", 30}, {"es_MX", 34},      {"zh_CN", 40},
        {"zh_SG.GBK", 40},    {"zh", 40},         {"zh_TW", 41},
        {"zh_HK.UTF-8", 41},  {"zh_Hant_TW", 41}, {"zh-Hant", 41},
        {"ZH_tw", 41},        {"pt_BR", 42},      {"C", 42},
        {"C.UTF-8", 42},      {"POSIX", 42},      {"", 42},
        {"english", 42},      {"e", 42},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(static_cast<int>(LanguageFromLocale(locale)), code) << locale;
}

// The variables are set from the weakest to the strongest, and each new one must override those
// already present.
TEST(PlatformLanguage, LcAllThenLcMessagesThenLangDecide) {
    std::map<std::string, std::string> env;
    // Stands in for the process environment, so the result does not depend on the machine. An
    // unset name gives a null pointer, as getenv does. The returned pointer refers to the string
    // held in the map, so it is good only until that entry changes.
    const auto read = [&](const char* name) -> const char* {
        const auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LanguageFromEnvironment(read), SystemLanguage::Unknown);
    env["LANG"] = "de_DE.UTF-8";
    EXPECT_EQ(LanguageFromEnvironment(read), SystemLanguage::German);
    env["LC_MESSAGES"] = "ja_JP.UTF-8";
    EXPECT_EQ(LanguageFromEnvironment(read), SystemLanguage::Japanese);
    env["LC_ALL"] = ""; // set but empty: not a choice
    EXPECT_EQ(LanguageFromEnvironment(read), SystemLanguage::Japanese);
    env["LC_ALL"] = "zh_TW.UTF-8";
    EXPECT_EQ(LanguageFromEnvironment(read), SystemLanguage::ChineseTraditional);
}

class PlatformShare : public ::testing::Test {
protected:
    fs::path shared() const { return tw_.persistentFolder() / "shared"; }
    TestWorld tw_;
    // Has to be declared after tw_, because its initializer calls shared(), which reads tw_. The
    // fixed clock makes the file names predictable: the first image is share-1709669232500.png.
    DesktopShareSheet sheet_{shared(), [] { return std::int64_t{1'709'669'232'500}; }};
};

TEST_F(PlatformShare, PixelsAreWrittenAsAPngUnderTheSharedFolder) {
    // 2 × 2 RGB: red, green / blue, white.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The fields are subject, text, pixels and source file. With width 2, height 2 and 3 channels,
    // the buffer has to hold 2 × 2 × 3 = 12 bytes.
    const ShareResult first = sheet_.Share({"Look", "my best run", SharePixels{2, 2, 3, rgb}, {}});
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.path, shared() / "share-1709669232500.png");
    EXPECT_TRUE(tw_.log().Contains("[share] subject: Look; text: my best run; image: " +
                                   first.path.string()));

    SDL_Surface* loaded = IMG_Load(first.path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks the surface format from the file, so the pixels are converted to a known
    // byte order before they are compared. The conversion makes a new surface, which is why the
    // loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 2);
    EXPECT_EQ(rgba->h, 2);
    // Rows can be padded, so the second row is found through the pitch and not by width times 4.
    // Checking that row rather than the first also catches an image written upside down.
    const auto* row1 = static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch;
    // Two pixels of four channels make 8 bytes: blue and white, each with an alpha of 255 although
    // the source had no alpha.
    EXPECT_EQ(std::vector(row1, row1 + 8),
              (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 255}));
    SDL_FreeSurface(rgba);

    // A second share at the same moment gets its own file; the first stays.
    const ShareResult second = sheet_.Share({"", "", std::nullopt, first.path});
    ASSERT_TRUE(second.ok) << second.error;
    // The clock still returns the same millisecond, so the name gets the suffix -1 instead of
    // overwriting the first file.
    EXPECT_EQ(second.path, shared() / "share-1709669232500-1.png");
    EXPECT_EQ(ReadFileText(second.path), ReadFileText(first.path));
}

TEST_F(PlatformShare, BadImagesAreRefusedAndTextAloneIsShared) {
    // 5 bytes where a 2 × 2 RGB image needs 12.
    const std::vector<std::uint8_t> tooShort(5, 0);
    EXPECT_FALSE(sheet_.Share({"", "", SharePixels{2, 2, 3, tooShort}, {}}).ok);
    // The name ends in .png but the content starts like a GIF, so the refusal has to come from the
    // bytes and not from the extension.
    WriteFileAtomic(tw_.persistentFolder() / "fake.png", "GIF89a not a png");
    const ShareResult notPng =
        sheet_.Share({"", "", std::nullopt, tw_.persistentFolder() / "fake.png"});
    EXPECT_FALSE(notPng.ok);
    EXPECT_NE(notPng.error.find("not a PNG"), std::string::npos) << notPng.error;
    EXPECT_FALSE(sheet_.Share({"", "", std::nullopt, tw_.persistentFolder() / "missing.png"}).ok);
    // Passes whether the shared folder was never made or was made and left empty.
    EXPECT_FALSE(fs::exists(shared()) && !fs::is_empty(shared())) << "nothing half-written";

    // Without an image no file is written, so success comes with an empty path.
    const ShareResult text = sheet_.Share({"subject", "just text", std::nullopt, {}});
    EXPECT_TRUE(text.ok);
    EXPECT_TRUE(text.path.empty());
}

// A host is required even when other parts are present: a port alone (":80") or a user alone
// ("user@") does not count. The last entry puts kMaxUrlLength characters after a prefix of 20, so
// it is 20 over the limit.
TEST(PlatformUrl, OnlyWebAddressesWithAHostAreOpenable) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com", true},
        {"http://example.com/path?q=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://user@example.com:8080/", true},
        {"https://example.com/a;b$(c)`d`", true}, // harmless: never seen by a shell
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://user@/", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"-https://example.com", false},
        {"https:example.com", false},
        {"https://example.com/" + std::string(kMaxUrlLength, 'a'), false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(IsOpenableUrl(url), ok) << url;
}

TEST(PlatformUrl, TheUrlReachesTheProgramAsOneArgumentWithoutAShell) {
    TestWorld tw;
    const fs::path out = tw.persistentFolder() / "args.txt";
    const fs::path script = tw.persistentFolder() / "opener.sh";
    // The script records its argument count and its first argument. The shell's printf reuses the
    // format for each value, so each lands on its own line.
    WriteFileAtomic(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + "'\n");
    // The file must be executable, as it is started directly as the opener program.
    fs::permissions(script, fs::perms::owner_all);

    DesktopUrlOpener opener(true, script.string());
    // If a shell expanded this text, the touch would create a file called pwned in the working
    // directory, which the check below looks for. `${IFS}` takes the place of a space, because an
    // address with a real space is refused before anything starts.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}pwned);c`id`|x";
    ASSERT_TRUE(opener.Open(url));
    // The opener does not wait for the program it starts, so args.txt can be read only after this.
    opener.WaitForChildren();
    EXPECT_EQ(ReadFileText(out).value_or(""), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));

    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "[url] refused to open 'file:///etc/passwd'"));
    // A program that cannot be started has to show up as false from Open, not as a silent success.
    DesktopUrlOpener missing(true, (tw.persistentFolder() / "no-such-program").string());
    EXPECT_FALSE(missing.Open("https://example.com"));

    // Constructed with false, the opener logs the address and reports success.
    DesktopUrlOpener headless(false);
    EXPECT_TRUE(headless.Open("https://example.com/help"));
    EXPECT_TRUE(tw.log().Contains("[url] open https://example.com/help"));
}

TEST(PlatformHaptics, APadRumblesOtherwiseTheVibrationIsOnlyCounted) {
    TestWorld tw;
    auto* input = static_cast<InputSystem*>(tw->AddSystem(
        std::make_unique<InputSystem>(tw.world(), std::make_unique<ScriptedInput>())));
    // The input system owns the scripted input, so the test reaches it through the accessor.
    ScriptedInput& script = *input->scripted();
    DesktopHaptics haptics;

    haptics.Pulse(HapticPulse::Medium);
    EXPECT_EQ(haptics.vibrationCount(), 1u);
    EXPECT_FALSE(haptics.lastVibration().rumbled);
    EXPECT_TRUE(script.rumbles().empty());

    script.ConnectGamepad(true);
    // Gives the input system a frame to take in the new pad before the vibration is requested.
    tw.Frame();
    haptics.Vibrate(250, 1.5f);
    ASSERT_EQ(script.rumbles().size(), 1u);
    EXPECT_EQ(script.rumbles()[0].milliseconds, 250);
    EXPECT_FLOAT_EQ(script.rumbles()[0].low, 1.0f) << "strength is clamped";
    EXPECT_TRUE(haptics.lastVibration().rumbled);

    // While disabled, a pulse is neither counted nor sent to the pad: the totals stay at 2 and 1.
    haptics.SetEnabled(false);
    haptics.Pulse(HapticPulse::Heavy);
    EXPECT_EQ(haptics.vibrationCount(), 2u);
    EXPECT_EQ(script.rumbles().size(), 1u);
}

TEST(PlatformReview, AsksOncePerRunAndAnswersInALaterFrame) {
    TestWorld tw;
    MainThreadDispatcher dispatcher;
    DesktopReviewPrompt review(dispatcher);
    std::vector<ReviewResult> answers;
    // Both requests are made before the dispatcher runs, so the second meets a prompt already
    // asked for but not yet answered. Each still gets its own answer, in order.
    review.RequestReview([&](const ReviewResult& r) { answers.push_back(r); });
    review.RequestReview([&](const ReviewResult& r) { answers.push_back(r); });
    EXPECT_TRUE(answers.empty());
    dispatcher.RunPending();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].prompted);
    EXPECT_FALSE(answers[1].prompted);
    // Not being prompted again is a normal outcome and carries no error code.
    EXPECT_EQ(answers[1].errorCode, 0);
    EXPECT_TRUE(review.asked());
    // One line for two requests shows that the second did not prompt. The check counts the whole
    // log, so other output during this test would break it.
    EXPECT_EQ(tw.log().Lines().size(), 1u);
}

} // namespace

} // namespace engine::test
