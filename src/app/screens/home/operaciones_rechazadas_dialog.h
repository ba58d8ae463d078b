#pragma once

// The plain list of the operations the service refused, opened from the synchronisation
// indicator: for each its kind and amount, when and by whom it was made, its lines and the
// service's reason, so it can be redone by hand; "Descartar" removes it from the list for good.
// Children by object name: "operacionRechazada" (one per operation), "descartar" (its button),
// "sinRechazadas".

#include "core/async/tasks.h"
#include "core/offline/operacion_rechazada.h"
#include "core/widgets/form_dialog.h"

#include <memory>
#include <vector>

class AppDatabase;
class QVBoxLayout;

class OperacionesRechazadasDialog : public FormDialog {
    Q_OBJECT
public:
    static OperacionesRechazadasDialog *abrir(QWidget *parent, std::shared_ptr<AppDatabase> db);

    // Reads the list again and shows it; completes once it is shown.
    async::Task<void> recargar();

private:
    OperacionesRechazadasDialog(QWidget *parent, std::shared_ptr<AppDatabase> db);
    void mostrar(const std::vector<OperacionRechazada> &lista);
    QWidget *tarjeta(const OperacionRechazada &op);
    async::Task<void> descartar(qint64 id);

    std::shared_ptr<AppDatabase> db_;
    QVBoxLayout *lista_;
};
