#pragma once

// What the routine forms show when a save fails: the "message" of the service's answer when
// its body is an object carrying that text, else `porDefecto` (no answer, an answer without a
// message, an answer that could not be read).

#include <QString>

#include <exception>

namespace rutinas_falla {

QString mensajeDeFalla(std::exception_ptr error, const QString &porDefecto);

} // namespace rutinas_falla
