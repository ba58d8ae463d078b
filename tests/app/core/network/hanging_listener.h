#pragma once

// A loopback port whose connections never complete: a listener with a full accept queue that
// never accepts, so further connection attempts hang (the kernel drops their SYNs).

#include <QString>

#include <vector>

namespace test {

class HangingListener {
public:
    HangingListener();
    ~HangingListener();
    HangingListener(const HangingListener &) = delete;
    HangingListener &operator=(const HangingListener &) = delete;

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    int port_ = 0;
};

} // namespace test
