/*
 * Builds a modal calendar dialog and hands its outcome to a callback. The buttons and the calendar
 * all end in accept or reject, so the finished signal is the single place where the answer is
 * delivered. The dialog opens without blocking: the caller has the pointer back while the user is
 * still choosing.
 */
#include "core/widgets/date_picker.h"

#include "core/async/tasks.h"

#include <QCalendarWidget>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace date_picker {

// `primera` must not be later than `ultima`, since std::clamp has no defined result for crossed
// bounds.
QDialog *abrir(QWidget *parent, QDate inicial, QDate primera, QDate ultima,
               std::function<void(std::optional<QDate>)> alElegir) {
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    const QString titulo = QDialog::tr("Select date");
    dialog->setWindowTitle(titulo);

    auto *encabezado = new QLabel(titulo);
    encabezado->setTextFormat(Qt::PlainText);
    encabezado->setProperty("role", QStringLiteral("muted"));
    auto *calendario = new QCalendarWidget;
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setMinimumDate(primera);
    calendario->setMaximumDate(ultima);
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario->setGridVisible(false);
    // With bounds 1 March and 31 March, an initial 5 April selects 31 March.
    calendario->setSelectedDate(std::clamp(inicial, primera, ultima));
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    QObject::connect(botones, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating a day, as with a double click or Enter, accepts it at once without going through
    // OK.
    QObject::connect(calendario, &QCalendarWidget::activated, dialog, &QDialog::accept);

    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 20, 24, 16);
    v->setSpacing(12);
    v->addWidget(encabezado);
    v->addWidget(calendario);
    v->addWidget(botones);

    // The calendar can still be read here: it is a child of the dialog, whose deletion on close is
    // deferred.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [calendario, alElegir = std::move(alElegir)](int result) {
                         if (!alElegir) return;
                         // An exception from the callback must not travel through Qt's signal
                         // delivery, so it ends here as a logged warning.
                         try {
                             alElegir(result == QDialog::Accepted ? std::optional<QDate>(calendario->selectedDate())
                                                                  : std::nullopt);
                         } catch (...) {
                             qWarning().noquote() << "Select date:" << async::describe(std::current_exception());
                         }
                     });
    dialog->open();
    return dialog;
}

} // namespace date_picker
