/*
 * Builds the dialog that lists stored writes and set-aside files, and decides when it opens.
 * mostrarSiHay does the once-per-session check, and mostrar brings the list back after a write's
 * own page is left; both stay silent when there is nothing of either kind. The rows are read from
 * the store each time they are made, so a discard goes to the store first and the rows are then
 * rebuilt from it. Callbacks reach the page and the dialog through QPointer, as either may be gone
 * by the time they run.
 */
#include "screens/home/aviso_de_escrituras_inciertas.h"

#include "controllers/escrituras_inciertas.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"
#include "screens/home/pagina_de_escritura.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace aviso_de_escrituras_inciertas {

namespace {

constexpr int kAncho = 480; // of the text; the dialog's margins add 48

// Whether the list was shown in this session.
const state::Provider<std::shared_ptr<bool>> mostradoProvider{
    [](state::Ref) { return std::make_shared<bool>(false); },
    {.name = QStringLiteral("avisoDeEscriturasInciertasProvider"), .sessionScoped = true}};

// As tall as its rows up to `tope`, then scrolls.
class ListaAcotada : public QScrollArea {
public:
    ListaAcotada(int tope, QWidget *parent) : QScrollArea(parent), tope_(tope) {}
    QSize sizeHint() const override {
        // Both edges of the frame count towards the height. With no frame, rows of 200 give 200,
        // while rows of 900 under a `tope` of 470 give 470.
        const int alto = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), std::min(alto + 2 * frameWidth(), tope_)};
    }

private:
    int tope_;
};

// Declared ahead because Aviso calls it on return from a write's page, and it creates an Aviso in
// turn.
void mostrar(QWidget *pagina);

// The notes on set-aside files are made once, in the constructor; the rows below them are remade
// by listar() after each discard.
class Aviso : public FormDialog {
public:
    explicit Aviso(QWidget *pagina)
        : FormDialog({.titulo = QStringLiteral("Operaciones sin confirmar"), .confirmar = QStringLiteral("Entendido"),
                      .cancelar = QString(), .anchoMinimo = kAncho + 48},
                     pagina),
          pagina_(pagina) {
        setObjectName(QStringLiteral("escriturasInciertasAviso"));
        // The callback is empty: the dialog reads the state when it needs it and does not redraw
        // by itself when the state changes.
        consumer_ = new state::Consumer(this, [] {});
        for (const QString &archivo : escrituras_inciertas::apartados(*consumer_)) {
            auto *aviso = plain_text::parrafo(QStringLiteral("No se pudo leer el archivo de operaciones sin confirmar; "
                                                             "se apartó como %1.")
                                                  .arg(QFileInfo(archivo).fileName()),
                                              kAncho, this);
            aviso->setObjectName(QStringLiteral("archivoApartado"));
            aviso->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
            agregar(aviso);
        }
        intro_ = plain_text::parrafo(
            QStringLiteral("No sabemos si el servidor registró estas operaciones. Para terminar cada una, abrila "
                           "donde se hizo y enviala de nuevo: no se registrará dos veces. La que ya no corresponda "
                           "descartala: no se enviará."),
            kAncho, this);
        intro_->setObjectName(QStringLiteral("pregunta"));
        agregar(intro_);
        // The window's height less the title, the notes and the buttons.
        const int alto = pagina->window()->height();
        // A window 800 high leaves 470 for the list; from 470 downwards the floor of 140 applies.
        area_ = new ListaAcotada(std::max(140, alto - 330), this);
        // The rows take the viewport's width, so long summaries wrap; with the horizontal bar off,
        // anything wider could not be reached.
        area_->setWidgetResizable(true);
        area_->setFrameShape(QFrame::NoFrame);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        agregar(area_);
        // Comes last because listar() uses both intro_ and area_.
        listar();
    }

private:
    // Also runs when the last write is discarded but set-aside files remain: the intro and the
    // list then hide, and the notes stay.
    void listar() {
        const std::vector<EscrituraIncierta> escrituras = escrituras_inciertas::todas(*consumer_);
        auto *contenido = new QWidget;
        auto *lista = new QVBoxLayout(contenido);
        lista->setContentsMargins(0, 0, 0, 0);
        lista->setSpacing(8);
        for (const EscrituraIncierta &e : escrituras) lista->addWidget(fila(e, contenido));
        // Keeps the rows together at the top when the area is taller than they are.
        lista->addStretch(1);
        // takeWidget() hands ownership back, so the old rows must be deleted here. On the first
        // call it returns null, and the delete does nothing.
        delete area_->takeWidget();
        area_->setWidget(contenido);
        intro_->setVisible(!escrituras.empty());
        area_->setVisible(!escrituras.empty());
        // The area's size hint follows its new content, so the layout has to be told before
        // adjustSize() fits the dialog to it.
        area_->updateGeometry();
        adjustSize();
    }

    QWidget *fila(const EscrituraIncierta &escritura, QWidget *parent) {
        auto *caja = new QFrame(parent);
        caja->setObjectName(QStringLiteral("escrituraIncierta"));
        // The selector names this frame because QLabel derives from QFrame: a plain QFrame rule
        // would draw the border around labels inside it too.
        caja->setStyleSheet(QStringLiteral("QFrame#escrituraIncierta { border: 1px solid %1; border-radius: 8px; }")
                                .arg(palette::hairline.name()));
        auto *col = new QVBoxLayout(caja);
        col->setContentsMargins(12, 8, 8, 4);
        col->setSpacing(2);
        auto *texto = new PlainLabel(escritura_incierta_dialog::resumen(escritura), caja);
        texto->setObjectName(QStringLiteral("resumen"));
        texto->setWordWrap(true);
        col->addWidget(texto);
        auto *botones = new QHBoxLayout;
        botones->addStretch(1);
        auto *descartar = FormDialog::boton(QStringLiteral("Descartar"), QStringLiteral("descartar"));
        // The write is captured by copy, since the vector that listar() read it from no longer
        // exists when the button is clicked.
        connect(descartar, &QPushButton::clicked, this, [this, escritura] { preguntarDescarte(escritura); });
        botones->addWidget(descartar);
        // A write with no page to make it on can only be discarded from here.
        if (pagina_de_escritura::de(escritura)) {
            auto *abrir = FormDialog::boton(QStringLiteral("Abrir"), QStringLiteral("abrir"));
            connect(abrir, &QPushButton::clicked, this, [this, escritura] { abrirSuPagina(escritura); });
            botones->addWidget(abrir);
        }
        col->addLayout(botones);
        return caja;
    }

    void abrirSuPagina(const EscrituraIncierta &escritura) {
        // The page, the navigator and the factory are put in locals before accept(), so that the
        // steps after it do not depend on the dialog's members.
        const QPointer<QWidget> pagina = pagina_;
        Navigator *navigator = pagina ? Navigator::of(pagina) : nullptr;
        const std::function<QWidget *()> crear = pagina_de_escritura::de(escritura);
        // Checked before accept(), so the dialog stays open when there is nowhere to go.
        if (!navigator || !crear) return;
        accept();
        // Back on the home page, the list shows what is still kept.
        navigation::pushConResultado(navigator, crear(), pagina, [pagina](const QVariant &) {
            // Left for the next turn of the event loop instead of opening a dialog inside the
            // navigator's callback. The page's result is ignored, because mostrar() looks at the
            // store again.
            QTimer::singleShot(0, pagina, [pagina] {
                if (pagina) mostrar(pagina);
            });
        });
    }

    void preguntarDescarte(const EscrituraIncierta &escritura) {
        const QPointer<Aviso> self(this);
        FormDialog *pregunta = FormDialog::preguntar(
            this,
            {.titulo = QStringLiteral("¿Descartar la operación?"), .confirmar = QStringLiteral("Descartar"),
             .nombreConfirmar = QStringLiteral("confirmarDescarte")},
            escritura_incierta_dialog::resumen(escritura) +
                QStringLiteral(".\n\nNo se enviará al servidor: si no llegó a registrarse, no quedará registrada."),
            [self, id = escritura.id](bool si) {
                // Answering no, or the list having gone meanwhile, leaves the write kept.
                if (!self || !si) return;
                escrituras_inciertas::descartar(*self->consumer_, id);
                // The dialog closes only when both kinds are gone. With two writes, discarding one
                // redraws the list with the other.
                if (escrituras_inciertas::todas(*self->consumer_).empty() &&
                    escrituras_inciertas::apartados(*self->consumer_).empty()) {
                    self->accept();
                    return;
                }
                self->listar();
            });
        pregunta->setObjectName(QStringLiteral("descartarEscrituraIncierta"));
    }

    QPointer<QWidget> pagina_;
    state::Consumer *consumer_;
    PlainLabel *intro_;
    ListaAcotada *area_;
};

// Over `pagina` when it is the top page and something is kept or was set aside.
void mostrar(QWidget *pagina) {
    if (!navigation::isCurrent(pagina)) return;
    // Lives only for this check; the Aviso makes a consumer of its own.
    state::Consumer consumer(nullptr, [] {});
    if (escrituras_inciertas::todas(consumer).empty() && escrituras_inciertas::apartados(consumer).empty()) return;
    FormDialog::abrir(new Aviso(pagina), [](bool) {});
}

} // namespace

void mostrarSiHay(QWidget *pagina, state::Consumer &consumer) {
    // The provider holds a shared pointer, so setting the flag through it is seen by later
    // readers. It is set only after something was found: a check that finds nothing leaves it
    // false, and the next call in the session looks again.
    const std::shared_ptr<bool> mostrado = consumer.read(mostradoProvider);
    if (*mostrado) return;
    if (escrituras_inciertas::todas(consumer).empty() && escrituras_inciertas::apartados(consumer).empty()) return;
    *mostrado = true;
    // The page may be destroyed before its first frame; the callback then does nothing.
    const QPointer<QWidget> vivo(pagina);
    // Over the page once it is in its window.
    navigation::afterFirstFrame(pagina, [vivo] {
        if (vivo) FormDialog::abrir(new Aviso(vivo), [](bool) {});
    });
}

} // namespace aviso_de_escrituras_inciertas
