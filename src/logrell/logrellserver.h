#pragma once
// LogrellServer: the log server that loggers of other processes connect to.
//
// Threads: an accept thread; one reader thread per client; a send thread that hands every queued
// record, one at a time and in arrival order, to the host's callback; a keep-alive thread that
// every few seconds sends each client 4 zero bytes and removes the clients whose connection
// ended. The server's own status lines ("AcceptThread Run", "1 User Check In UserCount:1", ...)
// travel in the same queue as the clients' records.
//
// A client record that is not well-formed (a length below its head, a line without its NUL
// exactly at its end) is dropped and that client is disconnected; nothing is read past a record.
//
// Lock order: the client-list lock before the queue lock.

#include "logrell/ktsocketserver.h"
#include "logrell/lockedcallback.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>

class LogrellServer : public KtSocketServer {
public:
    // Receives one whole record (head included); the memory is the server's, valid during the call.
    // (record, length, user value)
    using RecordCallback = LockedCallback<const void*, int>::Function;

    LogrellServer() = default;
    // Stops the server when it runs.
    ~LogrellServer() override;

    // Stores the record callback (before or after the start). Returns callback.
    RecordCallback SetRecordCallback(RecordCallback callback, uint32_t user);
    // Starts the server on port of the listening address (see ListenAddress). false when it runs
    // already, or the address is not valid, or the port cannot be bound.
    bool Start(uint16_t port);
    // Stops the server: no new clients, every client disconnected, every queued record handed to
    // the callback, every thread ended. The server can then be started again.
    void Stop();

    bool IsRunning() const;
    // Number of clients in the client list.
    int ClientCount() const;

    // The interval of the keep-alive pass (3 s unless a test sets another).
    void SetKeepAliveInterval(std::chrono::milliseconds interval);

    // The address the server listens on, in host byte order, from the setting
    // TESSEL_LOG_SERVER_ADDRESS (a dotted IPv4 address; "0.0.0.0" for every interface); loopback
    // when the setting is absent. false when the setting holds no valid address.
    static bool ListenAddress(uint32_t* hostAddress);

private:
    struct Client {
        sockaddr_in peer{};
        KtSocketHandle socket = kNoSocket;
        std::thread reader;
        std::atomic<bool> ended{false};
    };

    void Queue(std::string record);
    void QueueStatus(const std::string& text);
    // Queues a thread's start line and counts it for Start.
    void ThreadStarted(const char* status);
    void AcceptLoop();
    void ReadClient(Client* client);
    void SendLoop();
    void KeepAliveLoop();
    // Ends a client whose reader thread has ended: its thread is joined, its socket closed and
    // its record removed. Callers hold clientsMutex.
    std::list<Client>::iterator RemoveClient(std::list<Client>::iterator it);

    mutable std::mutex clientsMutex;
    std::list<Client> clients;

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::string> queue;

    LockedCallback<const void*, int> recordCallback;

    bool active = false; // started and not yet stopped; under clientsMutex
    std::thread acceptThread;
    std::thread sendThread;
    std::thread keepAliveThread;
    std::atomic<bool> running{false}; // cleared first at stop: the keep-alive thread ends
    std::atomic<bool> sending{false}; // cleared last: the send thread drains the queue and ends
    std::mutex stopMutex;
    std::condition_variable stateChanged; // threads started; stop requested
    int startedThreads = 0;
    std::chrono::milliseconds keepAliveInterval{3000};
};
