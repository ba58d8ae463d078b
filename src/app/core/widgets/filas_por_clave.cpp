#include "core/widgets/filas_por_clave.h"

#include <QFrame>
#include <QSet>
#include <QVBoxLayout>

FilasPorClave::FilasPorClave(QWidget *parent) : QWidget(parent), columna_(new QVBoxLayout(this)) {
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    columna_->addStretch(1);
}

const FilasPorClave::Fila *FilasPorClave::anterior(const QString &clave) const {
    const auto it = indice_.constFind(clave);
    return it == indice_.constEnd() ? nullptr : &filas_[size_t(*it)];
}

QString FilasPorClave::claveLibre(const QString &clave, QHash<QString, int> &vistas) {
    const int veces = vistas[clave]++;
    return veces == 0 ? clave : clave + QChar(0x1F) + QString::number(veces);
}

void FilasPorClave::colocar(std::vector<Fila> nuevas) {
    bool mismoOrden = nuevas.size() == filas_.size();
    for (size_t i = 0; mismoOrden && i < nuevas.size(); ++i) mismoOrden = nuevas[i].widget == filas_[i].widget;

    QSet<QWidget *> quedan;
    for (const Fila &f : nuevas) quedan.insert(f.widget);
    for (const Fila &f : filas_) {
        if (quedan.contains(f.widget)) continue;
        // It may be inside a call of its own (a click that removed its item): it goes later.
        f.widget->hide();
        f.widget->deleteLater();
    }
    filas_ = std::move(nuevas);
    indice_.clear();
    for (size_t i = 0; i < filas_.size(); ++i) indice_.insert(filas_[i].clave, qsizetype(i));
    if (mismoOrden) return;

    // Lay the rows out again in their new order; the widgets themselves stay.
    while (QLayoutItem *item = columna_->takeAt(0)) delete item;
    const size_t necesarios = filas_.empty() ? 0 : filas_.size() - 1;
    while (divisores_.size() < necesarios) {
        auto *divisor = new QFrame(this);
        divisor->setFrameShape(QFrame::HLine);
        divisores_.push_back(divisor);
    }
    while (divisores_.size() > necesarios) {
        delete divisores_.back();
        divisores_.pop_back();
    }
    for (size_t i = 0; i < filas_.size(); ++i) {
        if (i > 0) {
            columna_->addWidget(divisores_[i - 1]);
            divisores_[i - 1]->show();
        }
        columna_->addWidget(filas_[i].widget);
        filas_[i].widget->show();
    }
    columna_->addStretch(1);
}

void FilasPorClave::vaciar() { colocar({}); }

std::vector<QWidget *> FilasPorClave::filas() const {
    std::vector<QWidget *> out;
    out.reserve(filas_.size());
    for (const Fila &f : filas_) out.push_back(f.widget);
    return out;
}

QWidget *FilasPorClave::fila(const QString &clave) const {
    const Fila *f = anterior(clave);
    return f ? f->widget : nullptr;
}
