// The session protocol's frames: encoding, and decoding that validates every field. A frame
// that is not ours, truncated, oversized or inconsistent decodes to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vexil::multiplay {

constexpr uint8_t kProtocolVersion = 1;
// Every ENet packet of ours starts with 'V' 'M', the version and the frame kind.
constexpr uint8_t kMagic0 = 'V', kMagic1 = 'M';
constexpr size_t kFrameHeaderBytes = 4;
// The value an ENet connect carries; connections with any other value are refused.
constexpr uint32_t kConnectData = 0x564D5000u | kProtocolVersion;
// The value of a graceful ENet disconnect; a timed-out peer disconnects with 0.
constexpr uint32_t kLeaveData = 0x4C454156u;

constexpr size_t kMaxNameBytes = 1024;
constexpr size_t kMaxMessageBytes = 4u << 20;  // 9-byte player header and text
constexpr size_t kMaxFrameBytes = kFrameHeaderBytes + kMaxMessageBytes;
constexpr size_t kPlayerHeaderBytes = 9;
constexpr size_t kMaxListedNodes = 256;
constexpr size_t kMaxListedPlayers = 65535;

enum class FrameKind : uint8_t {
    JoinRequest = 1,
    JoinAccept = 2,
    JoinReject = 3,
    PeerHello = 4,
    Players = 5,
    PlayerCreated = 6,
    PlayerDestroyed = 7,
    PlayerMessage = 8,
};

enum class RejectReason : uint8_t { WrongName = 1, NotHost = 2, SessionFull = 3 };

struct NodeAddress {
    uint32_t node;
    uint32_t ipv4;  // network byte order, as ENet keeps it
    uint16_t port;
};

struct PlayerRecord {
    uint32_t id;
    std::string name;
};

struct JoinRequest {
    std::string sessionName;
};
struct JoinAccept {
    uint32_t yourNode;
    uint32_t hostNode;
    uint32_t highestNode;
    uint64_t token;
    std::vector<NodeAddress> nodes;
};
struct JoinReject {
    RejectReason reason;
};
struct PeerHello {
    uint32_t node;
    uint64_t token;
};
struct Players {
    std::vector<PlayerRecord> players;
};
struct PlayerCreated {
    PlayerRecord player;
};
struct PlayerDestroyed {
    uint32_t id;
};
// The program's message as sent: sender, receiver (0 = all), type byte, text.
struct PlayerMessage {
    uint32_t from;
    uint32_t to;
    std::vector<uint8_t> bytes;  // the whole 9-byte header and text, unchanged
};

using Frame = std::variant<JoinRequest, JoinAccept, JoinReject, PeerHello, Players, PlayerCreated, PlayerDestroyed,
                           PlayerMessage>;

std::vector<uint8_t> encode(const Frame& frame);
std::optional<Frame> decode(std::span<const uint8_t> bytes);

// Player messages are the hot path: framed without building a Frame first.
std::vector<uint8_t> encodePlayerMessage(std::span<const uint8_t> headerAndText);

// LAN discovery: plain UDP datagrams on the session port, outside ENet.
constexpr size_t kQueryBytes = 5;
std::vector<uint8_t> encodeQuery();
bool isQuery(std::span<const uint8_t> bytes);
struct SessionAnswer {
    std::string name;
    uint32_t players;
};
std::vector<uint8_t> encodeAnswer(const SessionAnswer& answer);
std::optional<SessionAnswer> decodeAnswer(std::span<const uint8_t> bytes);

}  // namespace vexil::multiplay
