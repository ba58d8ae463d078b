#pragma once

// The two layouts of the home top bar and their pieces (used by HomeTopBar only).

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CompanyTitle;

namespace top_bar {

// What the bar shows of the signed-in user; all empty without one.
struct Data {
    QString name;
    QString roleLine;
    std::optional<QString> photoUrl;
    std::optional<QString> businessName;
    std::optional<QString> logoUrl;
    std::function<void()> onSignOut;

    bool hasBusinessName() const { return businessName && !businessName->isEmpty(); }
};

// The maker's mark at 75 % opacity in a box `width` wide: with the name from 40 on (logo
// 0.3 w, text 0.15 w), the logo alone below that.
class CompanyBrand : public QWidget {
    Q_OBJECT
public:
    explicit CompanyBrand(int width, QWidget *parent = nullptr);
    ~CompanyBrand() override;
    bool showsName() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int width_;
    std::unique_ptr<CompanyTitle> title_;
};

// The business: its logo (or initials) and its name, cut with an ellipsis.
class NombreComercio : public QWidget {
    Q_OBJECT
public:
    NombreComercio(const QString &name, const std::optional<QString> &logoUrl, QWidget *parent = nullptr);
};

// One row: brand, business in the middle, clock, indicator, bell, user and sign-out.
class DesktopLayout : public QWidget {
    Q_OBJECT
public:
    explicit DesktopLayout(const Data &data, QWidget *parent = nullptr);
};

// Three lines: brand and business; user, bell and sign-out; indicator and clock.
class MobileLayout : public QWidget {
    Q_OBJECT
public:
    explicit MobileLayout(const Data &data, QWidget *parent = nullptr);
};

} // namespace top_bar
