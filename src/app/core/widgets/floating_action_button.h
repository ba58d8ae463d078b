#pragma once

#include <QAbstractButton>

// The floating action of a page, brand indigo with a white Material icon: round, 56 across;
// or extended, a 48 high pill holding the icon and a label.
//   auto *nuevo = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo empleado"));
//   auto *ajustar = FloatingActionButton::extendido(QStringLiteral("tune"), QStringLiteral("Ajustar stock"));
// Hand it to AppScaffold or SimplePage, which place it at the lower right corner. Disabled, it
// is drawn faded.
class BusySpinner;

class FloatingActionButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingActionButton(const QString &icon, const QString &accessibleName, QWidget *parent = nullptr);
    static FloatingActionButton *extendido(const QString &icon, const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Busy: disabled, with a small white progress circle in place of the icon.
    void setOcupado(bool ocupado);
    bool ocupado() const { return spinner_ != nullptr; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString glyph_;
    bool hovered_ = false;
    BusySpinner *spinner_ = nullptr;
};
