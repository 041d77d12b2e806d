#pragma once
// Frames of the quote protocol as the server side writes and reads them.
//  server -> client: 0xFF, total length L (<= 255), 0x00, [printable text], main type, sub type,
//                    body, 0xFE
//  client -> server: 0xFF, main type, one byte, rest ..., 0xEF, 0xFE (no length byte)

#include <QByteArray>

#include <optional>

namespace quotesim {

constexpr int kMaxServerFrame = 255;

// A server frame; empty when it would exceed 255 bytes. `third` is the byte after the length
// (the exchange of basics and exchange-information frames).
QByteArray serverFrame(int mainType, int subType, const QByteArray& body, const QByteArray& text = {}, int third = 0);

struct ClientFrame {
    int mainType = 0;
    int third = 0;    // the byte after the main type (exchange, or 7 for the login)
    QByteArray rest;  // everything up to, not including, 0xEF 0xFE
};

// Takes the first whole client frame off the front of buffer. Bytes before a 0xFF are
// skipped. Returns nothing while no whole frame is there.
std::optional<ClientFrame> takeClientFrame(QByteArray& buffer);

// A gzip stream of data (as the file transfer carries it).
QByteArray gzip(const QByteArray& data);

} // namespace quotesim
