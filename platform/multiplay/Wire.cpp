/*
 * Turns session frames into bytes and back. encode picks the alternative held by the variant and
 * writes the header and its fields through Writer; decode checks the header, passes the body to
 * decodeBody with a Reader, and keeps the result only when that Reader stands exactly at the end
 * without a failed read. The field order in each write overload must therefore match the order of
 * reads in decodeBody. Player messages bypass Writer and carry their bytes unchanged. The
 * discovery query and answer are separate formats with a magic of their own.
 */
#include "platform/multiplay/Wire.h"

#include <cstring>
#include <type_traits>

namespace vexil::multiplay {
namespace {

// Builds one frame: the constructor puts down the four header bytes, the calls append fields in
// order, and take moves the buffer out, which ends the Writer's use.
class Writer {
public:
    explicit Writer(FrameKind kind) { bytes_ = {kMagic0, kMagic1, kProtocolVersion, uint8_t(kind)}; }
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void u64(uint64_t value) { little(value, 8); }
    // The value already lies in memory in network order, so its bytes are copied as they are;
    // going through u32 would reverse them on a big-endian host.
    void raw32(uint32_t networkOrder) {  // kept byte for byte
        uint8_t out[4];
        std::memcpy(out, &networkOrder, 4);
        bytes_.insert(bytes_.end(), out, out + 4);
    }
    // A two-byte length, then the bytes without a terminator. Text past kMaxNameBytes is cut,
    // counted in bytes, because Reader::name refuses anything longer.
    void name(const std::string& text) {
        size_t length = std::min(text.size(), kMaxNameBytes);
        u16(uint16_t(length));
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    // Lowest byte first whatever the host's order: 0x1234 with width 2 gives 0x34, 0x12. The width
    // must not exceed the 8 bytes of the buffer.
    void little(uint64_t value, int width) {
        uint8_t out[8];
        for (int i = 0; i < width; ++i) out[i] = uint8_t(value >> (8 * i));
        bytes_.insert(bytes_.end(), out, out + width);
    }
    std::vector<uint8_t> bytes_;
};

// Reads fields in order; any read past the end marks the frame bad.
class Reader {
public:
    // Keeps a view only, so the bytes must outlive the Reader.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && position_ == bytes_.size(); }
    size_t left() const { return bytes_.size() - position_; }
    void skipRest() { position_ = bytes_.size(); }
    uint8_t u8() { return uint8_t(little(1)); }
    uint16_t u16() { return uint16_t(little(2)); }
    uint32_t u32() { return uint32_t(little(4)); }
    uint64_t u64() { return little(8); }
    // take has already moved position_ past the field, hence the step back by 4. A failed read
    // gives 0.
    uint32_t raw32() {
        uint32_t value = 0;
        if (take(4)) std::memcpy(&value, bytes_.data() + position_ - 4, 4);
        return value;
    }
    // An overlong length fails the frame even if the bytes are present. When the length itself
    // cannot be read it comes back as 0, but take(0) still fails because ok_ is already false.
    std::string name() {
        uint16_t length = u16();
        if (length > kMaxNameBytes || !take(length)) {
            ok_ = false;
            return {};
        }
        return std::string(reinterpret_cast<const char*>(bytes_.data() + position_ - length), length);
    }

private:
    // Failure sticks: after one failed read each later one fails too, so callers can read a run of
    // fields and check once at the end. position_ stays put on failure and cannot pass the size,
    // which keeps the subtraction in left from wrapping.
    bool take(size_t count) {
        if (!ok_ || left() < count) return ok_ = false;
        position_ += count;
        return true;
    }
    uint64_t little(int width) {
        if (!take(size_t(width))) return 0;
        uint64_t value = 0;
        // The byte is widened to 64 bits before the shift, since an int could not take shifts of
        // up to 56.
        for (int i = 0; i < width; ++i) value |= uint64_t(bytes_[position_ - size_t(width) + size_t(i)]) << (8 * i);
        return value;
    }
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

void write(Writer& w, const JoinRequest& f) { w.name(f.sessionName); }
void write(Writer& w, const JoinAccept& f) {
    w.u32(f.yourNode);
    w.u32(f.hostNode);
    w.u32(f.highestNode);
    w.u64(f.token);
    // The count travels in 16 bits and decodeBody takes at most kMaxListedNodes entries, so the
    // caller must keep the list within that.
    w.u16(uint16_t(f.nodes.size()));
    for (const NodeAddress& node : f.nodes) {
        w.u32(node.node);
        w.raw32(node.ipv4);
        w.u16(node.port);
    }
}
void write(Writer& w, const JoinReject& f) { w.u8(uint8_t(f.reason)); }
void write(Writer& w, const PeerHello& f) {
    w.u32(f.node);
    w.u64(f.token);
}
void write(Writer& w, const PlayerRecord& p) {
    w.u32(p.id);
    w.name(p.name);
}
void write(Writer& w, const Players& f) {
    // More than kMaxListedPlayers entries would wrap the 16-bit count, which would then disagree
    // with the records behind it.
    w.u16(uint16_t(f.players.size()));
    for (const PlayerRecord& p : f.players) write(w, p);
}
void write(Writer& w, const PlayerCreated& f) { write(w, f.player); }
void write(Writer& w, const PlayerDestroyed& f) { w.u32(f.id); }

// Maps a frame type to its kind byte at compile time. A type without a line here falls through to
// PlayerMessage, so a new frame type needs its own.
template <class T>
constexpr FrameKind kindOf() {
    if constexpr (std::is_same_v<T, JoinRequest>) return FrameKind::JoinRequest;
    if constexpr (std::is_same_v<T, JoinAccept>) return FrameKind::JoinAccept;
    if constexpr (std::is_same_v<T, JoinReject>) return FrameKind::JoinReject;
    if constexpr (std::is_same_v<T, PeerHello>) return FrameKind::PeerHello;
    if constexpr (std::is_same_v<T, Players>) return FrameKind::Players;
    if constexpr (std::is_same_v<T, PlayerCreated>) return FrameKind::PlayerCreated;
    if constexpr (std::is_same_v<T, PlayerDestroyed>) return FrameKind::PlayerDestroyed;
    return FrameKind::PlayerMessage;
}

// Does no bounds check: the caller must have made sure of four bytes.
uint32_t readLittle32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Gives nothing for values or counts it can refuse at once. A body that is merely too short may
// still yield a frame with zeros in the missing fields; decode drops it through atEnd.
std::optional<Frame> decodeBody(FrameKind kind, Reader& r, std::span<const uint8_t> body) {
    switch (kind) {
        case FrameKind::JoinRequest: return JoinRequest{r.name()};
        case FrameKind::JoinAccept: {
            // Braces evaluate their elements from left to right, so the reads follow the wire
            // order. As arguments of a function call their order would be unspecified.
            JoinAccept f{r.u32(), r.u32(), r.u32(), r.u64(), {}};
            uint16_t count = r.u16();
            // A node takes 10 bytes: 4 for the number, 4 for the address, 2 for the port. A count
            // of 3 thus needs 30 bytes left, and a count the body cannot back is refused before
            // the list grows.
            if (count > kMaxListedNodes || r.left() < size_t(count) * 10) return std::nullopt;
            for (uint16_t i = 0; i < count; ++i) f.nodes.push_back({r.u32(), r.raw32(), r.u16()});
            return f;
        }
        case FrameKind::JoinReject: {
            uint8_t reason = r.u8();
            // The range of RejectReason; a failed read gives 0 and is refused here as well.
            if (reason < 1 || reason > 3) return std::nullopt;
            return JoinReject{RejectReason(reason)};
        }
        case FrameKind::PeerHello: return PeerHello{r.u32(), r.u64()};
        case FrameKind::Players: {
            Players f;
            uint16_t count = r.u16();
            if (r.left() < size_t(count) * 6) return std::nullopt;  // each at least id and length
            // The minimum size does not prove that the names fit, so the loop also stops at the
            // first failed read.
            for (uint16_t i = 0; i < count && r.ok(); ++i) {
                uint32_t id = r.u32();
                f.players.push_back({id, r.name()});
            }
            return f;
        }
        case FrameKind::PlayerCreated: {
            uint32_t id = r.u32();
            return PlayerCreated{{id, r.name()}};
        }
        case FrameKind::PlayerDestroyed: return PlayerDestroyed{r.u32()};
        case FrameKind::PlayerMessage: {
            // The lower bound is what allows the two numbers at offsets 0 and 4 to be read
            // straight from the body.
            if (body.size() < kPlayerHeaderBytes || body.size() > kMaxMessageBytes) return std::nullopt;
            PlayerMessage f{readLittle32(body.data()), readLittle32(body.data() + 4), {body.begin(), body.end()}};
            // The fields came from body and not through the Reader, so its position must be moved
            // to the end or decode would refuse the frame.
            r.skipRest();
            return f;
        }
    }
    return std::nullopt;
}

// Both begin with 'V' 'M' like a frame, but their third byte 'P' is not the protocol version 1, so
// decode refuses a discovery datagram.
constexpr uint8_t kQueryMagic[4] = {'V', 'M', 'P', 'Q'};
constexpr uint8_t kAnswerMagic[4] = {'V', 'M', 'P', 'A'};

}  // namespace

std::vector<uint8_t> encode(const Frame& frame) {
    return std::visit(
        [](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            // from and to are not written: the receiving side reads them out of the first 8 bytes
            // of f.bytes, so changing the two fields alone does not change what is sent.
            if constexpr (std::is_same_v<T, PlayerMessage>) {
                return encodePlayerMessage(f.bytes);
            } else {
                Writer w(kindOf<T>());
                write(w, f);
                return w.take();
            }
        },
        frame);
}

std::vector<uint8_t> encodePlayerMessage(std::span<const uint8_t> headerAndText) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kFrameHeaderBytes + headerAndText.size());
    bytes = {kMagic0, kMagic1, kProtocolVersion, uint8_t(FrameKind::PlayerMessage)};
    bytes.insert(bytes.end(), headerAndText.begin(), headerAndText.end());
    return bytes;
}

std::optional<Frame> decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFrameHeaderBytes || bytes.size() > kMaxFrameBytes) return std::nullopt;
    if (bytes[0] != kMagic0 || bytes[1] != kMagic1 || bytes[2] != kProtocolVersion) return std::nullopt;
    uint8_t kind = bytes[3];
    // The bounds are the lowest and highest kind; one added after PlayerMessage needs the upper
    // bound moved.
    if (kind < uint8_t(FrameKind::JoinRequest) || kind > uint8_t(FrameKind::PlayerMessage)) return std::nullopt;
    std::span<const uint8_t> body = bytes.subspan(kFrameHeaderBytes);
    Reader reader(body);
    std::optional<Frame> frame = decodeBody(FrameKind(kind), reader, body);
    if (!frame || !reader.atEnd()) return std::nullopt;
    return frame;
}

std::vector<uint8_t> encodeQuery() {
    return {kQueryMagic[0], kQueryMagic[1], kQueryMagic[2], kQueryMagic[3], kProtocolVersion};
}

bool isQuery(std::span<const uint8_t> bytes) {
    // The exact size is tested first, so neither memcmp nor bytes[4] reads past a short datagram.
    return bytes.size() == kQueryBytes && std::memcmp(bytes.data(), kQueryMagic, 4) == 0 &&
           bytes[4] == kProtocolVersion;
}

// Magic, version, player count in 4 bytes, name length in 2, then the name: "Den" makes 14 bytes.
// The layout after the version must stay what Reader expects, since decodeAnswer uses one.
std::vector<uint8_t> encodeAnswer(const SessionAnswer& answer) {
    std::vector<uint8_t> bytes(kAnswerMagic, kAnswerMagic + 4);
    bytes.push_back(kProtocolVersion);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(answer.players >> (8 * i)));
    size_t length = std::min(answer.name.size(), kMaxNameBytes);
    bytes.push_back(uint8_t(length));
    bytes.push_back(uint8_t(length >> 8));
    bytes.insert(bytes.end(), answer.name.begin(), answer.name.begin() + std::ptrdiff_t(length));
    return bytes;
}

std::optional<SessionAnswer> decodeAnswer(std::span<const uint8_t> bytes) {
    if (bytes.size() < 5 || std::memcmp(bytes.data(), kAnswerMagic, 4) != 0 || bytes[4] != kProtocolVersion)
        return std::nullopt;
    Reader r(bytes.subspan(5));
    SessionAnswer answer;
    answer.players = r.u32();
    answer.name = r.name();
    if (!r.atEnd()) return std::nullopt;
    return answer;
}

}  // namespace vexil::multiplay
