/*
 * Carries out the sign-out as detached coroutines that go round until nothing waits or the user
 * chooses. cerrarSesion collects the controllers and the database and starts preguntarYSalir,
 * which counts the waiting operations and either signs out or opens the question. Choosing to send
 * leads to enviarYSalir, which synchronises and then counts again.
 */
#include "screens/home/cierre_de_sesion.h"

#include "controllers/auth_controller.h"
#include "controllers/sync_controller.h"
#include "core/state/state.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/sync_providers.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>

namespace cierre_de_sesion {

namespace {

// Shared ownership keeps these alive across each co_await, when the page that started the sign-out
// may be gone. `sync` is null when its provider could not be read.
struct Partes {
    std::shared_ptr<AuthController> auth;
    std::shared_ptr<SyncController> sync;
    std::shared_ptr<AppDatabase> db;
};

void avisarFallo(std::exception_ptr error) { qWarning().noquote() << "Cerrar sesión:" << async::describe(error); }

// `db` is taken by value so the coroutine holds it while the query runs; `t` refers into it.
async::Task<qint64> contarPendientes(std::shared_ptr<AppDatabase> db) {
    const auto &t = db->operacionesPendientes;
    auto filas = db->select(t).where(t.estado.equals(QStringLiteral("pendiente"))).get();
    const auto pendientes = co_await std::move(filas);
    co_return qint64(pendientes.size());
}

// Declared ahead because it and enviarYSalir lead to each other.
async::Task<void> preguntarYSalir(QPointer<QWidget> origen, Partes partes);

// If 3 operations wait and 2 get sent, the question comes back with 1; if all 3 are sent, the new
// count is 0 and the sign-out goes ahead.
async::Task<void> enviarYSalir(QPointer<QWidget> origen, Partes partes) {
    if (partes.sync) {
        auto corrida = partes.sync->sincronizarAntesDeSalir();
        co_await std::move(corrida);
    }
    // What could not be sent is asked about again.
    auto otraVez = preguntarYSalir(origen, partes);
    co_await std::move(otraVez);
}

void preguntar(QPointer<QWidget> origen, Partes partes, qint64 pendientes) {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("Operaciones sin enviar"),
                                   .confirmar = QStringLiteral("Enviar y cerrar sesión"),
                                   .nombreConfirmar = QStringLiteral("enviarYSalir"),
                                   .confirmarRelleno = true,
                                   .anchoMinimo = 460},
                                  origen);
    dialog->setObjectName(QStringLiteral("cierreConPendientes"));
    auto *texto = new PlainLabel(aviso(pendientes));
    texto->setObjectName(QStringLiteral("pregunta"));
    texto->setWordWrap(true);
    dialog->agregar(texto);
    auto *igual = FormDialog::boton(QStringLiteral("Cerrar sesión igual"), QStringLiteral("salirIgual"));
    dialog->agregarBoton(igual);
    // The closing callback receives only yes or no, so this flag tells "Cerrar sesión igual" from
    // a plain cancel, which leaves the session open. It is shared because both lambdas outlive
    // this function.
    auto salirIgual = std::make_shared<bool>(false);
    QObject::connect(igual, &QPushButton::clicked, dialog, [dialog, salirIgual] {
        *salirIgual = true;
        // Only after the flag is set, since the closing callback reads it.
        dialog->reject();
    });
    FormDialog::abrir(dialog, [origen, partes, salirIgual](bool enviar) {
        if (enviar) {
            if (origen) snack_bar::show(origen, QStringLiteral("Enviando las operaciones pendientes..."));
            async::detach(enviarYSalir(origen, partes), avisarFallo);
        } else if (*salirIgual) {
            async::detach(partes.auth->logout(), avisarFallo);
        }
    });
}

async::Task<void> preguntarYSalir(QPointer<QWidget> origen, Partes partes) {
    qint64 pendientes = 0;
    try {
        pendientes = co_await contarPendientes(partes.db);
    } catch (...) {
        pendientes = 0; // no database to ask: nothing can be waiting in it
    }
    if (pendientes == 0 || !origen) {
        auto salida = partes.auth->logout();
        co_await std::move(salida);
        co_return;
    }
    preguntar(origen, partes, pendientes);
}

} // namespace

QString aviso(qint64 pendientes) {
    // Two whole sentences, because the participle and the verb change with the number as well as
    // the noun.
    const QString cuantas = pendientes == 1 ? QStringLiteral("Hay 1 operación hecha sin conexión que todavía no se envió")
                                            : QStringLiteral("Hay %1 operaciones hechas sin conexión que todavía no se enviaron")
                                                  .arg(pendientes);
    return cuantas + QStringLiteral(" al servicio. Si cerrás la sesión ahora, se van a enviar cuando alguien vuelva a "
                                    "ingresar a este negocio en este equipo, a nombre de esa persona.");
}

void cerrarSesion(QWidget *origen, state::Consumer &consumer) {
    // Everything is read from the consumer here, before the coroutine starts: the reference is the
    // caller's and is not carried past this call.
    Partes partes{consumer.read(auth_controller::authControllerProvider.notifier()), nullptr,
                  consumer.read(sync_providers::appDatabaseProvider)};
    try {
        partes.sync = consumer.read(sync_controller::syncControllerProvider.notifier());
    } catch (...) {
        // No synchronisation on this computer: the question offers sending, which then only asks again.
    }
    async::detach(preguntarYSalir(QPointer<QWidget>(origen), std::move(partes)), avisarFallo);
}

} // namespace cierre_de_sesion
