/*
 * Registers RectMask2D for reflection; the component has no fields to load.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/data/Reflect.h"

namespace engine::ui {

ENGINE_REFLECT(RectMask2D, Behaviour, r) {}

} // namespace engine::ui
