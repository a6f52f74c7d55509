#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zu::test
{

/**
    A tiny HTTP server on 127.0.0.1 (a free port) for tests of web requests:
    it records each request line and answers every request with one fixed
    body (status 200), or, when told to stay silent, accepts and never
    answers until it goes.

    Threads: construct, query and destroy on the test's thread; it serves on
    a thread of its own.
*/
class ZuLoopbackHttpServer
{
public:
    explicit ZuLoopbackHttpServer (std::string body, bool silent = false) : m_body (std::move (body)), m_silent (silent)
    {
        m_socket = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        if (m_socket < 0 || ::bind (m_socket, (sockaddr*) &address, sizeof (address)) != 0 || ::listen (m_socket, 8) != 0
            || ::getsockname (m_socket, (sockaddr*) &address, &length) != 0)
            return;

        m_port = ntohs (address.sin_port);
        m_thread = std::thread ([this] { serve(); });
    }

    ~ZuLoopbackHttpServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close (m_socket);
    }

    /** "http://127.0.0.1:<port>/" (0 when the socket could not be made). */
    std::string getAddress() const { return "http://127.0.0.1:" + std::to_string (m_port) + "/"; }

    /** The request lines so far ("GET /path?query HTTP/1.1"). */
    std::vector<std::string> getRequests() const
    {
        std::lock_guard<std::mutex> sl (m_lock);
        return m_requests;
    }

private:
    static bool waitReadable (int fd, int timeoutMs)
    {
        pollfd p { fd, POLLIN, 0 };
        return ::poll (&p, 1, timeoutMs) > 0;
    }

    void serve()
    {
        std::vector<int> held;
        while (! m_stop)
        {
            if (! waitReadable (m_socket, 20))
                continue;

            const int client = ::accept (m_socket, nullptr, nullptr);
            if (client < 0)
                continue;

            // Read up to the end of the headers (bounded, with the stop flag in view).
            std::string request;
            char buffer[2048];
            while (! m_stop && request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536)
            {
                if (! waitReadable (client, 20))
                    continue;
                const auto got = ::recv (client, buffer, sizeof (buffer), 0);
                if (got <= 0)
                    break;
                request.append (buffer, (size_t) got);
            }

            {
                std::lock_guard<std::mutex> sl (m_lock);
                m_requests.push_back (request.substr (0, request.find ("\r\n")));
            }

            if (m_silent)
            {
                held.push_back (client);
                continue;
            }

            const auto reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string (m_body.size())
                               + "\r\nConnection: close\r\n\r\n" + m_body;
            [[maybe_unused]] auto sent = ::send (client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close (client);
        }

        for (int fd : held)
            ::close (fd);
    }

    std::string m_body;
    bool m_silent;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace zu::test
