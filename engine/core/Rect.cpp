/*
 * Writes a rectangle as labelled text at the end of the caller's string, passing one number
 * format, F2 when none is given, on to all four components.
 */
#include "engine/core/Rect.h"

#include "engine/log/Format.h"

namespace engine {

void AppendFormatted(std::string& out, const Rect& value, std::string_view format) {
    const std::string_view componentFormat = format.empty() ? std::string_view("F2") : format;
    out += "(x:";
    AppendFormatted(out, value.x, componentFormat);
    out += ", y:";
    AppendFormatted(out, value.y, componentFormat);
    out += ", width:";
    AppendFormatted(out, value.width, componentFormat);
    out += ", height:";
    AppendFormatted(out, value.height, componentFormat);
    out += ')';
}

} // namespace engine
