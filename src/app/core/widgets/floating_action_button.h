#pragma once

#include <QAbstractButton>

// The round floating action of a page: 56 across, brand indigo, a white Material icon.
// Hand it to AppScaffold, which places it at the lower right corner.
class FloatingActionButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingActionButton(const QString &icon, const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(56, 56); }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString glyph_;
    bool hovered_ = false;
};
