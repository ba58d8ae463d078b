#pragma once

#include <QString>

class AppTextField;

namespace pista_de_campo {

// Shows `pista` inside the empty field while it has the focus (its label then floats above).
void poner(AppTextField *campo, const QString &pista);

} // namespace pista_de_campo
