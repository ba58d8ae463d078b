#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A round picture of a person or a business: the photo from `photoUrl` on lavender (seen
// while it loads or when it fails), or without an address the initials on brand indigo.
class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(const QString &name, const std::optional<QString> &photoUrl, int radius, QWidget *parent = nullptr);

    // "?" for a blank name; the first letter of a single word; else the first letters of the
    // first and the last word; upper case.
    static QString iniciales(const QString &name);

    bool showsPhoto() const { return showsPhoto_; }
    bool photoLoaded() const { return !photo_.isNull(); }
    QSize sizeHint() const override { return QSize(2 * radius_, 2 * radius_); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void load(const QString &url);

    QString initials_;
    int radius_;
    bool showsPhoto_;
    QImage photo_;
};
