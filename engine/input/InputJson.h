#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Key.h"

namespace engine::input_json {

// Readers shared by the parts of data/project/input.json. Each throws DataError naming `file`
// and the JSON path of the value at fault.
// The parsed file; errors name it as `shownAs`.
nlohmann::json LoadDocument(const std::filesystem::path& file, std::string_view shownAs);
[[noreturn]] void Fail(std::string_view file, const std::string& path, const std::string& what);
float ReadFloat(const nlohmann::json& v, std::string_view file, const std::string& path);
bool ReadBool(const nlohmann::json& v, std::string_view file, const std::string& path);
// A non-empty string.
std::string ReadName(const nlohmann::json& v, std::string_view file, const std::string& path);
std::vector<Key> ReadKeys(const nlohmann::json& v, std::string_view file, const std::string& path);
std::vector<GamepadButton> ReadPadButtons(const nlohmann::json& v, std::string_view file,
                                          const std::string& path);
// Mouse button indexes: 0 left, 1 right, 2 middle, 3 and 4 the extra buttons.
std::vector<int> ReadMouseButtons(const nlohmann::json& v, std::string_view file,
                                  const std::string& path);

} // namespace engine::input_json
