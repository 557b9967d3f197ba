#pragma once
// The game as a process of its own, started in a scratch folder, for
// tests with several machines' worth of it on 127.0.0.1: its output in
// NAME.out and NAME.err.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/handshake.h"
#include "net/transport.h"
#include "support/test_support.h"

namespace vt {

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameProcess {
public:
    GameProcess(const ScratchDir& dir, const std::string& name, std::vector<std::string> args,
                const std::vector<std::pair<std::string, std::string>>& env = {})
        : dir_(dir), name_(name) {
        args.insert(args.begin(), VELMORAN_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = (dir.path / (name + ".out")).string(), err = (dir.path / (name + ".err")).string();
        const std::string where = dir.path.string();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(where.c_str()) != 0) _exit(126);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int n = open("/dev/null", O_RDONLY);
            dup2(o, 1), dup2(e, 2), dup2(n, 0);
            unsetenv("DISPLAY");
            for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !done_) kill_now();
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit status, or -1 when it had not ended within `limit` (it is
    // then stopped).
    int wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                done_ = true;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill_now();
        return -1;
    }
    void signal(int number) { kill(pid_, number); }
    void kill_now() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        done_ = true;
    }
    // Whether its standard error came to hold `text` within `limit`.
    bool said(const std::string& text, std::chrono::seconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            if (err().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    std::string err() const { return slurp(dir_.path / (name_ + ".err")); }
    std::string out() const { return slurp(dir_.path / (name_ + ".out")); }

private:
    const ScratchDir& dir_;
    std::string name_;
    pid_t pid_ = -1;
    bool done_ = false;
};

// Waits until `path` exists, at most `limit`.
inline bool appears(const fs::path& path, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Says a hello of `type` from another protocol version to the host at
// `port`, again until answered (as the game does); the refusal's reason,
// or "" when none came within about 5 s.
inline std::string refusal_of_another_version(std::uint16_t port, vm::net::MessageType type, bool reliable) {
    vm::net::Transport link;
    if (!link.connect({"127.0.0.1", port}, 5000).empty()) return "";
    vm::net::Message hello;
    hello.type = type;
    hello.version = vm::net::kProtocolVersion + 1;
    hello.rules = vm::net::rules_hash();
    vm::net::Message answer;
    for (int i = 0; i < 250; ++i) {
        if (i % 25 == 0) {
            link.send(hello, reliable);
            link.flush();
        }
        if (link.receive(answer, 20) && answer.type == vm::net::MessageType::Refuse)
            return std::string(answer.reason, answer.reason_length);
    }
    return "";
}

}  // namespace vt
