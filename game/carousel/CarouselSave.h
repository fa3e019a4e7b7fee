#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vexa {

class GameDataModel;

// The game manager's save record, or null before there is one.
GameDataModel* CarouselSaveRecord();
// Whether the save record has the item locked (false without a record).
bool IsLockedInSave(std::string_view itemID);
// Shows the icon's child "LockedIcon" exactly while `locked`.
void ShowLockedMark(engine::GameObject& icon, bool locked);

} // namespace Vexa
