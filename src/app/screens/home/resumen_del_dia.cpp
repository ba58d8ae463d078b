#include "screens/home/resumen_del_dia.h"

#include "controllers/auth_controller.h"
#include "controllers/caja_controller.h"
#include "core/async/timers.h"
#include "core/formato/formato.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"
#include "models/permission_keys.h"
#include "providers/notificaciones_providers.h"
#include "providers/vencimientos_providers.h"
#include "providers/ventas_providers.h"
#include "screens/caja/caja_screen.h"
#include "screens/home/panel_ventas.h"
#include "screens/home/tarjetas_de_estado.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/ventas/pos_screen.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace resumen_del_dia {

std::vector<AppSectionRecord> seccionesDeAcceso(std::vector<AppSectionRecord> secciones) {
    std::erase_if(secciones, [](const AppSectionRecord &r) { return r.section == AppSection::nuevaVenta; });
    return secciones;
}

QString saludoPara(const QTime &hora, const std::optional<UserModel> &user) {
    QString saludo = formato::saludo(hora);
    if (user) {
        const QString primero = user->name.split(QLatin1Char(' ')).value(0);
        if (!primero.isEmpty()) saludo += QStringLiteral(", ") + primero;
    }
    return saludo;
}

} // namespace resumen_del_dia

namespace {

// The greeting at the left and the date at the right, aligned at their bottoms, 16 apart; the
// action (if any) at the right end. When they do not fit, the date goes under the greeting.
class FilaDelSaludo : public QWidget {
public:
    FilaDelSaludo(QLabel *saludo, QLabel *fecha, QWidget *accion, QWidget *parent)
        : QWidget(parent), saludo_(saludo), fecha_(fecha), accion_(accion) {
        saludo_->setParent(this);
        fecha_->setParent(this);
        if (accion_) accion_->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        QSizePolicy p = sizePolicy();
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return colocar(w, false); }
    QSize sizeHint() const override {
        const int w = saludo_->sizeHint().width() + 16 + fecha_->sizeHint().width() + anchoDeAccion();
        return QSize(w, colocar(w, false));
    }
    QSize minimumSizeHint() const override { return QSize(0, colocar(0, false)); }

protected:
    void resizeEvent(QResizeEvent *) override { colocar(width(), true); }

private:
    int anchoDeAccion() const { return accion_ ? accion_->sizeHint().width() + 8 : 0; }

    // Places the labels for width `w` when `aplicar`; answers the height.
    int colocar(int w, bool aplicar) const {
        const QSize s = saludo_->sizeHint(), f = fecha_->sizeHint();
        const QSize a = accion_ ? accion_->sizeHint() : QSize();
        const int accion = anchoDeAccion();
        const bool unaFila = s.width() + 16 + f.width() + accion <= w;
        if (unaFila) {
            const int h = std::max({s.height(), f.height(), a.height()});
            if (aplicar) {
                saludo_->setGeometry(0, h - s.height(), s.width(), s.height());
                fecha_->setGeometry(w - accion - f.width(), h - f.height(), f.width(), f.height());
                if (accion_) accion_->setGeometry(w - a.width(), (h - a.height()) / 2, a.width(), a.height());
            }
            return h;
        }
        const int h1 = std::max(s.height(), a.height());
        if (aplicar) {
            saludo_->setGeometry(0, h1 - s.height(), std::max(0, w - accion), s.height());
            if (accion_) accion_->setGeometry(w - a.width(), 0, a.width(), a.height());
            fecha_->setGeometry(0, h1 + 4, std::min(w, f.width()), f.height());
        }
        return h1 + 4 + f.height();
    }

    QLabel *saludo_;
    QLabel *fecha_;
    QWidget *accion_;
};

QLabel *etiquetaDelSaludo(const char *nombre, int size, bool bold, const QColor &color) {
    auto *label = new PlainLabel;
    label->setObjectName(QString::fromLatin1(nombre));
    QFont font(fonts::kFamily);
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}


// Horizontal room is shared by the stretch factors alone, so the parts keep their ratio.
void repartirPorProporcion(QWidget *w) { w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

} // namespace

ResumenDelDia::ResumenDelDia(bool ancho, std::function<void(QWidget *)> ir, QWidget *accion, QWidget *parent)
    : QWidget(parent), ancho_(ancho), ir_(std::move(ir)) {
    setObjectName(QStringLiteral("resumenDelDia"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    saludo_ = etiquetaDelSaludo("saludo", ancho ? 30 : 24, true, palette::ink);
    fecha_ = etiquetaDelSaludo("fecha", 15, false, palette::muted);
    v->addWidget(new FilaDelSaludo(saludo_, fecha_, accion, this));
    v->addSpacing(20);

    ventas_ = ancho ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    ventas_->setContentsMargins(0, 0, 0, 16);
    v->addLayout(ventas_);

    caja_ = new EstadoCaja([this] { ir_(new CajaScreen); }, this);
    socios_ = new EstadoSocios([this] { ir_(app_section::primeraPagina(AppSection::vencimientos)); }, this);
    avisos_ = new EstadoAvisos([this] { ir_(new StockFaltanteScreen); }, [this] { ir_(new NotificacionesScreen); }, this);
    QBoxLayout *tarjetas = ancho ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    tarjetas->setSpacing(ancho ? 16 : 12);
    tarjetas->addWidget(caja_, 1);
    tarjetas->addWidget(socios_, 1);
    tarjetas->addWidget(avisos_, 2);
    if (ancho)
        for (QWidget *w : {static_cast<QWidget *>(caja_), static_cast<QWidget *>(socios_), static_cast<QWidget *>(avisos_)})
            repartirPorProporcion(w);
    v->addLayout(tarjetas);

    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void ResumenDelDia::armarVentas(bool conPanel, bool conBoton) {
    if (armado_ == std::make_pair(conPanel, conBoton)) return;
    armado_ = std::make_pair(conPanel, conBoton);
    delete panel_;
    delete boton_;
    panel_ = nullptr;
    boton_ = nullptr;
    ventas_->setSpacing(ancho_ ? 16 : 12);
    if (conPanel) {
        panel_ = new PanelVentas(this);
        ventas_->addWidget(panel_, 3);
    }
    if (conBoton) {
        boton_ = new BotonNuevaVenta(ancho_, [this] { ir_(new PosScreen); }, this);
        ventas_->addWidget(boton_, 2);
    }
    if (ancho_) {
        if (panel_) repartirPorProporcion(panel_);
        if (boton_) repartirPorProporcion(boton_);
    }
    // The 16 below the row only when it holds something.
    ventas_->setContentsMargins(0, 0, 0, conPanel || conBoton ? 16 : 0);
}

void ResumenDelDia::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *valor = auth.valueOrNull();
    const std::optional<UserModel> user = valor ? *valor : std::nullopt;

    const QDateTime ahora = async::now().toLocalTime();
    saludo_->setText(resumen_del_dia::saludoPara(ahora.time(), user));
    fecha_->setText(formato::fechaLarga(ahora.date()));
    if (QWidget *fila = saludo_->parentWidget()) fila->updateGeometry();

    armarVentas(user && user->hasPermission(permission_keys::consultarVentas),
                user && user->hasPermission(permission_keys::ingresarVentas));
    if (panel_) panel_->mostrar(consumer_->watch(ventas_providers::ventasEstadisticasProvider));
    caja_->mostrar(consumer_->watch(caja_controller::cajaControllerProvider));
    socios_->mostrar(consumer_->watch(vencimientos_providers::vencimientosProvider(QStringLiteral("por_vencer"))));
    avisos_->mostrar(consumer_->watch(notificaciones_providers::notificacionesProvider));
}
