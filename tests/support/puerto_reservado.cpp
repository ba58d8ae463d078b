/*
 * Holds a loopback TCP port by binding a socket to it and never listening. The descriptor belongs
 * to one object at a time, with -1 meaning none; a failed socket or bind leaves -1 and raises
 * nothing.
 */
#include "puerto_reservado.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace test {

PuertoReservado::PuertoReservado(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Beside the server's own socket, which shares its port the same way.
    const int si = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &si, sizeof si);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_port = htons(static_cast<uint16_t>(port));
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<const sockaddr *>(&direccion), sizeof direccion) != 0) {
        ::close(fd_);
        // Keeps the destructor from closing the same number again.
        fd_ = -1;
    }
}

PuertoReservado::~PuertoReservado() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left at -1, so only one destructor closes the socket.
PuertoReservado::PuertoReservado(PuertoReservado &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PuertoReservado &PuertoReservado::operator=(PuertoReservado &&other) noexcept {
    if (this != &other) {
        // The port held until now is given up first.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

} // namespace test
