/*
 * Asks for acceptance of a contract version and sends it, or signs the user out. Three flags hold
 * the state: accepted_, showError_ and busy_; handlers change them and then call refresh, which
 * copies them to the widgets. The screen never closes itself: after a successful request it only
 * stops being busy, and its owner removes it when the sign-in state no longer asks for it.
 */
#include "core/widgets/contrato_screen.h"

#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/network/api_error.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "screens/register/contrato_checkbox.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kNoGuardado =
    QStringLiteral("No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo.");

// The service's "message" when the answer is an object holding it as text.
QString mensajeDe(std::exception_ptr failure) {
    // An exception_ptr can only be examined by rethrowing it. Any other kind of failure, or an
    // answer without a usable message, ends in the general text.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        if (e.hasResponse() && e.response()->body.is_object()) {
            const auto it = e.response()->body.find("message");
            // Both checks must come before the read: an exception thrown inside this handler would
            // not reach the catch (...) after it, but would leave the function.
            if (it != e.response()->body.end() && it->is_string()) return it->get<QString>();
        }
    } catch (...) {
    }
    return kNoGuardado;
}

} // namespace

ContratoScreen::ContratoScreen(QString version, QWidget *parent) : QWidget(parent), version_(std::move(version)) {
    AppTheme::dark().apply(this);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column follow the viewport's width, so that it recomputes its side margins on each
    // resize and scrolls when it is too tall.
    scroll->setWidgetResizable(true);
    auto *inner = new ColumnaCentrada(420);
    auto *v = inner->column();
    v->setSpacing(0);

    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(QStringLiteral("description"), palette::lavender).pixmap(56, 56));
    v->addWidget(icono, 0, Qt::AlignHCenter);
    v->addSpacing(24);
    auto *titulo = new PlainLabel(QStringLiteral("Contrato de uso"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));
    v->addWidget(titulo);
    v->addSpacing(24);
    auto *texto = new PlainLabel(QStringLiteral("Para seguir usando la app necesitamos que leas y aceptes el contrato. "
                                            "Tus datos siguen como estaban."));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    texto->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(palette::lavender.name()));
    v->addWidget(texto);
    v->addSpacing(20);

    checkbox_ = new ContratoCheckbox(false, [this](bool value) {
        accepted_ = value;
        // Ticking or unticking clears the error; it returns only with another attempt to continue
        // while unticked.
        showError_ = false;
        refresh();
    });
    checkbox_->setObjectName(QStringLiteral("contrato"));
    v->addWidget(checkbox_);
    v->addSpacing(16);
    aceptar_ = new PrimaryButton(QStringLiteral("Aceptar y continuar"), [this] { aceptar(); });
    aceptar_->setObjectName(QStringLiteral("aceptar"));
    v->addWidget(aceptar_);
    v->addSpacing(12);
    cerrarSesion_ = new QPushButton(QStringLiteral("Cerrar sesión"));
    cerrarSesion_->setObjectName(QStringLiteral("cerrarSesion"));
    cerrarSesion_->setProperty("variant", "text");
    cerrarSesion_->setCursor(Qt::PointingHandCursor);
    connect(cerrarSesion_, &QPushButton::clicked, this, [this] { cerrarSesion(); });
    v->addWidget(cerrarSesion_, 0, Qt::AlignHCenter);

    scroll->setWidget(inner);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);
    // Runs last because refresh uses the checkbox and both buttons, which must exist by then.
    refresh();
}

void ContratoScreen::refresh() {
    checkbox_->setErrorText(showError_ ? QStringLiteral("Tenés que aceptar el contrato para continuar.") : QString());
    aceptar_->setBusy(busy_);
    // Signing out is blocked while an acceptance is on its way, so the two requests do not overlap
    // from here.
    cerrarSesion_->setEnabled(!busy_);
}

void ContratoScreen::aceptar() {
    if (busy_) return;
    // The button stays enabled without the tick, so that pressing it can explain what is missing.
    if (!accepted_) {
        showError_ = true;
        refresh();
        return;
    }
    // Set before the request starts, so that a second press returns at the top instead of sending
    // the acceptance twice.
    busy_ = true;
    refresh();
    // The request may outlast this screen, for instance when the owner removes it on a state
    // change. The callback holds a QPointer, which turns null when the widget is destroyed, and
    // must not capture this.
    const QPointer<ContratoScreen> self(this);
    auto controller = state::container().read(auth_controller::authControllerProvider.notifier());
    async::whenDone(controller->aceptarContrato(version_), [self](std::exception_ptr failure) {
        if (!self) return;
        if (failure) snack_bar::show(self, mensajeDe(failure));
        // Cleared after success and failure alike. The tick is left as it was, so after a failure
        // the user can press again at once.
        self->busy_ = false;
        self->refresh();
    });
}

void ContratoScreen::cerrarSesion() {
    // Repeats in code what the disabled button shows, for calls that do not come from a click.
    if (busy_) return;
    // Signing out can bring this screen down before the callback runs, so a failure is shown only
    // if it still exists.
    const QPointer<ContratoScreen> self(this);
    auto controller = state::container().read(auth_controller::authControllerProvider.notifier());
    async::detach(controller->logout(), [self](std::exception_ptr e) {
        if (self) snack_bar::show(self, async::describe(e));
    });
}
