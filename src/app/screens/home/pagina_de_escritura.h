#pragma once

// The page where a kept write is made, so it can be sent again from there: the customer's for
// a customer payment, the article's for a stock adjustment, the register for its writes...
//   if (auto crear = pagina_de_escritura::de(escritura)) navigator->push(crear());

#include "core/offline/escritura_incierta.h"

#include <functional>

class QWidget;

namespace pagina_de_escritura {

// What makes the page of `escritura`; empty when it has none (an unknown kind, a record missing).
std::function<QWidget *()> de(const EscrituraIncierta &escritura);

} // namespace pagina_de_escritura
