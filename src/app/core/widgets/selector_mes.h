#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class IconButton;
class QLabel;

// A centred row to move through calendar months: left chevron, the month's title ("marzo
// 2024") in the medium title style, right chevron. The chevrons call the given actions; the
// owner sets the month shown. Children by object name: "mesAnterior", "mesTitulo",
// "mesSiguiente".
class SelectorMes : public QWidget {
    Q_OBJECT
public:
    SelectorMes(std::function<void()> anterior, std::function<void()> siguiente, QWidget *parent = nullptr);

    void setMes(const QDate &primerDia);
    QString titulo() const;

private:
    QLabel *titulo_;
};
