/*
 * Builds the widget tree from the inside out: the navigator goes into the contract host, that into
 * the update gate, and the gate fills this widget without margins. The start page is pushed last,
 * onto a navigator that already has its place in the tree.
 */
#include "main/main_app.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/widgets/actualizacion_gate.h"
#include "core/widgets/contrato_host.h"
#include "main/app_main.h"
#include "main/arranque.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Velmora");
}

MainApp::MainApp(QWidget *parent) : QWidget(parent) {
    setWindowTitle(kTitle);
    AppTheme::light().apply(*qApp);
    const QLocale enUs(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(enUs);
    setLocale(enUs);

    navigator_ = new Navigator;
    auto *contrato = new ContratoHost(navigator_);
    auto *gate = new ActualizacionGate(contrato, kBuildNumber, [] { return app_main::fueraDelModoIngreso(); });
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(gate);
    navigator_->push(new Arranque);
}

void MainApp::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The constructor can title this widget alone; once shown inside another view, window() is the
    // real top-level window.
    window()->setWindowTitle(kTitle);
}
