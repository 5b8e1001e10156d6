// Text for an XML 1.0 attribute value, whatever bytes it comes as (paths, plug-in strings,
// messages).
#pragma once

#include <string>

namespace ferrule_host {

// `text` with markup escaped (& < > " and tab, newline, carriage return as character
// references), and U+FFFD for what XML 1.0 cannot carry: bytes that are not UTF-8 (one for
// each), surrogates, control characters, U+FFFE and U+FFFF.
std::string XmlAttributeText(const std::string& text);

}  // namespace ferrule_host
