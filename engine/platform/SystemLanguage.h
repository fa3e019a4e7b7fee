#pragma once

#include <functional>
#include <string_view>

#include "engine/log/EnumNames.h"

namespace engine {

// The platform's language codes; Unknown (42) means none.
enum class SystemLanguage {
    English = 10,
    French = 14,
    German = 15,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Russian = 30,
    Spanish = 34,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
ENGINE_ENUM_NAMES(SystemLanguage, English, French, German, Italian, Japanese, Korean, Russian,
                  Spanish, ChineseSimplified, ChineseTraditional, Unknown);

// A POSIX locale name ("fr_FR.UTF-8", "de_DE@euro", "zh_TW", "ko") to its language. Chinese
// is Traditional for Taiwan, Hong Kong, Macau and the "Hant" script, Simplified otherwise;
// anything unlisted is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The locale of messages: LC_ALL, then LC_MESSAGES, then LANG; the first one set and not empty
// decides. `getenv` reads the environment (replaceable for tests).
SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv = {});

class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual SystemLanguage language() const = 0;
};

// Reads the environment on every call (the locale may change while the program runs).
class EnvironmentLanguage final : public ISystemLanguage {
public:
    SystemLanguage language() const override { return LanguageFromEnvironment(); }
};

} // namespace engine
