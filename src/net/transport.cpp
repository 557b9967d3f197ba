/*
 * Wraps one ENet host over UDP. Hosting creates a host with room for the opponent, any watchers
 * and one more; joining creates a one-peer host and services it until the connect event. receive
 * drives enet_host_service, returns the opponent's well-formed messages, hands watchers' connects,
 * disconnects and messages to OtherPeers, and counts the rest as dropped. drop_peer and
 * let_others_go each run their own bounded service loop so queued reliable messages can be
 * acknowledged before peers are reset. Every loop destroys the received packets it does not keep.
 */
#include "net/transport.h"

#include <enet/enet.h>

#include <chrono>

namespace vm::net {

namespace {

constexpr int kChannels = 2;
constexpr enet_uint8 kInputChannel = 0, kReliableChannel = 1;
// ENet gives up on a peer whose reliable messages go unacknowledged this
// long. Its resends start slow (after 0.5, 1.5 and 3.5 s while it has no
// round-trip time yet), so a few seconds end a live connection on a lossy
// link; whether the other machine is still there is the session's call,
// from every datagram it hears (session.h, kSilenceLimitMs).
constexpr enet_uint32 kPeerTimeoutMinMs = 10000, kPeerTimeoutMaxMs = 30000;

// Initialised on the first call of library_ready; deinitialised at program exit only if
// initialisation succeeded.
struct EnetLibrary {
    bool ok = enet_initialize() == 0;
    ~EnetLibrary() {
        if (ok) enet_deinitialize();
    }
};

bool library_ready() {
    // A function-local static: ENet is initialised once, and a failure is remembered and returned
    // by every later call.
    static EnetLibrary library;
    return library.ok;
}

// Unreliable messages on the inputs' channel, reliable ones on their own.
void send_on(ENetPeer* peer, const Message& m, bool reliable) {
    if (!peer) return;
    std::uint8_t bytes[kMaxMessage];
    const std::size_t size = encode(m, bytes);
    // Encode returns 0 when the message cannot be encoded; then nothing is sent.
    if (size == 0) return;
    ENetPacket* packet = enet_packet_create(bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    // A packet ENet refuses is still owned here and must be destroyed; one it accepts is ENet's to
    // free.
    if (enet_peer_send(peer, reliable ? kReliableChannel : kInputChannel, packet) != 0) enet_packet_destroy(packet);
}

}  // namespace

Transport::Transport() = default;

Transport::~Transport() {
    if (peer_) enet_peer_reset(peer_);
    if (host_) enet_host_destroy(host_);
}

std::string Transport::listen(const Address& at, OtherPeers* others, int room) {
    if (!library_ready()) return "the network library cannot start";
    ENetAddress address{};
    // Any local address unless a host name is given.
    address.host = ENET_HOST_ANY;
    if (!at.host.empty() && enet_address_set_host(&address, at.host.c_str()) != 0)
        return "cannot find the address " + at.host;
    address.port = at.port;
    // The opponent, the others', and one to turn anybody else away.
    others_ = others;
    // Two slots without watchers; with them, for example, room 4 gives 6. A zero bandwidth limit
    // means unlimited.
    host_ = enet_host_create(&address, static_cast<std::size_t>(2 + (others ? room : 0)), kChannels, 0, 0);
    if (!host_) return "cannot use UDP port " + std::to_string(at.port) + " (is it in use?)";
    // Both listen and connect set the CRC-32, so both ends add it to each datagram and check it.
    host_->checksum = enet_crc32;
    return "";
}

std::string Transport::connect(const Address& to, int timeout_ms) {
    if (!library_ready()) return "the network library cannot start";
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return "cannot open a UDP socket";
    host_->checksum = enet_crc32;
    ENetAddress address{};
    // Resolving the address after creating the host means a failed name still leaves host_ set.
    if (enet_address_set_host(&address, to.host.c_str()) != 0) return "cannot find the address " + to.host;
    address.port = to.port;
    ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer) return "cannot start a connection";
    // Polls 20 ms at a time until the deadline; a service error or our peer's disconnect ends the
    // attempt early.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    ENetEvent event;
    while (std::chrono::steady_clock::now() < end) {
        const int got = enet_host_service(host_, &event, 20);
        if (got < 0) break;
        if (got == 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == peer) {
            peer_ = peer;
            // A timeout limit of 0 keeps ENet's default count; only the minimum and maximum times
            // are raised.
            enet_peer_timeout(peer_, 0, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
            return "";
        }
        // Packets arriving before the connect are thrown away.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer) break;
    }
    // Abandons the half-made connection without waiting on it.
    enet_peer_reset(peer);
    return "nobody answers at " + to.host + ":" + std::to_string(to.port);
}

bool Transport::receive(Message& m, int wait_ms) {
    if (!host_) return false;
    ENetEvent event;
    int wait = wait_ms;
    for (;;) {
        // Only the first call waits; once any event has been handled the loop polls with 0, so
        // events that are not messages for us never stretch the wait beyond `wait_ms`. With 50 ms,
        // a connect after 30 ms is handled and the next service returns at once.
        const int got = enet_host_service(host_, &event, static_cast<enet_uint32>(wait));
        wait = 0;
        // No event, or a service error: nothing to return.
        if (got <= 0) return false;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // With watchers every connection goes to them, the future opponent too, since the
            // opponent is chosen by its Hello.
            if (others_) {
                other_connected(event.peer);
            } else if (!peer_) {
                peer_ = event.peer;
                lost_ = false;
                enet_peer_timeout(peer_, 0, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
            } else if (event.peer != peer_) {
                // Without watchers a second connection while we have an opponent is refused at
                // once.
                enet_peer_disconnect_now(event.peer, 0);
            }
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // lost_ stays set until a new opponent is taken by a connect or a Hello.
            if (event.peer == peer_) {
                peer_ = nullptr;
                lost_ = true;
            } else {
                other_gone(event.peer);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const bool ours = event.peer == peer_;
            // A stranger's bytes are decoded only when there are watchers; without them they are
            // counted as dropped.
            const bool good = (ours || others_) && decode(event.packet->data, event.packet->dataLength, m);
            enet_packet_destroy(event.packet);
            if (good && !ours) {
                // The first Hello from any other peer while we have no opponent makes that peer
                // the opponent; the watchers are told it left, and the Hello is returned.
                if (!peer_ && m.type == MessageType::Hello) {  // the opponent
                    peer_ = event.peer;
                    lost_ = false;
                    others_->left(event.peer->incomingPeerID);
                    return true;
                }
                others_->heard(event.peer->incomingPeerID, m);
                break;
            }
            // A malformed message, from the opponent or a watcher, lands in dropped_ too.
            if (good) return true;
            ++dropped_;
            break;
        }
        default:
            break;
        }
    }
}

// With no peer the message is discarded.
void Transport::send(const Message& m, bool reliable) { send_on(peer_, m, reliable); }

void Transport::flush() {
    if (host_) enet_host_flush(host_);
}

void Transport::drop_peer(int linger_ms) {
    if (!peer_) return;
    // A disconnect sent at once can reach the peer before the reliable
    // message queued just before it (a refusal), which is then lost; so
    // the peer goes only once what was queued for it is acknowledged.
    enet_peer_disconnect_later(peer_, 0);
    // Runs until our peer's disconnect event clears peer_ or the linger runs out, polling 10 ms at
    // a time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(linger_ms);
    ENetEvent event;
    while (peer_ && std::chrono::steady_clock::now() < end) {
        const int got = enet_host_service(host_, &event, 10);
        if (got < 0) break;
        if (got == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        // Connections that come while lingering still reach the watchers, or are turned away
        // without them.
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer != peer_) {
            if (others_)
                other_connected(event.peer);
            else
                enet_peer_disconnect_now(event.peer, 0);
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            if (event.peer == peer_)
                peer_ = nullptr;
            else
                other_gone(event.peer);
        }
    }
    // A peer still there after the linger is reset without notice; peer_ is cleared either way,
    // and lost_ is left as it was.
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
}

void Transport::other_connected(ENetPeer* peer) {
    // Watchers get the same raised timeouts as the opponent.
    enet_peer_timeout(peer, 0, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
    others_->arrived(peer->incomingPeerID);
}

void Transport::other_gone(ENetPeer* peer) {
    if (others_) others_->left(peer->incomingPeerID);
}

ENetPeer* Transport::other(int id) const {
    // The id is the index into the host's peer array, the same number given to OtherPeers as
    // incomingPeerID.
    if (!host_ || id < 0 || static_cast<std::size_t>(id) >= host_->peerCount) return nullptr;
    ENetPeer* peer = &host_->peers[id];
    // Never the opponent, and only a connected peer; anything else gives null, so sending to it
    // does nothing.
    return peer != peer_ && peer->state == ENET_PEER_STATE_CONNECTED ? peer : nullptr;
}

void Transport::send_to(int id, const Message& m, bool reliable) { send_on(other(id), m, reliable); }

void Transport::let_go(int id) {
    if (ENetPeer* peer = other(id)) enet_peer_disconnect_later(peer, 0);
}

void Transport::let_others_go(int linger_ms) {
    if (!host_ || !others_) return;
    // Counts the non-opponent peers not yet fully gone; a zombie has disconnected and is not
    // counted.
    auto connected = [this] {
        int n = 0;
        for (std::size_t i = 0; i < host_->peerCount; ++i) {
            const ENetPeer& p = host_->peers[i];
            if (&p != peer_ && p.state != ENET_PEER_STATE_DISCONNECTED && p.state != ENET_PEER_STATE_ZOMBIE) ++n;
        }
        return n;
    };
    // Every slot is tried; other() skips the opponent and the unconnected ones.
    for (std::size_t i = 0; i < host_->peerCount; ++i) let_go(static_cast<int>(i));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(linger_ms);
    ENetEvent event;
    while (connected() > 0 && std::chrono::steady_clock::now() < end) {
        const int got = enet_host_service(host_, &event, 10);
        if (got < 0) break;
        if (got == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        // Nobody new is taken while the watchers are being let go.
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer != peer_) enet_peer_disconnect_now(event.peer, 0);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer != peer_) other_gone(event.peer);
    }
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* p = &host_->peers[i];
        // Any watcher still there after the linger is reset without notice.
        if (p != peer_ && p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(p);
    }
    // From here on connections and strangers' messages are handled as without watchers.
    others_ = nullptr;
}

void Transport::close(int linger_ms) { drop_peer(linger_ms); }

std::uint64_t Transport::bytes_sent() const { return host_ ? host_->totalSentData : 0; }
std::uint64_t Transport::bytes_received() const { return host_ ? host_->totalReceivedData : 0; }

// ENet's current estimate for the opponent; 0 without one.
std::uint32_t Transport::round_trip_ms() const { return peer_ ? peer_->roundTripTime : 0; }

}  // namespace vm::net
