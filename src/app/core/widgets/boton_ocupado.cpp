#include "core/widgets/boton_ocupado.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPointer>
#include <QVariant>

namespace boton_ocupado {
namespace {

constexpr char kTexto[] = "velmoraTextoOcupado";
constexpr char kIcono[] = "velmoraIconoOcupado";
constexpr char kAncho[] = "velmoraAnchoOcupado";

BusySpinner *spinnerDe(const QAbstractButton *boton) {
    return boton->findChild<BusySpinner *>(QStringLiteral("ocupado"), Qt::FindDirectChildrenOnly);
}

} // namespace

bool esta(const QAbstractButton *boton) { return boton && spinnerDe(boton) != nullptr; }

void poner(QAbstractButton *boton, bool ocupado) {
    if (!boton || ocupado == esta(boton)) return;
    if (ocupado) {
        boton->setProperty(kTexto, boton->text());
        boton->setProperty(kIcono, QVariant::fromValue(boton->icon()));
        boton->setProperty(kAncho, boton->minimumWidth());
        boton->setMinimumWidth(boton->width());
        boton->setText(QString());
        boton->setIcon(QIcon());
        boton->setEnabled(false);
        const int lado = qMax(12, qMin(18, boton->height() - 8));
        auto *spinner = new BusySpinner(palette::primary, lado, 2, boton);
        spinner->setObjectName(QStringLiteral("ocupado"));
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        spinner->setGeometry((boton->width() - lado) / 2, (boton->height() - lado) / 2, lado, lado);
        spinner->show();
        return;
    }
    delete spinnerDe(boton);
    boton->setText(boton->property(kTexto).toString());
    boton->setIcon(boton->property(kIcono).value<QIcon>());
    boton->setMinimumWidth(boton->property(kAncho).toInt());
    boton->setEnabled(true);
}

bool mientras(QAbstractButton *boton, std::function<async::Task<void>()> empezar,
              std::function<void(std::exception_ptr)> fin) {
    if (!boton || esta(boton)) return false;
    poner(boton, true);
    const QPointer<QAbstractButton> b(boton);
    const auto terminar = [b, fin = std::move(fin)](std::exception_ptr error) {
        poner(b, false);
        if (fin) fin(error);
    };
    try {
        async::whenDone(empezar(), terminar);
    } catch (...) {
        terminar(std::current_exception());
    }
    return true;
}

} // namespace boton_ocupado
