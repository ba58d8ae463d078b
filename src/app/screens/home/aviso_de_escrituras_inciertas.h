#pragma once

// Once per session, the home page lists the writes of the business whose outcome is unknown
// (kept from this run or an earlier one), and says where each is sent again.

class QWidget;
namespace state {
class Consumer;
}

namespace aviso_de_escrituras_inciertas {

void mostrarSiHay(QWidget *pagina, state::Consumer &consumer);

} // namespace aviso_de_escrituras_inciertas
