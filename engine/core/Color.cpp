/*
 * Writes a colour as text by passing each component to the float formatter with one shared format,
 * F3 when none is given.
 */
#include "engine/core/Color.h"

#include "engine/log/Format.h"

namespace engine {

void AppendFormatted(std::string& out, const Color& value, std::string_view format) {
    const std::string_view componentFormat = format.empty() ? std::string_view("F3") : format;
    out += "RGBA(";
    AppendFormatted(out, value.r, componentFormat);
    out += ", ";
    AppendFormatted(out, value.g, componentFormat);
    out += ", ";
    AppendFormatted(out, value.b, componentFormat);
    out += ", ";
    AppendFormatted(out, value.a, componentFormat);
    out += ')';
}

} // namespace engine
