/*
 * Runs a relay thread that passes datagrams from a joiner, arriving on the outer socket, to the
 * host through the inner socket, and back the other way. Each datagram that survives the loss draw
 * is queued once or twice in a multimap keyed by the time it is due. The same loop sends
 * everything that has fallen due. Only that thread touches the sockets, the queue and the joiner's
 * address, so the other threads can see just the atomics. Build the relay, give the joiner port(),
 * and destroy it to stop the thread.
 */
#pragma once
// A UDP relay on 127.0.0.1 for online tests: a joiner talks to the relay's
// port, the relay to the host's, each datagram held for a delay with
// jitter (so some arrive out of order), some lost, some sent twice.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vt {

struct Impairment {
    int delay_ms = 0, jitter_ms = 0;  // each datagram: delay +- jitter
    double loss = 0, duplication = 0;
};

// A UDP socket bound to 127.0.0.1 (port 0: any free one).
inline int bound_udp_socket(std::uint16_t port = 0) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("no UDP socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("cannot bind");
    return fd;
}

inline std::uint16_t port_of(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// A port nobody uses right now.
inline std::uint16_t free_udp_port() {
    // The port is free again once the socket closes, so another program may take it before the
    // caller binds it.
    const int fd = bound_udp_socket();
    const std::uint16_t port = port_of(fd);
    close(fd);
    return port;
}

class UdpRelay {
public:
    UdpRelay(std::uint16_t host_port, const Impairment& impairment, std::uint32_t seed = 1)
        : impairment_(impairment), random_(seed) {
        outer_ = bound_udp_socket();
        inner_ = bound_udp_socket();
        host_.sin_family = AF_INET;
        host_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        host_.sin_port = htons(host_port);
        // Started last, since run() uses both sockets and host_ from its first pass.
        thread_ = std::thread([this] { run(); });
    }
    ~UdpRelay() {
        // Stops and joins the thread before closing, so run() never polls a closed descriptor.
        stop_ = true;
        thread_.join();
        close(outer_);
        close(inner_);
    }
    std::uint16_t port() const { return port_of(outer_); }
    long long relayed() const { return relayed_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        // True for a datagram that came in on outer_ from the joiner, so it goes out through
        // inner_ to the host.
        bool to_host;
        std::vector<std::uint8_t> bytes;
    };

    void run() {
        pollfd fds[2] = {{outer_, POLLIN, 0}, {inner_, POLLIN, 0}};
        std::uint8_t buffer[2048];
        while (!stop_) {
            // The 1 ms timeout bounds how late a due datagram is sent and how long a stop request
            // waits.
            poll(fds, 2, 1);
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t n = sizeof from;
                const ssize_t got = recvfrom(fds[i].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
                if (got < 0) continue;
                // The joiner's address is taken from its most recent datagram, and replies go
                // there.
                if (i == 0) joiner_ = from, has_joiner_ = true;
                if (chance(impairment_.loss)) continue;
                const int copies = chance(impairment_.duplication) ? 2 : 1;
                for (int c = 0; c < copies; ++c) {
                    // With jitter_ms 5 the draw is 0..10, so jitter runs from -5 to +5. A delay
                    // shorter than the jitter can be due at once.
                    const int jitter = impairment_.jitter_ms
                                           ? static_cast<int>(random_() % (2 * impairment_.jitter_ms + 1)) - impairment_.jitter_ms
                                           : 0;
                    const auto due = Clock::now() + std::chrono::milliseconds(impairment_.delay_ms + jitter);
                    queue_.emplace(due, Pending{i == 0, std::vector<std::uint8_t>(buffer, buffer + got)});
                }
            }
            const auto now = Clock::now();
            // A multimap keeps entries sorted by due time, and entries due at the same time stay
            // in the order they were queued.
            while (!queue_.empty() && queue_.begin()->first <= now) {
                const Pending& p = queue_.begin()->second;
                if (p.to_host)
                    sendto(inner_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host_), sizeof host_);
                else if (has_joiner_)
                    sendto(outer_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner_), sizeof joiner_);
                // Counts each datagram taken off the queue, even one for the joiner that went
                // nowhere because no joiner had written yet.
                ++relayed_;
                queue_.erase(queue_.begin());
            }
        }
    }
    // A probability of 0 makes no draw, so the random sequence moves on only for impairments that
    // are in use.
    bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    Impairment impairment_;
    std::mt19937 random_;
    int outer_ = -1, inner_ = -1;
    sockaddr_in host_{}, joiner_{};
    bool has_joiner_ = false;
    std::multimap<Clock::time_point, Pending> queue_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> relayed_{0};
    std::thread thread_;
};

}  // namespace vt
