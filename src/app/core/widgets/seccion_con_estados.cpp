/*
 * Keeps three faces in one stack, spinner, message and content, and sizes the block to the one in
 * view. The page passes its state to mostrar(), which brings up the spinner or the failure itself.
 * When mostrar() answers a value, the face is still the previous one until the page has filled the
 * content and calls mostrarContenido(). Changing face deletes nothing, so the content's widgets
 * survive a spell of loading or failure.
 */
#include "core/widgets/seccion_con_estados.h"

#include "core/async/tasks.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A stacked widget as tall as the face it shows, not as its tallest one.
class CarasAjustadas : public QStackedWidget {
public:
    CarasAjustadas() {
        // The size hints depend on the current face, so the surrounding layout must be told to ask
        // for them again at each change.
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    // QStackedWidget would answer the largest hint among its pages, leaving a gap under a short
    // message when the content is tall.
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
};

} // namespace

SeccionConEstados::SeccionConEstados(QString prefijoError, QWidget *parent)
    : QWidget(parent), prefijoError_(std::move(prefijoError)) {
    caras_ = new CarasAjustadas;

    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QHBoxLayout(spinner_);
    centro->setContentsMargins(0, 16, 0, 16);
    centro->addWidget(new BusySpinner(palette::primary, 28, 3), 0, Qt::AlignCenter);
    caras_->addWidget(spinner_);

    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    mensaje_->setWordWrap(true);
    mensaje_->setAlignment(Qt::AlignCenter);
    mensaje_->setContentsMargins(0, 12, 0, 12);
    mensaje_->setStyleSheet(QStringLiteral("font-size: 14px; color: #1B1C22;"));
    caras_->addWidget(mensaje_);

    contenido_ = new QWidget;
    contenido_->setObjectName(QStringLiteral("contenido"));
    // Handed out by columna(), so the page adds its rows straight into the content face; margins
    // and spacing are zero to leave the distances to the page.
    columna_ = new QVBoxLayout(contenido_);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    caras_->addWidget(contenido_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caras_);
    caras_->setCurrentWidget(spinner_);
}

void SeccionConEstados::mostrarContenido() { caras_->setCurrentWidget(contenido_); }

void SeccionConEstados::mostrarCargando() { caras_->setCurrentWidget(spinner_); }

void SeccionConEstados::mostrarError(std::exception_ptr error) {
    mensaje_->setText(prefijoError_ + async::describe(error));
    caras_->setCurrentWidget(mensaje_);
}

bool SeccionConEstados::cargando() const { return caras_->currentWidget() == spinner_; }

// The label keeps its last failure text after another face comes up, so the current face decides
// whether that text counts.
QString SeccionConEstados::mensaje() const { return caras_->currentWidget() == mensaje_ ? mensaje_->text() : QString(); }
