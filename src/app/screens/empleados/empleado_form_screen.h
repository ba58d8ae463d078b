#pragma once

#include <QWidget>

#include <exception>

class AppTextField;
class PrimaryButton;
class QComboBox;

// The new-employee form: name, e-mail, temporary password, role and commission. On success
// the employees list is asked for again and the page closes. Children by object name:
// "nombre", "email", "password", "rol", "comision", "guardar".
class EmpleadoFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmpleadoFormScreen(QWidget *parent = nullptr);

    bool guardando() const { return guardando_; }

private:
    void guardar();
    void terminar(std::exception_ptr error);

    AppTextField *nombre_;
    AppTextField *email_;
    AppTextField *password_;
    QComboBox *rol_;
    AppTextField *comision_;
    PrimaryButton *guardar_;
    bool guardando_ = false;
};
