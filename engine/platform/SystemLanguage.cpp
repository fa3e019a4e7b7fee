/*
 * Turns a locale name into a language by cutting off codeset and modifier, lowercasing the rest
 * and looking up its first part in a small table. Chinese alone needs the second part too, to
 * choose the script. The environment lookup only finds the name and leaves the parsing to the same
 * function.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

namespace {

// Changes ASCII letters only, so unlike std::tolower the result does not depend on the C locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; '-' as in BCP 47 tags works too.
    const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    // "zh_TW.UTF-8" has become "zh_tw" here: cut is 2, language "zh" and rest "tw". For "ko" cut
    // is npos, so language is the whole name.
    const std::size_t cut = name.find_first_of("_-");
    const std::string language = name.substr(0, cut);
    const std::string rest = cut == std::string::npos ? "" : name.substr(cut + 1);

    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 9> kLanguages{{
        {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},
        {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
        {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},
        {"zh", SystemLanguage::ChineseSimplified},
    }};
    for (const auto& [code, value] : kLanguages) {
        if (language != code)
            continue;
        if (value != SystemLanguage::ChineseSimplified)
            return value;
        // Only the start of rest counts: "hant-hk" matches through "hant-", while "hans-hk"
        // matches nothing and stays Simplified.
        for (std::string_view traditional : {"tw", "hk", "mo", "hant"})
            if (rest == traditional || rest.starts_with(std::string(traditional) + "_") ||
                rest.starts_with(std::string(traditional) + "-"))
                return SystemLanguage::ChineseTraditional;
        return value;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv ? getenv(variable) : std::getenv(variable);
        // The first value found decides even if its language is not in the table: LC_ALL=C gives
        // Unknown although LANG may hold "fr_FR".
        if (value && *value)
            return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

} // namespace engine
