#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

// The usage-contract acceptance: a checkbox and "Leí y acepto el contrato de uso.", whose link
// opens the contract page in the browser. An error text shows under the line, in red.
// Children by object name: "acepto" (the checkbox), "enlace" (the line), "error".
class ContratoCheckbox : public QWidget {
public:
    using OnChanged = std::function<void(bool)>;

    explicit ContratoCheckbox(bool value = false, OnChanged onChanged = {}, const QString &errorText = {},
                              QWidget *parent = nullptr);

    bool value() const;
    void setValue(bool value);
    void setOnChanged(OnChanged onChanged) { onChanged_ = std::move(onChanged); }
    QString errorText() const;
    void setErrorText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshLook();

    QCheckBox *box_;
    QLabel *line_;
    QLabel *error_;
    OnChanged onChanged_;
};
