/*
 * Gives each test a new OrderClient whose callbacks land in the shared Recorder and whose clock
 * stands still until the test moves it. A test builds bytes with frameOf, hands them to receive,
 * then checks the recorded events and the client's state. TearDown destroys the client before the
 * clock is reset, so the client never runs on a clock the test did not set.
 */
#pragma once
// A client without a link, fed with frames as if they had been received, its callbacks recorded.

#include "brokel/clock.h"
#include "brokel/order_client.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using brokel::OrderClient;
using brokeltest::Recorder;

namespace {

inline std::string frameOf(std::string body) {
    std::string frame;
    brokel::wire::buildFrame(body, 0, nullptr, frame);
    return frame;
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::instance().clear();
        fakeTick = 1000;
        brokel::clock().tick = [] { return fakeTick.load(); };
        brokel::clock().localNow = [] { return brokel::LocalDateTime{20240102, 93005}; };
        OrderClient::setDebug(1);
        client = std::make_unique<OrderClient>();
        client->callbacks.debug = &Recorder::onDebug;
        client->callbacks.connect = &Recorder::onConnect;
        client->callbacks.active = &Recorder::onActive;
        client->callbacks.account = &Recorder::onAccount;
        client->callbacks.main = &Recorder::onMain;
        client->callbacks.orderReport = &Recorder::onReport;
        client->callbacks.orderDeal = &Recorder::onDeal;
    }
    void TearDown() override {
        client.reset();
        OrderClient::setDebug(0);
        brokel::resetClock();
    }
    void receive(const std::string& bytes) { client->readBytes(bytes.data(), bytes.size()); }

    // Static, because the tick lambda captures nothing and still has to read it.
    static inline std::atomic<uint32_t> fakeTick{0};
    std::unique_ptr<OrderClient> client;
};

} // namespace
