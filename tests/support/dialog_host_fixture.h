#pragma once

// Dialogs opened over `page`: an 800x600 window in the light look, shown offscreen.

#include "app_fixture.h"

#include "core/theme/app_theme.h"

#include <QWidget>

namespace test {

class DialogHostFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AppTheme::light().apply(&page);
        page.resize(800, 600);
        page.show();
    }

    QWidget page;
};

} // namespace test
