#include "screens/caja/caja_vistas.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace caja_vistas {

QWidget *paginaCargando() {
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("cargando"));
    auto *layout = new QVBoxLayout(loading);
    layout->addWidget(new BusySpinner(palette::primary, 36, 3), 0, Qt::AlignCenter);
    return loading;
}

QLabel *textoCentrado(const QString &text, const QString &objectName) {
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QScrollArea *areaDeContenido() {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace caja_vistas
