/*
 * Draws the numbered step cards of the invoicing set-up page and the folding panel that explains
 * how to obtain a certificate. A card is passive: its owner calls actualizar() with the two flags,
 * and the card turns them into the mark, the visibility of its content and its opacity. The panel
 * chooses between two fixed lists of texts and rebuilds its rows only when the environment
 * changes. Its open or closed state lives in the header button alone, so a rebuild does not
 * disturb it.
 */
#include "screens/perfil/arca_partes.h"

#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tax agency's site, where the steps name it.
const QString kSitioArca = QStringLiteral("arca.gob.ar");

// The position in the list gives the number shown, so inserting a text renumbers those after it.
// "Paso 1" inside the fifth text means the page's first card, not the first text of this list.
QStringList pasosDeProduccion() {
    return {
        QStringLiteral("Tocá \"Generar pedido de certificado\" y guardá el archivo .csr."),
        QStringLiteral("Entrá a ") + kSitioArca +
            QStringLiteral(" con tu clave fiscal (nivel 3) y abrí \"Administración de Certificados Digitales\" (si no "
                           "aparece, adherilo desde \"Administrador de Relaciones de Clave Fiscal\")."),
        QStringLiteral("Agregá un alias (por ejemplo \"quillmark\"), subí el archivo .csr y descargá el certificado (.crt)."),
        QStringLiteral("En \"Administrador de Relaciones de Clave Fiscal\" tocá \"Nueva relación\", buscá ARCA > "
                       "WebServices > \"Facturación Electrónica\", y como representante elegí el certificado "
                       "(computador fiscal) que creaste."),
        QStringLiteral("En \"Administración de puntos de venta y domicilios\" creá un punto de venta para web services "
                       "(monotributo: \"Factura Electrónica - Monotributo - Web Services\"; inscripto: \"RECE para "
                       "aplicativo y web services\"). Ese número va en el paso 1."),
        QStringLiteral("Volvé acá y tocá \"Cargar certificado\"."),
    };
}

// The test environment has five texts against six for production, so nothing should assume a fixed
// count.
QStringList pasosDePrueba() {
    return {
        QStringLiteral("Tocá \"Generar pedido de certificado\" y guardá el archivo .csr (o copiá su texto)."),
        QStringLiteral("Entrá a ") + kSitioArca +
            QStringLiteral(" con tu clave fiscal y adherí el servicio \"WSASS - Autogestión Certificados Homologación\" "
                           "desde \"Administrador de Relaciones de Clave Fiscal\"."),
        QStringLiteral("En WSASS tocá \"Nuevo certificado\", poné un nombre (por ejemplo \"quillmark\") y pegá el texto "
                       "del pedido. Copiá el certificado que te da."),
        QStringLiteral("En WSASS tocá \"Crear autorización a servicio\": elegí ese certificado y el servicio \"wsfe - "
                       "Facturación Electrónica\"."),
        QStringLiteral("Volvé acá y tocá \"Cargar certificado\" para pegarlo. En prueba podés usar cualquier punto de "
                       "venta, por ejemplo 1."),
    };
}

} // namespace

// The round mark of a step.
class PasoArca::Marca : public QWidget {
public:
    explicit Marca(int numero) : numero_(numero) {
        setObjectName(QStringLiteral("marca"));
        setFixedSize(28, 28);
    }
    void setHecho(bool hecho) {
        hecho_ = hecho;
        // Painting depends on hecho_, so the change shows only after this repaint request.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // QColor built from a plain RGB number is opaque, so these values need no alpha part.
        p.setBrush(hecho_ ? QColor(0x1E9E6F) : QColor(0x3D4FA8));
        p.drawEllipse(rect());
        p.setPen(Qt::white);
        if (hecho_) {
            // The check is a glyph of the icon font, so that font must be set before the text is
            // drawn.
            p.setFont(material_icons::font(18));
            p.drawText(rect(), Qt::AlignCenter, material_icons::glyph(QStringLiteral("check")));
        } else {
            // The number starts from the widget's own font, keeping the inherited family and
            // changing only size and weight.
            QFont f = font();
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.drawText(rect(), Qt::AlignCenter, QString::number(numero_));
        }
    }

private:
    int numero_;
    bool hecho_ = false;
};

// Adding `contenido` to the card's layout makes it a child of the card, which then deletes it. The
// pointer is kept only to show and hide it.
PasoArca::PasoArca(int numero, const QString &titulo, QWidget *contenido, QWidget *parent)
    : QWidget(parent), contenido_(contenido) {
    setObjectName(QStringLiteral("paso%1").arg(numero));
    auto *margen = new QVBoxLayout(this);
    margen->setContentsMargins(0, 0, 0, 14);
    auto *tarjeta = new QFrame;
    tarjeta->setProperty("role", QStringLiteral("card"));
    margen->addWidget(tarjeta);
    auto *columna = new QVBoxLayout(tarjeta);
    columna->setContentsMargins(16, 16, 16, 16);
    columna->setSpacing(0);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    marca_ = new Marca(numero);
    fila->addWidget(marca_);
    auto *t = new PlainLabel(titulo);
    t->setObjectName(QStringLiteral("tituloPaso"));
    t->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700;"));
    fila->addWidget(t, 1);
    columna->addLayout(fila);
    // The gap is a widget and not layout spacing so that it can be hidden with the content;
    // otherwise a closed card would keep 14 empty pixels under its title.
    espacio_ = new QWidget;
    espacio_->setFixedHeight(14);
    columna->addWidget(espacio_);
    columna->addWidget(contenido_);
    opacidad_ = new QGraphicsOpacityEffect(this);
    opacidad_->setOpacity(1.0);
    // The effect is set on the frame, so it fades the mark, the title and the card's background
    // together.
    tarjeta->setGraphicsEffect(opacidad_);
}

// The two flags are independent. Done and enabled gives the check with the content below it; not
// done and not enabled gives the number on a faded card reduced to its title row.
void PasoArca::actualizar(bool hecho, bool habilitado) {
    hecho_ = hecho;
    habilitado_ = habilitado;
    marca_->setHecho(hecho);
    espacio_->setVisible(habilitado);
    contenido_->setVisible(habilitado);
    opacidad_->setOpacity(habilitado ? 1.0 : 0.5);
}

InstruccionesArca::InstruccionesArca(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("instrucciones"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    encabezado_ = new QToolButton;
    encabezado_->setObjectName(QStringLiteral("verInstrucciones"));
    encabezado_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    encabezado_->setCheckable(true);
    encabezado_->setChecked(true);
    encabezado_->setArrowType(Qt::DownArrow);
    encabezado_->setAutoRaise(true);
    encabezado_->setStyleSheet(QStringLiteral("QToolButton { font-weight: 600; border: none; background: transparent; }"));
    columna->addWidget(encabezado_);
    cuerpo_ = new QWidget;
    lista_ = new QVBoxLayout(cuerpo_);
    lista_->setContentsMargins(8, 0, 0, 0);
    lista_->setSpacing(8);
    columna->addWidget(cuerpo_);
    // The header was checked before this connection, so the handler does not run during
    // construction. It need not, since the body starts visible and the arrow already points down.
    connect(encabezado_, &QToolButton::toggled, this, [this](bool abierto) {
        cuerpo_->setVisible(abierto);
        encabezado_->setArrowType(abierto ? Qt::DownArrow : Qt::RightArrow);
    });
    llenar();
}

bool InstruccionesArca::expandido() const { return encabezado_->isChecked(); }

// The page calls this on each render that has a configuration, so an unchanged environment returns
// early instead of rebuilding the rows.
void InstruccionesArca::setProduccion(bool produccion) {
    if (lleno_ && produccion == produccion_) return;
    produccion_ = produccion;
    llenar();
}

void InstruccionesArca::llenar() {
    lleno_ = true;
    encabezado_->setText(produccion_ ? QStringLiteral("Cómo sacar el certificado de producción")
                                     : QStringLiteral("Cómo sacar el certificado de prueba"));
    // takeAt() only detaches an item, so both the item and its row widget are deleted here. The
    // row goes at once and takes its labels with it; with a deferred deletion, pasos() could still
    // find the old texts.
    while (QLayoutItem *item = lista_->takeAt(0)) {
        if (QWidget *w = item->widget()) delete w;
        delete item;
    }
    const QStringList textos = produccion_ ? pasosDeProduccion() : pasosDePrueba();
    for (qsizetype i = 0; i < textos.size(); ++i) {
        auto *fila = new QWidget;
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // Indexes start at 0 and the visible numbers at 1, so the first row reads "1.".
        auto *numero = new PlainLabel(QString::number(i + 1) + QLatin1Char('.'));
        numero->setFixedWidth(22);
        numero->setStyleSheet(QStringLiteral("font-weight: 700;"));
        numero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        h->addWidget(numero, 0, Qt::AlignTop);
        auto *texto = new PlainLabel(textos[i]);
        texto->setObjectName(QStringLiteral("instruccion"));
        texto->setWordWrap(true);
        h->addWidget(texto, 1);
        lista_->addWidget(fila);
    }
}

// Reads the labels themselves, so the answer is what the panel really holds, even while it is
// folded. The name filter leaves out the number labels, which are PlainLabel objects too.
QStringList InstruccionesArca::pasos() const {
    QStringList out;
    for (const PlainLabel *l : cuerpo_->findChildren<PlainLabel *>(QStringLiteral("instruccion"))) out << l->text();
    return out;
}
