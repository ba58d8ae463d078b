#pragma once

// Pages inside a page navigator shown offscreen, against the scripted service. By default a
// bare navigator; fixtures that run the whole root view answer its navigator from pages().

#include "app_fixture.h"

#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "providers/auth_providers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace test {

using AuthState = state::AsyncValue<std::optional<UserModel>>;

inline nlohmann::ordered_json userJson(const char *id = "u1", const char *name = "Ana") {
    return {{"id", id},
            {"name", name},
            {"email", "ana@gym.com"},
            {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
            {"tenant", {{"nombre_comercio", "Gym Centro"}}}};
}

inline nlohmann::ordered_json signedIn(const char *token = "tok-1", const char *id = "u1") {
    return {{"token", token}, {"user", userJson(id)}};
}

inline nlohmann::ordered_json tenantChoice() {
    return {{"requires_tenant_selection", true},
            {"tenants",
             {{{"id", "t1"}, {"nombre_comercio", "Sede Norte"}}, {{"id", "t2"}, {"nombre_comercio", "Sede Sur"}}}}};
}

// The texts of the rows of a list state: "title | subtitle" each (a row is a ListTile or holds one).
inline QStringList filasDeLista(PaginaConEstados *lista) {
    QStringList out;
    for (QWidget *w : lista->filas()) {
        auto *tile = dynamic_cast<ListTile *>(w);
        if (!tile) tile = w->findChild<ListTile *>();
        out << (tile ? tile->title() + QStringLiteral(" | ") + tile->subtitle() : QStringLiteral("?"));
    }
    return out;
}

class PagesFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        nav = std::make_unique<Navigator>();
        nav->resize(1280, 800);
    }
    void TearDown() override {
        nav.reset();
        AppFixture::TearDown();
    }
    // The navigator the helpers below work on.
    virtual Navigator *pages() const { return nav.get(); }

    AuthState auth() { return container().read(auth_controller::authControllerProvider); }
    std::shared_ptr<AuthController> controller() {
        return container().read(auth_controller::authControllerProvider.notifier());
    }
    std::optional<PendingTenantSelection> pending() {
        return container().read(auth_providers::pendingTenantSelectionProvider);
    }
    // Builds the sign-in state and waits until it settles.
    AuthState settled() {
        EXPECT_TRUE(waitUntil([&] {
            container().read(auth_controller::authControllerProvider);
            return !auth().isLoading();
        }));
        return auth();
    }
    // Pushes `page` and shows the window.
    template <typename P> P *open(P *page) {
        pages()->push(page);
        pages()->window()->show();
        processEvents();
        return page;
    }
    template <typename P> P *top() const { return dynamic_cast<P *>(pages()->top()); }
    template <typename P> bool waitForTop() {
        return waitUntil([&] { return top<P>() != nullptr; });
    }

    // The messages shown or waiting, in order.
    QStringList messages() const {
        auto *host = snack_bar::hostOf(pages());
        if (!host) return {};
        QStringList all;
        if (!host->currentText().isEmpty()) all << host->currentText();
        return all + host->waiting();
    }
    bool waitForMessage(const QString &text) {
        return waitUntil([&] { return messages().contains(text); });
    }

    template <typename W = QWidget> W *child(const QString &name) const {
        W *w = pages()->top() ? pages()->top()->findChild<W *>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void type(const QString &field, const QString &text) {
        auto *f = child<AppTextField>(field);
        f->lineEdit()->clear();
        // QTest::keyClicks takes ASCII only: other letters go as key events with their text.
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(f->lineEdit(), ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, f->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
    }
    // The shown widget of that name on the top page (dialogs included), or null.
    template <typename W = QWidget> W *shown(const QString &name) const {
        if (!pages()->top()) return nullptr;
        for (W *w : pages()->top()->findChildren<W *>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    bool waitShown(const QString &name) {
        return waitUntil([&] { return shown(name) != nullptr; });
    }
    // The dialog now open over the page, or null.
    template <typename D = QDialog> D *dialog() const {
        if (!pages()->top()) return nullptr;
        for (QDialog *d : pages()->top()->findChildren<QDialog *>())
            if (auto *typed = dynamic_cast<D *>(d); typed && d->isVisible()) return typed;
        return nullptr;
    }
    template <typename D> bool waitDialog() {
        return waitUntil([&] { return dialog<D>() != nullptr; });
    }
    bool waitNoDialog() {
        return waitUntil([&] { return dialog() == nullptr; });
    }
    // The shown button of that name on the top page, or null.
    QAbstractButton *button(const QString &name) const {
        if (!pages()->top()) return nullptr;
        for (auto *b : pages()->top()->findChildren<QAbstractButton *>(name))
            if (!b->isHidden()) return b;
        return nullptr;
    }
    // Clicks the button once it is enabled (a page re-renders on the turn after a change, and
    // may replace the button meanwhile: it is looked up again each time).
    void click(const QString &name) {
        QPointer<QAbstractButton> b;
        EXPECT_TRUE(waitUntil([&] {
            b = button(name);
            return b && b->isEnabled();
        })) << name.toStdString();
        if (b) QTest::mouseClick(b, Qt::LeftButton);
    }

    // Clicks the visible button of that name (a closed dialog may linger a turn) once it is
    // enabled.
    void clickShown(const QString &name) {
        QPointer<QAbstractButton> b;
        EXPECT_TRUE(waitUntil([&] {
            b = shown<QAbstractButton>(name);
            return b && b->isEnabled();
        })) << name.toStdString();
        if (b) QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types into the visible field of that name (dialogs included), replacing its text.
    void typeShown(const QString &field, const QString &text) {
        auto *f = shown<AppTextField>(field);
        ASSERT_NE(f, nullptr) << field.toStdString();
        f->lineEdit()->clear();
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(f->lineEdit(), ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, f->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // F5 with the keyboard focus inside the top page.
    void pressF5() {
        QWidget *page = pages()->top();
        QApplication::setActiveWindow(page->window());
        if (!page->isAncestorOf(QApplication::focusWidget())) page->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_F5);
    }
    // Presses the refresh action of the title bar.
    void pressRefresh() {
        auto *action = shown<RefreshAction>(QStringLiteral("actualizar"));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(action->button(), Qt::LeftButton);
    }

    std::unique_ptr<Navigator> nav;
};

} // namespace test
