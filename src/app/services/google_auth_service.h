#pragma once

#include "core/async/tasks.h"

// Starts the Google sign-in in the system browser, against the service.
class GoogleAuthService {
public:
    // Opens <API root>/auth/google/redirect?producto=gimnasio and expects the loopback redirect.
    // Completes once the system was asked to open it; whether it could is not reported.
    async::Task<void> signInDesktop();
};
