#pragma once

// The outcome of a closing, as a modal dialog with one button "Aceptar". Closed offline: the
// declared cash and that the rest shows once it synchronises. Otherwise: the computed and the
// declared cash, the card, transfer, Mercado Pago and current-account totals of the summary,
// and the difference ("La caja cerró sin diferencia.", "Faltan $…" in red, "Sobran $…" in
// amber). Children by object name: "linea" (each line, in order), "resultado", "aceptar".

#include "models/caja_model.h"

#include "core/widgets/form_dialog.h"

class ResultadoCierreDialog : public FormDialog {
public:
    // Opens it over the window of `parent` and deletes it when closed.
    static ResultadoCierreDialog *mostrar(QWidget *parent, const CajaModel &caja);

    // "Caja cerrada sin conexión" for a closing made offline, else "Caja cerrada".
    static QString titulo(const CajaModel &caja);

private:
    ResultadoCierreDialog(QWidget *parent, const CajaModel &caja);
};
