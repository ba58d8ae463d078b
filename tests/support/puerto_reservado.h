#pragma once

// Keeps a loopback port of a server this test stopped: a socket bound to it that never listens,
// so connections to the port are refused (as with nothing there) and no other program on the
// machine is given the port while this test's clients still send to it. Taken while the
// server still listens (both sockets share the port), so there is no moment without it.
//   PuertoReservado reserva(port);   // then stop the server

namespace test {

class PuertoReservado {
public:
    PuertoReservado() = default;
    explicit PuertoReservado(int port);
    ~PuertoReservado();
    PuertoReservado(PuertoReservado &&other) noexcept;
    PuertoReservado &operator=(PuertoReservado &&other) noexcept;

    bool tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace test
