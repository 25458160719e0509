#pragma once
// A local web server for the more-missions feed: 127.0.0.1 on a free port, serving the routes it
// is given ("$BASE" in a body reads as the server's own address), in a thread of its own. Keep it
// for a whole test suite, so that it stops after every engine (and its requests) is gone.
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <httplib.h>

namespace gamecontent {

class FeedServer {
public:
    struct Reply {
        std::string body;
        std::string type = "application/json";
        int status = 200;
    };

    explicit FeedServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = routes_.find(req.path);
            if (it == routes_.end()) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            std::string body = it->second.body;
            for (size_t at = body.find("$BASE"); at != std::string::npos; at = body.find("$BASE"))
                body.replace(at, 5, Url(""));
            res.status = it->second.status;
            res.set_content(body, it->second.type.c_str());
        });
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FeedServer() { Stop(); }
    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::map<std::string, Reply> routes_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace gamecontent
