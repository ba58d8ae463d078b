/*
 * Draws the kiosk page's three parts: the brand, the keypad and the coloured answer. None of them
 * decides anything about a check-in: touches go out through the functions given at construction,
 * and the page pushes its state in through mostrar(), setMarca() and setGrande(). detalles() and
 * detallesDeError() turn an outcome into lines of text, and ResultadoView makes one label of each.
 * Only the brand works asynchronously, fetching its logo and dropping a picture that is no longer
 * the wanted one.
 */
#include "screens/ingresos/modo_ingreso_vistas.h"

#include "core/async/tasks.h"
#include "core/network/image_fetcher.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace modo_ingreso_screen {

// A refusal gives two lines, the reason and where to go. An approval gives a line for each fact
// the answer carries, possibly none: service "Pilates", 1 day and 3 check-ins left give "Pilates",
// "Te queda 1 día." and "Te quedan 3 ingresos."
QStringList detalles(const VerificacionModel &r) {
    QStringList lineas;
    if (!r.aprobado) {
        static const std::pair<const char *, const char *> textos[] = {
            {"no_encontrado", "No encontramos ese DNI."},
            {"inactivo", "Tu ficha está inactiva."},
            {"sin_servicio", "No tenés un servicio activo."},
            {"vencida", "Tu servicio está vencido."},
            {"sin_ingresos", "Ya usaste todos tus ingresos."},
            {"congelada", "Tu servicio está congelado."},
        };
        // Stays when the service gives no reason or a code that is not in the table, so a new code
        // still yields a sentence.
        QString motivo = QStringLiteral("No pudimos aprobar el ingreso.");
        if (r.motivo)
            for (const auto &[codigo, texto] : textos)
                if (*r.motivo == QLatin1String(codigo)) motivo = QString::fromUtf8(texto);
        return {motivo, QStringLiteral("Pasá por recepción.")};
    }
    if (r.servicio) lineas << *r.servicio;
    // The expiry notice takes the place of the days left; the two are never shown together.
    if (r.enTolerancia) {
        lineas << QStringLiteral("Tu servicio venció. Renovalo en recepción.");
    } else if (const auto dias = r.diasRestantes) {
        if (*dias == 0)
            lineas << QStringLiteral("Tu servicio vence hoy.");
        else if (*dias == 1)
            lineas << QStringLiteral("Te queda 1 día.");
        else
            lineas << QStringLiteral("Te quedan %1 días.").arg(*dias);
    }
    // Independent of the days, so both counts can appear. Zero uses the plural: "Te quedan 0
    // ingresos."
    if (const auto ingresos = r.ingresosRestantes) {
        if (*ingresos == 1)
            lineas << QStringLiteral("Te queda 1 ingreso.");
        else
            lineas << QStringLiteral("Te quedan %1 ingresos.").arg(*ingresos);
    }
    if (r.pasarPorRecepcion) lineas << QStringLiteral("Pasá por recepción, por favor.");
    return lineas;
}

QStringList detallesDeError(const QString &error) { return {error, QStringLiteral("Pasá por recepción.")}; }

} // namespace modo_ingreso_screen

// The square with the logo picture, or the fitness icon in its place.
class MarcaView::Logo : public QWidget {
public:
    explicit Logo(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("logo")); }
    // Width and height are kept equal, which lets the painting derive its radius and icon size
    // from the width alone.
    void setLado(int lado) {
        setFixedSize(lado, lado);
        update();
    }
    void setImagen(QImage imagen) {
        imagen_ = std::move(imagen);
        update();
    }
    bool conImagen() const { return !imagen_.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = rect();
        if (!imagen_.isNull()) {
            QPainterPath recorte;
            // The corners grow with the square: 25.6 px at a side of 160, about 11.5 at 72.
            const qreal radio = width() * 0.16;
            recorte.addRoundedRect(r, radio, radio);
            p.setClipPath(recorte);
            // The picture fills the square and the excess is cut off, so no bars appear. A 200x100
            // picture in a side of 160 becomes 320x160 and is drawn from x = -80, losing 80 px on
            // each side.
            const QImage escalada = imagen_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(QPointF((width() - escalada.width()) / 2.0, (height() - escalada.height()) / 2.0), escalada);
            return;
        }
        // The icon font turns the name drawn below into one glyph. At 70% of the side it is 112 px
        // in the large square and 50 in the small one.
        p.setFont(material_icons::font(qRound(width() * 0.7)));
        p.setPen(palette::lavender);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("fitness_center"));
    }

private:
    QImage imagen_;
};

MarcaView::MarcaView(QWidget *parent) : QWidget(parent) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    logo_ = new Logo(this);
    nombre_ = new PlainLabel;
    nombre_->setObjectName(QStringLiteral("nombreGimnasio"));
    nombre_->setAlignment(Qt::AlignCenter);
    nombre_->setWordWrap(true);
    v->addWidget(logo_, 0, Qt::AlignHCenter);
    v->addWidget(nombre_);
    // Comes last because it uses the logo, the name and the layout.
    setGrande(true);
}

void MarcaView::setGrande(bool grande) {
    grande_ = grande;
    logo_->setLado(grande ? 160 : 72);
    layout()->setSpacing(grande ? 20 : 8);
    nombre_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(grande ? 32 : 20));
}

bool MarcaView::conLogo() const { return logo_->conImagen(); }

namespace {

// Fetches the picture and hands it on only if the view still exists. The address is taken by
// value, so it lasts through the wait, and a failure of any kind ends quietly.
async::Task<void> traerLogoDeMarca(QString url, QPointer<MarcaView> vista, std::function<void(QImage)> alTraer) {
    QImage imagen;
    try {
        auto pedido = image_fetcher::fetch(QUrl(url));
        imagen = co_await std::move(pedido);
    } catch (...) {
        co_return; // the icon stays
    }
    if (vista) alTraer(std::move(imagen));
}

} // namespace

void MarcaView::setMarca(const MarcaGimnasioModel &marca) {
    nombre_->setText(marca.nombre);
    const QString url = marca.logoUrl.value_or(QString());
    // The same address again changes only the name: the picture stays and is not fetched twice.
    if (url == logoUrl_) return;
    // Stored before the fetch starts, since the callback compares against it.
    logoUrl_ = url;
    // The former logo goes at once, so it is not shown beside the new name while the next one
    // loads or if that fails.
    logo_->setImagen(QImage());
    if (url.isEmpty()) return;
    const QPointer<MarcaView> self(this);
    async::detach(traerLogoDeMarca(url, self, [self, url](QImage imagen) {
        // Answers may arrive out of order: if address A is replaced by B and A's picture comes
        // late, it no longer matches and is dropped.
        if (self && self->logoUrl_ == url) self->logo_->setImagen(std::move(imagen));
    }));
}

TeclaKiosco::TeclaKiosco(const QString &texto, int tamanoLetra, QWidget *parent) : QPushButton(texto, parent) {
    // A touched key must not take the focus from the page, which reads the physical keyboard.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(68);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The letter size is kept as a property because setVerde() writes the whole style sheet anew
    // and needs it each time; it must be set before the call below.
    setProperty("tamanoLetra", tamanoLetra);
    setVerde(false);
}

// Setting a style sheet replaces the former one, so each change of colour repeats the size, the
// shape and the pressed and disabled states.
void TeclaKiosco::setVerde(bool verde) {
    const int letra = property("tamanoLetra").toInt();
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 14px;"
                                 " font-size: %2px; font-weight: 600; min-height: 68px; max-height: 68px; padding: 0px; }"
                                 " QPushButton:pressed { background-color: %3; }"
                                 " QPushButton:disabled { color: rgba(255, 255, 255, 0.45); }")
                      .arg(verde ? palette::statusGreen.name() : QStringLiteral("#232C63"))
                      .arg(letra)
                      .arg(verde ? palette::statusGreen.darker(115).name() : QStringLiteral("#2E3878")));
}

// The three actions are called without a test, so the caller has to supply them all.
TecladoView::TecladoView(Acciones acciones, QWidget *parent) : QWidget(parent), acciones_(std::move(acciones)) {
    setMaximumWidth(380);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *linea = new PlainLabel(QStringLiteral("Ingresá tu DNI"));
    linea->setObjectName(QStringLiteral("ingresaTuDni"));
    linea->setAlignment(Qt::AlignCenter);
    linea->setStyleSheet(QStringLiteral("color: #C9CFEE; font-size: 20px;"));
    v->addWidget(linea);
    v->addSpacing(8);
    dni_ = new PlainLabel(QStringLiteral(" "));
    dni_->setObjectName(QStringLiteral("dni"));
    dni_->setAlignment(Qt::AlignCenter);
    dni_->setFixedHeight(56);
    dni_->setStyleSheet(QStringLiteral("color: white; font-size: 40px; font-weight: bold; letter-spacing: 3px;"));
    v->addWidget(dni_);
    v->addSpacing(12);

    auto *grilla = new QGridLayout;
    grilla->setSpacing(10); // 5 around each key
    const QString digitos = QStringLiteral("123456789");
    for (int i = 0; i < 9; ++i) {
        const QChar d = digitos.at(i);
        auto *tecla = new TeclaKiosco(QString(d), 30);
        tecla->setObjectName(QStringLiteral("tecla") + d);
        connect(tecla, &QPushButton::clicked, this, [this, d] { acciones_.teclear(d); });
        // Row and column follow from the index: the digit 6 has i = 5 and lands in row 1, column
        // 2.
        grilla->addWidget(tecla, i / 3, i % 3);
    }
    auto *borrar = new TeclaKiosco(QString(), 30);
    borrar->setObjectName(QStringLiteral("borrar"));
    // The key shows only an icon, so this name is what assistive tools can read.
    borrar->setAccessibleName(QStringLiteral("Borrar"));
    borrar->setIcon(material_icons::icon(QStringLiteral("backspace"), Qt::white));
    borrar->setIconSize(QSize(28, 28));
    connect(borrar, &QPushButton::clicked, this, [this] { acciones_.borrar(); });
    grilla->addWidget(borrar, 3, 0);
    auto *cero = new TeclaKiosco(QStringLiteral("0"), 30);
    cero->setObjectName(QStringLiteral("tecla0"));
    connect(cero, &QPushButton::clicked, this, [this] { acciones_.teclear(QLatin1Char('0')); });
    grilla->addWidget(cero, 3, 1);
    ingresar_ = new TeclaKiosco(QStringLiteral("Ingresar"), 18);
    ingresar_->setObjectName(QStringLiteral("ingresar"));
    connect(ingresar_, &QPushButton::clicked, this, [this] { acciones_.ingresar(); });
    grilla->addWidget(ingresar_, 3, 2);
    verificando_ = new BusySpinner(Qt::white, 26, 3, ingresar_);
    verificando_->setObjectName(QStringLiteral("verificando"));
    verificando_->hide();
    // A layout on the button itself keeps the spinner in its middle at any width.
    auto *centro = new QGridLayout(ingresar_);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(verificando_, 0, 0, Qt::AlignCenter);
    v->addLayout(grilla);
}

void TecladoView::mostrar(const QString &dni, bool verificando) {
    dni_->setText(dni.isEmpty() ? QStringLiteral(" ") : dni);
    const bool listo = dni.size() >= 7;
    // The key depends on the length alone and stays enabled and green during a check; a press in
    // that time is turned away by ModoIngresoScreen::verificar().
    ingresar_->setEnabled(listo);
    ingresar_->setVerde(listo);
    // The text makes room for the spinner, which sits in the same place.
    ingresar_->setText(verificando ? QString() : QStringLiteral("Ingresar"));
    verificando_->setVisible(verificando);
}

ResultadoView::ResultadoView(std::function<void()> alTocar, QWidget *parent)
    : QWidget(parent), alTocar_(std::move(alTocar)) {
    setObjectName(QStringLiteral("resultado"));
    setCursor(Qt::PointingHandCursor);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(12);
    v->addStretch(1);
    icono_ = new PlainLabel;
    icono_->setObjectName(QStringLiteral("iconoResultado"));
    icono_->setAlignment(Qt::AlignCenter);
    v->addWidget(icono_);
    saludo_ = new PlainLabel;
    saludo_->setObjectName(QStringLiteral("saludo"));
    saludo_->setAlignment(Qt::AlignCenter);
    saludo_->setWordWrap(true);
    saludo_->setStyleSheet(QStringLiteral("color: white; font-size: 28px;"));
    v->addWidget(saludo_);
    titulo_ = new PlainLabel;
    titulo_->setObjectName(QStringLiteral("tituloResultado"));
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setWordWrap(true);
    titulo_->setStyleSheet(QStringLiteral("color: white; font-size: 40px; font-weight: bold;"));
    v->addWidget(titulo_);
    // The detail lines have a container of their own, so mostrar() can empty it without touching
    // the fixed labels. The stretches above and below keep the whole block centred in height.
    detalles_ = new QWidget;
    auto *d = new QVBoxLayout(detalles_);
    d->setContentsMargins(0, 8, 0, 0);
    d->setSpacing(4);
    v->addWidget(detalles_);
    v->addStretch(1);
}

// Shows one of three outcomes: approved in green, refused in red, or amber when there is no
// result. The error text is used only in the last case.
void ResultadoView::mostrar(const std::optional<VerificacionModel> &resultado, const QString &error) {
    const bool aprobado = resultado && resultado->aprobado;
    color_ = !resultado ? palette::statusAmber : aprobado ? palette::statusGreen : palette::statusRed;
    // A failed check shares the refusal's icon; its colour and title tell them apart.
    const QString icono = aprobado ? QStringLiteral("check_circle") : QStringLiteral("cancel");
    icono_->setAccessibleName(icono);
    icono_->setPixmap(material_icons::icon(icono, Qt::white).pixmap(120, 120));
    const auto nombre = resultado ? resultado->nombre : std::nullopt;
    // A refused member whose name is known is greeted too; without a name the label is hidden and
    // takes no room.
    saludo_->setVisible(nombre.has_value());
    saludo_->setText(nombre ? QStringLiteral("Hola, ") + *nombre : QString());
    titulo_->setText(!resultado ? QStringLiteral("No pudimos verificar")
                     : aprobado ? QStringLiteral("Ingreso aprobado")
                                : QStringLiteral("Ingreso no aprobado"));
    // Deleted at once, so old lines are out of the layout before new ones enter. Only direct
    // children are listed: each takes its own children with it, and a nested one in the list would
    // be deleted twice.
    for (QWidget *viejo : detalles_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) delete viejo;
    const QStringList lineas =
        resultado ? modo_ingreso_screen::detalles(*resultado) : modo_ingreso_screen::detallesDeError(error);
    for (const QString &linea : lineas) {
        auto *l = new PlainLabel(linea);
        l->setObjectName(QStringLiteral("detalle"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: white; font-size: 24px;"));
        detalles_->layout()->addWidget(l);
    }
    // The background comes from color_ in paintEvent(), so a new colour needs a repaint asked for
    // here.
    update();
}

void ResultadoView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Fills the whole area, which hides the keypad and brand lying beneath.
    p.fillRect(rect(), color_);
}

void ResultadoView::mouseReleaseEvent(QMouseEvent *event) {
    // Acts on release and only inside the view, so a press that slides off it does not count. The
    // callback is optional, and it comes last because it may hide this view.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && alTocar_) alTocar_();
}
