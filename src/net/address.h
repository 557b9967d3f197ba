#pragma once
// Where the other machine is: "HOST", "HOST:PORT" or (hosting) "PORT".
// Header-only, so that the command line can check an address without the
// network library (the page shares the command line).
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vm::net {

inline constexpr std::uint16_t kDefaultPort = 7311;

struct Address {
    std::string host;  // a name or dotted address; empty: every address (hosting)
    std::uint16_t port = kDefaultPort;
};

inline bool whole_port(const std::string& text, std::uint16_t& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
    if (v == 0 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
    return true;
}

// "HOST", "HOST:PORT" or (with `port_only_ok`) "PORT". Returns what is
// wrong with `text`, or "".
inline std::string parse_address(const std::string& text, bool port_only_ok, Address& out) {
    out = Address{};
    if (text.empty()) return port_only_ok ? "" : "is not an address: HOST or HOST:PORT";
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        if (port_only_ok && text.find_first_not_of("0123456789") == std::string::npos)
            return whole_port(text, out.port) ? "" : "is not a port from 1 to 65535";
        out.host = text;
    } else {
        out.host = text.substr(0, colon);
        if (!whole_port(text.substr(colon + 1), out.port)) return "has no port from 1 to 65535 after the colon";
        if (out.host.empty() && !port_only_ok) return "is not an address: HOST or HOST:PORT";
    }
    if (out.host.size() > 253 || out.host.find_first_of(" \t\r\n") != std::string::npos)
        return "is not an address: HOST or HOST:PORT";
    return "";
}

}  // namespace vm::net
