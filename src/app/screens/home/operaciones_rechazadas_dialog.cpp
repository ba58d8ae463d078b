#include "screens/home/operaciones_rechazadas_dialog.h"

#include "core/formato/formato.h"
#include "core/offline/operaciones_rechazadas.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/boton_ocupado.h"

#include <QDebug>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

PlainLabel *textoDeTarjeta(const QString &texto, QWidget *parent, bool negrita = false) {
    auto *label = new PlainLabel(texto, parent);
    label->setWordWrap(true);
    if (negrita) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

} // namespace

OperacionesRechazadasDialog::OperacionesRechazadasDialog(QWidget *parent, std::shared_ptr<AppDatabase> db)
    : FormDialog({.titulo = QStringLiteral("Operaciones rechazadas"), .cancelar = QStringLiteral("Cerrar"),
                  .anchoMinimo = 520},
                 parent),
      db_(std::move(db)) {
    setObjectName(QStringLiteral("operacionesRechazadasDialog"));
    auto *intro = textoDeTarjeta(QStringLiteral("El servicio no aceptó estas operaciones hechas sin conexión. "
                                                "Registralas de nuevo a mano y después descartalas."),
                                 this);
    agregar(intro);
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMinimumHeight(320);
    auto *contenido = new QWidget(area);
    lista_ = new QVBoxLayout(contenido);
    lista_->setContentsMargins(0, 0, 0, 0);
    lista_->setSpacing(12);
    lista_->addStretch(1);
    area->setWidget(contenido);
    agregar(area);
}

OperacionesRechazadasDialog *OperacionesRechazadasDialog::abrir(QWidget *parent, std::shared_ptr<AppDatabase> db) {
    auto *dialog = new OperacionesRechazadasDialog(parent, std::move(db));
    FormDialog::abrir(dialog, [](bool) {});
    async::detach(dialog->recargar(), [](std::exception_ptr error) {
        qWarning().noquote() << "Operaciones rechazadas:" << async::describe(error);
    });
    return dialog;
}

async::Task<void> OperacionesRechazadasDialog::recargar() {
    auto alive = async::guard(this);
    auto db = db_;
    auto lectura = operaciones_rechazadas::leer(db);
    const std::vector<OperacionRechazada> lista = co_await std::move(lectura);
    if (!alive) co_return;
    mostrar(lista);
}

void OperacionesRechazadasDialog::mostrar(const std::vector<OperacionRechazada> &lista) {
    while (lista_->count() > 1) {
        QLayoutItem *item = lista_->takeAt(0);
        delete item->widget();
        delete item;
    }
    int fila = 0;
    for (const OperacionRechazada &op : lista) lista_->insertWidget(fila++, tarjeta(op));
    if (lista.empty()) {
        auto *vacio = textoDeTarjeta(QStringLiteral("No hay operaciones rechazadas."), lista_->parentWidget());
        vacio->setObjectName(QStringLiteral("sinRechazadas"));
        lista_->insertWidget(0, vacio);
    }
}

QWidget *OperacionesRechazadasDialog::tarjeta(const OperacionRechazada &op) {
    auto *caja = new QFrame(lista_->parentWidget());
    caja->setObjectName(QStringLiteral("operacionRechazada"));
    caja->setFrameShape(QFrame::StyledPanel);
    auto *col = new QVBoxLayout(caja);
    col->setSpacing(4);
    QString titulo = operacion_rechazada::etiqueta(op.tipo);
    if (op.monto) titulo += QStringLiteral(" · ") + formato::pesos(double(*op.monto) / 100.0);
    col->addWidget(textoDeTarjeta(titulo, caja, true));
    QString cuando = formato::fechaHoraCorta(op.ocurridaEn.toLocalTime());
    if (op.autor) cuando += QStringLiteral(" · Hecha por ") + *op.autor;
    col->addWidget(textoDeTarjeta(cuando, caja));
    for (const QString &linea : op.lineas) col->addWidget(textoDeTarjeta(QStringLiteral("• ") + linea, caja));
    auto *motivo = textoDeTarjeta(QStringLiteral("Motivo: ") + operacion_rechazada::motivo(op.ultimoError), caja);
    motivo->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
    col->addWidget(motivo);
    auto *descartar = FormDialog::boton(QStringLiteral("Descartar"), QStringLiteral("descartar"));
    connect(descartar, &QPushButton::clicked, this, [this, descartar, id = op.id] {
        auto alive = async::guard(this);
        boton_ocupado::mientras(descartar, [this, id] { return this->descartar(id); }, [alive](std::exception_ptr error) {
            if (alive && error) snack_bar::show(alive, QStringLiteral("No se pudo descartar: ") + async::describe(error));
        });
    });
    col->addWidget(descartar, 0, Qt::AlignRight);
    return caja;
}

async::Task<void> OperacionesRechazadasDialog::descartar(qint64 id) {
    auto alive = async::guard(this);
    auto db = db_;
    auto escritura = operaciones_rechazadas::descartar(db, id);
    co_await std::move(escritura);
    if (!alive) co_return;
    auto otraVez = recargar();
    co_await std::move(otraVez);
}
