/*
 * Pairs a self-painted checkbox with a rich-text line and an error label. A toggle by the user
 * goes from stateChanged to onChanged_, while setValue() changes the box silently. The box reads
 * the theme at each paint; the line and the error carry their colours in their text and style
 * sheet, so refreshLook() has to write them again whenever the widget is shown.
 */
#include "screens/register/contrato_checkbox.h"

#include "core/async/tasks.h"
#include "core/config/settings.h"
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A checkbox drawn in the look of the page: an outlined square, filled with a check when on.
class Casilla : public QCheckBox {
public:
    // Leaves 4 pixels around the 16-pixel square for the focus disc.
    Casilla() { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *) override {
        const AppTheme &theme = AppTheme::of(this);
        const QColor on = theme.isDark() ? palette::accent : palette::primary;
        const QColor off = theme.isDark() ? palette::lavender : palette::muted;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(4, 4, 16, 16);
        // The disc is painted first so that the square lies on top of it.
        if (hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::withOpacity(on, 0.2));
            p.drawEllipse(QRectF(rect()));
        }
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(on);
            p.drawRoundedRect(box, 2, 2);
            QPen tick(Qt::white, 2);
            tick.setCapStyle(Qt::RoundCap);
            tick.setJoinStyle(Qt::RoundJoin);
            p.setPen(tick);
            // A short stroke down and a long one up, in widget coordinates, inside the square that
            // runs from 4 to 20.
            const QPointF points[] = {{7.5, 12.2}, {10.6, 15.2}, {16.6, 8.8}};
            p.drawPolyline(points, 3);
        } else {
            p.setPen(QPen(off, 2));
            p.setBrush(Qt::NoBrush);
            // A 2-pixel pen paints 1 pixel to each side of its path. Drawn from 5 to 19, the
            // outline covers 4 to 20, the same area as the filled square.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
    }
    // The whole 24 by 24 widget takes the click, since the style's own indicator area need not
    // match the square painted here.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// Opens the contract page; a failure to open it is not reported.
async::Task<void> abrirContrato() {
    try {
        co_await platform::require(platform::services().urlLauncher, "apertura de enlaces").open(settings::contratoUrl());
    } catch (...) {
    }
}

} // namespace

ContratoCheckbox::ContratoCheckbox(bool value, OnChanged onChanged, const QString &errorText, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);

    box_ = new Casilla;
    box_->setObjectName(QStringLiteral("acepto"));
    // Set before the signal is connected, so the starting value does not call onChanged_.
    box_->setChecked(value);
    box_->setCursor(Qt::PointingHandCursor);
    connect(box_, &QCheckBox::stateChanged, this, [this](int state) {
        if (onChanged_) onChanged_(state == Qt::Checked); // undetermined counts as off
    });
    grid->addWidget(box_, 0, 0, Qt::AlignTop);

    line_ = new QLabel;
    line_->setObjectName(QStringLiteral("enlace"));
    line_->setTextFormat(Qt::RichText);
    line_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, the label emits linkActivated instead of opening the href. The href
    // "contrato" is only a marker; the address comes from settings::contratoUrl().
    line_->setOpenExternalLinks(false);
    line_->setWordWrap(true);
    line_->setStyleSheet(QStringLiteral("font-size: 15px;"));
    // The task captures nothing of the widget, so it may finish after the widget is gone.
    connect(line_, &QLabel::linkActivated, this, [] { async::detach(abrirContrato()); });
    grid->addWidget(line_, 0, 1);

    error_ = new PlainLabel;
    error_->setObjectName(QStringLiteral("error"));
    error_->setWordWrap(true);
    grid->addWidget(error_, 1, 1);
    grid->setColumnStretch(1, 1);
    setErrorText(errorText);
    refreshLook();
}

void ContratoCheckbox::refreshLook() {
    // The link and the error take the colours of the page the box sits on.
    const AppTheme &theme = AppTheme::of(this);
    const QString link = theme.isDark() ? palette::accent.name() : palette::primary.name();
    // The link's colour is part of the markup, so a change of theme means setting the whole text
    // again.
    line_->setText(QStringLiteral("Leí y acepto el <a href=\"contrato\" style=\"color: %1; text-decoration: "
                                  "underline;\">contrato de uso</a>.")
                       .arg(link));
    error_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme.field().error.name()));
}

void ContratoCheckbox::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The constructor may run before the widget sits in its page, so the colours are taken again
    // here.
    refreshLook();
}

bool ContratoCheckbox::value() const { return box_->isChecked(); }

void ContratoCheckbox::setValue(bool value) {
    if (box_->isChecked() == value) return;
    // Holds back stateChanged, so a value set by code does not reach onChanged_.
    const QSignalBlocker quiet(box_);
    box_->setChecked(value);
}

QString ContratoCheckbox::errorText() const { return error_->text(); }

void ContratoCheckbox::setErrorText(const QString &text) {
    error_->setText(text);
    // An empty error is hidden so that it takes no room under the line.
    error_->setVisible(!text.isEmpty());
}
