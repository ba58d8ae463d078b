// Pages of a signed-in user give way to the sign-in page once the user signs out.
#include "section_test_page.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"

#include "app/screens/pages_fixture.h"
#include "signed_in.h"

// Starts with a user already signed in, stacks the home page and a section page on a navigator of
// its own, then signs out and expects the sign-in page alone.
class SessionGuard : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }
};

TEST_F(SessionGuard, SigningOutFromASectionPageLeavesOnlyTheSignInPage) {
    test::waitUntil([&] { return !container().read(auth_controller::authControllerProvider).isLoading(); });
    Navigator nav;
    nav.resize(1280, 800);
    nav.show();
    nav.push(new HomeScreen);
    nav.push(new SectionTestPage(AppSection::caja));
    service.on("POST", "/logout", test::Answer::json({}));
    // runSync completes the logout; the events processed next let the pages change before the
    // depth is read.
    test::runSync(container().read(auth_controller::authControllerProvider.notifier())->logout());
    test::processEvents();
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_NE(dynamic_cast<LoginScreen *>(nav.top()), nullptr);
}
