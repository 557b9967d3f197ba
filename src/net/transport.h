#pragma once
// The link to the other machine: one ENet peer over UDP. Channel 0 carries
// the inputs, unreliable (each message repeats what is not yet
// acknowledged), channel 1 everything else, reliable and in order. Every
// datagram carries ENet's CRC-32, so stray bytes are dropped by ENet; what
// passes it and is not one well-formed message (net/packet.h), or comes
// from any peer but ours, is dropped and counted. A host may also keep
// other peers (its watchers, net/watchers.h), whose messages go elsewhere.
#include <cstdint>
#include <string>

#include "net/address.h"
#include "net/packet.h"

struct _ENetHost;
struct _ENetPeer;

namespace vm::net {

// Hosting with watchers: the peers that are not the opponent, each known by
// a small number while it is connected.
class OtherPeers {
public:
    virtual ~OtherPeers() = default;
    virtual void arrived(int id) = 0;
    virtual void heard(int id, const Message& m) = 0;
    // Gone, or taken as the opponent.
    virtual void left(int id) = 0;
};

class Transport {
public:
    Transport();
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Hosting: takes the port. Returns "" or why not. With `others`, up to
    // `room` more peers are kept and their messages given to it, and the
    // opponent is the first peer to say Hello (rather than the first to
    // connect).
    std::string listen(const Address& at, OtherPeers* others = nullptr, int room = 0);
    // Joining: connects within `timeout_ms`. Returns "" or why not.
    std::string connect(const Address& to, int timeout_ms);

    // Waits at most `wait_ms` for the next message from our peer; false
    // when none came. A new peer is taken while we have none (hosting);
    // any other is sent away.
    bool receive(Message& m, int wait_ms);
    void send(const Message& m, bool reliable);
    // Sends what is queued now rather than at the next receive.
    void flush();

    bool has_peer() const { return peer_ != nullptr; }
    // The peer disconnected, or ENet gave up on it; cleared by receive
    // when a new peer comes.
    bool peer_lost() const { return lost_; }
    // Drops the peer (a refused joiner) once what was queued for it is
    // acknowledged, or after `linger_ms`; the port stays open.
    void drop_peer(int linger_ms = 1000);
    // A polite goodbye: what is queued goes out, for at most `linger_ms`.
    void close(int linger_ms);

    // Another peer: sent a message; let go once what is queued for it is
    // acknowledged (never waiting here); all let go, waiting at most
    // `linger_ms` for what is queued for them to go out.
    void send_to(int id, const Message& m, bool reliable);
    void let_go(int id);
    void let_others_go(int linger_ms);

    std::uint32_t round_trip_ms() const;
    // Everything sent and received on the wire, ENet's headers included.
    std::uint64_t bytes_sent() const;
    std::uint64_t bytes_received() const;
    std::uint64_t dropped() const { return dropped_; }

private:
    _ENetPeer* other(int id) const;
    // An event of a peer that is not ours, with `others` set.
    void other_connected(_ENetPeer* peer);
    void other_gone(_ENetPeer* peer);

    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    OtherPeers* others_ = nullptr;
    bool lost_ = false;
    std::uint64_t dropped_ = 0;
};

}  // namespace vm::net
