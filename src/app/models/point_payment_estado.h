#pragma once

// How a Point payment intent stands, as the application reads the service's "status".
enum class PointPaymentEstado {
    esperando, // still open
    aprobado,  // paid
    fallido,   // ended without payment
};
