#pragma once

// Encodings the answers need: base64 for files kept in the store, HTML escaping for the public
// pages, and percent-encoding for a link inside another link.

#include <string>

namespace standin::codificacion {

std::string base64(const std::string &bytes);
// `largo`: the length of the original bytes.
std::string desdeBase64(const std::string &texto, size_t largo);
std::string html(const std::string &texto);
// Every byte but unreserved ASCII as %XX.
std::string url(const std::string &texto);

} // namespace standin::codificacion
