#pragma once

// Once per session, the home page lists the writes of the business whose outcome is unknown
// (kept from this run or an earlier one) and the kept files that could not be read. Each write
// opens the page where it is made, to send it again from there (the list shows again when that
// page is left), or is discarded after a confirmation: it is then never sent.
// Children by object name: "escriturasInciertasAviso" (the dialog), "escrituraIncierta" (one per
// write, with "abrir" and "descartar"), "archivoApartado" (one per file set aside),
// "descartarEscrituraIncierta" (the confirmation, with "confirmarDescarte").

class QWidget;
namespace state {
class Consumer;
}

namespace aviso_de_escrituras_inciertas {

void mostrarSiHay(QWidget *pagina, state::Consumer &consumer);

} // namespace aviso_de_escrituras_inciertas
