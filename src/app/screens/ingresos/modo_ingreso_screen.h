#pragma once

#include <QWidget>

// The check-in kiosk of this computer, opened for the stored kiosk token. (Until the kiosk is
// built: the product mark and the way out.) Leaving deletes the token and starts again from
// the splash. The exit button is named "salir".
class ModoIngresoScreen : public QWidget {
public:
    explicit ModoIngresoScreen(QString token, QWidget *parent = nullptr);

    const QString &token() const { return token_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void salirDelModo();

    QString token_;
    QWidget *exit_;
};
