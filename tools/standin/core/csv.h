#pragma once

// CSV as RFC 4180 writes it: fields between the separator, a field that starts with a quote
// runs to its closing quote (separators, line breaks and doubled quotes inside it are text),
// records end at CRLF or LF.

#include <string>
#include <vector>

namespace standin::csv {

// The records of `texto`, each a list of fields with white space around them removed. A quote
// inside a field that did not start with one is text.
std::vector<std::vector<std::string>> leer(const std::string &texto, char separador);

// One field for a file a spreadsheet opens: a cell that starts with "=", "+", "-", "@", a tab
// or a carriage return gets a leading "'" so it is never run as a formula; quoted when it holds
// the separator, a quote or a line break.
std::string campo(const std::string &valor, char separador);

// `texto` as UTF-8: kept when it is valid UTF-8, otherwise read as Windows-1252 (what a
// spreadsheet saves as "CSV" on many computers).
std::string comoUtf8(const std::string &texto);

} // namespace standin::csv
