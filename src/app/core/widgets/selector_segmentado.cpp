/*
 * Turns value and label pairs into checkable buttons in an exclusive group and joins their borders
 * into one bar. The choice is stored nowhere else: valor() reads the checked button and answers
 * its object name, and elegir() and setEtiqueta() find their button by that same name. Values
 * should therefore be distinct.
 */
#include "core/widgets/selector_segmentado.h"

#include "core/theme/palette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The rounded ends belong to the first and the last segment only.
QString esquinasDeSegmento(size_t indice, size_t cantidad) {
    // Of three segments, 0 gets the left corners, 1 just loses its left border, and 2 loses it too
    // and gets the right corners. A single segment gets all four corners. Dropping the left border
    // leaves one line between neighbours instead of two.
    QString s;
    if (indice == 0) s += QStringLiteral("border-top-left-radius: 20px; border-bottom-left-radius: 20px;");
    if (indice + 1 == cantidad) s += QStringLiteral("border-top-right-radius: 20px; border-bottom-right-radius: 20px;");
    if (indice > 0) s += QStringLiteral("border-left: none;");
    return s;
}

} // namespace

SelectorSegmentado::SelectorSegmentado(const std::vector<std::pair<QString, QString>> &opciones, QWidget *parent)
    : QWidget(parent), grupo_(new QButtonGroup(this)) {
    grupo_->setExclusive(true);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (size_t i = 0; i < opciones.size(); ++i) {
        auto *b = new QPushButton(opciones[i].second);
        b->setObjectName(opciones[i].first);
        b->setCheckable(true);
        // In a dialog, Enter would otherwise press the focused segment instead of the default
        // button.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(40);
        // The segment's own rules (%3) come after the general border, since the later border-left
        // must win. HexArgb keeps the alpha of the checked shade, which a plain name() would drop.
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                        " padding: 0px 16px; font-weight: 600; %3 }"
                                        "QPushButton:checked { background: %4; }")
                             .arg(palette::ink.name(), palette::muted.name(), esquinasDeSegmento(i, opciones.size()),
                                  palette::withOpacity(palette::primary, 0.16).name(QColor::HexArgb)));
        grupo_->addButton(b);
        // The signal is clicked, not toggled: elegir() does not run the callback, while a press on
        // the segment already chosen does. The check state has changed by then, so valor() agrees
        // with the argument.
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (alElegir_) alElegir_(b->objectName());
        });
        fila->addWidget(b, 1);
        if (i == 0) b->setChecked(true);
    }
}

QString SelectorSegmentado::valor() const {
    const QAbstractButton *b = grupo_->checkedButton();
    return b ? b->objectName() : QString();
}

void SelectorSegmentado::elegir(const QString &valor) {
    // A value that matches no segment leaves the choice as it was; otherwise the exclusive group
    // unchecks the previous one.
    for (QAbstractButton *b : grupo_->buttons())
        if (b->objectName() == valor) b->setChecked(true);
}

void SelectorSegmentado::setEtiqueta(const QString &valor, const QString &etiqueta) {
    for (QAbstractButton *b : grupo_->buttons())
        if (b->objectName() == valor) b->setText(etiqueta);
}
